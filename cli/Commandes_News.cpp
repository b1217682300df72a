// The news feeds from the command line: a feed's items as the news panel shows them, and the
// values of the news configuration.
#include "cli/Commande.h"
#include "i18n/C_Langue.h"
#include "i18n/Langues.h"
#include "news/C_Charge_Config.h"
#include "news/C_Charge_RSS.h"
#include "news/Flux.h"
#include "platform/Http.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "store/Texte.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace vantrel::cli {
namespace {

constexpr const char* Usage_News =
    "usage: news FILE|URL [--now yyyy-mm-ddThh:mm:ss] [--language NAME] | news --conf\n";

// Defaults are applied before printing, so each printed value is the one after Applique_Defauts.
// One line per value: name, tab, value through Champ.
int conf(Contexte& c) {
    C_Charge_Config& k = c.Dossier().News();
    k.Applique_Defauts();
    const std::pair<const char*, const QByteArray*> lignes[] = {{"site", &k.Site},
                                                                {"title", &k.Titre},
                                                                {"page", &k.Page},
                                                                {"feed", &k.Flux},
                                                                {"language", &k.Langue}};
    for (const auto& [nom, valeur] : lignes)
        c.out << nom << '\t' << Champ(*valeur) << '\n';
    return 0;
}

bool adresse_web(const QString& s) {
    return s.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

int items(Contexte& c, const QString& source, const QDateTime& maintenant, QString langue) {
    QByteArray texte;
    if (adresse_web(source)) {
        // As the panel downloads it, through the folder's host overrides.
        c.Dossier().Charge_Hotes();
        // The pump processes Qt events for as long as the guard lives, which the download needs
        // since no event loop runs.
        const Garde_Pompe pompe([] { QCoreApplication::processEvents(); });
        C_Charge_RSS flux(0, c.dossier);
        const bool ok = flux.Telecharge(source.toUtf8());
        if (!ok) {
            c.err << "error: could not download " << Affichable(source) << "\n";
            return 1;
        }
        texte = flux.Texte;
    } else {
        QFile f(source);
        if (!f.open(QIODevice::ReadOnly)) {
            c.err << "error: " << Affichable(source) << ": " << f.errorString() << "\n";
            return 1;
        }
        // A file goes through Texte_Flux and then Vers_Ansi, so a file and a download both reach
        // Items_Rss as ANSI bytes.
        texte = Vers_Ansi(Texte_Flux(f.readAll()));
    }

    // Without --language, the folder's interface language gives the age words.
    if (langue.isEmpty()) {
        langue = c.Dossier().Langue_Interface();
    }
    C_Langue table;
    Charge_Langue(table, c.dossier, langue);
    // A language with no texts exits 2, since no age could be worded.
    if (table.Table.Nombre() == 0) {
        c.err << "no texts for the language " << Affichable(langue) << "\n";
        return 2;
    }
    const auto lookup = [&table](const QString& cle) { return table.LookupText(cle); };
    // One age calculator serves every item of the feed, each age counted from the same moment.
    Calcul_Ages ages;
    for (const Item_Rss& i : Items_Rss(texte))
        c.out << Champ(i.Titre) << '\t' << Champ(i.Lien) << '\t'
              << Affichable(Texte_Age(ages.Age(i.Date, maintenant), lookup)) << '\n';
    return 0;
}

int news(Contexte& c) {
    const QStringList& autres = c.args.autres;
    const bool configuration = c.args.A("--conf");
    const QString maintenant = c.args.Valeur("--now");
    const QString langue = c.args.Valeur("--language");
    // With --conf no file, --now or --language may be given; otherwise exactly one source is
    // needed, and one that starts with "--" is taken as a stray option.
    const bool usage = configuration
                           ? !autres.isEmpty() || !maintenant.isNull() || !langue.isNull()
                           : autres.size() != 1 || autres.first().startsWith(QLatin1String("--"));
    if (usage) {
        c.err << Usage_News;
        return 2;
    }
    if (!Dossier_Present(c))
        return 2;
    // The ages count from now unless --now gives a moment in exactly that format; text that does
    // not parse, such as one with no seconds, exits 2.
    QDateTime quand = QDateTime::currentDateTime();
    if (!maintenant.isNull()) {
        quand = QDateTime::fromString(maintenant, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        if (!quand.isValid()) {
            c.err << "not a date and time (yyyy-mm-ddThh:mm:ss): " << Affichable(maintenant)
                  << "\n";
            return 2;
        }
    }
    return configuration ? conf(c) : items(c, autres.first(), quand, langue);
}

Enregistre r("news",
             {"a feed's items as the news panel shows them (title, link, age), or the five "
              "values of \"rss_conf.txt\"",
              "news FILE|URL [--now yyyy-mm-ddThh:mm:ss] [--language NAME] | news --conf",
              {{"--now", "yyyy-mm-ddThh:mm:ss", "count the ages from that moment"},
               {"--language", "NAME", "the language of the ages' words (a file of \"lang\")"},
               {"--conf", nullptr, "print the news configuration instead"}},
              0,
              1,
              {{"--conf", "--now"}, {"--conf", "--language"}}},
             news);

} // namespace
} // namespace vantrel::cli
