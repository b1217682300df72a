#include "Monde.h"

#include "platform/Hotes.h"
#include "store/Horloge.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <stdexcept>

namespace vantrel::test {
namespace {

// Turns a keyword into a path segment. After NFD decomposition and lowercasing, only ASCII letters
// and digits are kept, and spaces and hyphens become '-'. Accents fall away because their
// combining marks are not ASCII. For example, "roue voilée & rayons" gives "roue-voilee--rayons",
// with the '&' dropped between two hyphens. "purin d'ortie" gives "purin-dortie".
QByteArray Slug(const QString& mot) {
    QString s = mot.normalized(QString::NormalizationForm_D).toLower();
    QByteArray r;
    for (const QChar c : s) {
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            r.append(static_cast<char>(c.unicode()));
        else if (c.isSpace() || c == u'-')
            r.append('-');
    }
    // A keyword with no usable character still gets a non-empty name, so the address never ends in
    // "/.htm".
    return r.isEmpty() ? QByteArray("page") : r;
}

// The quick-page request as the search run writes it into the history.
QByteArray Requete(const QString& mot, int langue) {
    // Index is the language number. Entries 1 and 17 to 21 are "fr", the same indexes that
    // Francais accepts.
    static const char* const codes[] = {"en", "fr", "it", "de", "pl", "jp", "nl", "pt",
                                        "es", "se", "ca", "no", "fi", "tr", "ru", "cn",
                                        "eo", "fr", "fr", "fr", "fr", "fr", "es"};
    // Out-of-range language numbers fall back to "fr" rather than reading past the table.
    const char* hl = langue >= 0 && langue < 23 ? codes[langue] : "fr";
    // Spaces are left out of the percent-encoding and then turned into '+'. For example, "compost
    // maison" becomes q=compost+maison, while other non-listed bytes such as the UTF-8 of "é" are
    // percent-escaped.
    return "http://" + Hote_Google(langue) + Chemin_Google(langue) + "/search?hl=" + hl +
           "&as_qdr=all&q=" + mot.toUtf8().toPercentEncoding("*@._-$!'()", " ").replace(' ', '+') +
           "&btnG=Rechercher&meta=&num=10";
}

bool Francais(int langue) {
    return langue == 1 || (langue >= 17 && langue <= 21);
}

} // namespace

QByteArray Monde::Adresse_Site(const QByteArray& motif, const QString& mot) {
    QByteArray base =
        motif.startsWith("http://") || motif.startsWith("https://") ? motif : "http://" + motif;
    if (!base.endsWith('/'))
        base += '/';
    return base + Slug(mot) + ".htm";
}

Monde Monde::Demo() {
    Monde m;
    // Entries are site pattern and language number.
    m.sites = {
        {"blog.jardin-facile.test", 1}, {"www.atelier-velo.test", 1}, {"tea-corner.test", 0}};
    const QByteArray j = "blog.jardin-facile.test", v = "www.atelier-velo.test",
                     t = "tea-corner.test";
    // Fields are keyword, site, rank and, optionally, the no-match flag; total stays at its
    // default of 1000. A rank of 0 means the site is absent from the list, and the flagged entry
    // gets the no-match page instead of a list.
    m.mots = {
        {QStringLiteral("tailler les rosiers"), j, 3},
        {QStringLiteral("compost maison"), j, 8},
        {QStringLiteral("potager en carré"), j, 15},
        {QStringLiteral("semis de tomates"), j, 27},
        {QStringLiteral("purin d'ortie"), j, 64},
        {QStringLiteral("haie champêtre"), j, 140},
        {QStringLiteral("taille douce pommier"), j, 420},
        {QStringLiteral("jardinage bio"), j, 0},
        {QStringLiteral("réparer crevaison"), v, 1},
        {QStringLiteral("régler dérailleur"), v, 6},
        {QStringLiteral("changer chaîne vélo"), v, 12},
        {QStringLiteral("vélo électrique occasion"), v, 95},
        {QStringLiteral("atelier vélo lyon"), v, 230},
        {QStringLiteral("roue voilée & rayons"), v, 850},
        {QStringLiteral("xqzwv vélo introuvable"), v, 0, true},
        {QStringLiteral("green tea benefits"), t, 5},
        {QStringLiteral("matcha latte recipe"), t, 33},
        {QStringLiteral("oolong"), t, 310},
        {QStringLiteral("tea"), t, 0},
    };
    return m;
}

Monde Monde::Lit(const QString& fichier) {
    QFile f(fichier);
    // A file that cannot be opened is an error, not an empty world.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fichier.toStdString());
    Monde m;
    int numero = 0;
    while (!f.atEnd()) {
        // Counted before the skip checks, so the number in an error message is the physical line
        // in the file, comments and blank lines included.
        ++numero;
        const QString ligne = QString::fromUtf8(f.readLine()).trimmed();
        if (ligne.isEmpty() || ligne.startsWith(u'#'))
            continue;
        // split always yields at least one element, so c[0] is safe. A line whose first column is
        // neither "site" nor "kw", or that has too few columns, falls through to the error.
        const QStringList c = ligne.split(u'\t');
        auto erreur = [&] {
            return std::runtime_error(fichier.toStdString() + ":" + std::to_string(numero) +
                                      ": malformed line");
        };
        if (c[0] == u"site" && c.size() >= 3) {
            bool ok = false;
            const int langue = c[2].toInt(&ok);
            // A non-numeric language or an empty pattern rejects the whole file.
            if (!ok || c[1].isEmpty())
                throw erreur();
            m.sites.push_back({Vers_Ansi(c[1]), langue});
        } else if (c[0] == u"kw" && c.size() >= 4) {
            Mot mot{c[1], Vers_Ansi(c[2])};
            // "nomatch" and "absent" both leave rang at 0. Only "nomatch" sets the flag that makes
            // Installe script the no-match page.
            if (c[3] == u"nomatch")
                mot.aucun = true;
            else if (c[3] != u"absent") {
                bool ok = false;
                mot.rang = c[3].toInt(&ok);
                // Ranks are 1-based; 0 and negatives are refused because 0 already means absent.
                if (!ok || mot.rang < 1)
                    throw erreur();
            }
            if (c.size() >= 5) {
                bool ok = false;
                mot.total = c[4].toInt(&ok);
                if (!ok || mot.total < 0)
                    throw erreur();
            }
            // Makes the list long enough to hold the site. For example, rank 1200 with the default
            // total 1000 raises the total to 1200; otherwise Classement would drop the site's
            // entry.
            mot.total = std::max(mot.total, mot.rang);
            m.mots.push_back(mot);
        } else {
            throw erreur();
        }
    }
    return m;
}

void Monde::Installe(Standin& s) const {
    for (const Mot& m : mots) {
        // The last site whose pattern matches wins. A keyword whose site is not listed is treated
        // as language 1.
        int langue = 1;
        for (const Site& site : sites) {
            if (site.motif == m.site)
                langue = site.langue;
        }
        Script sc;
        if (m.aucun) {
            // Only French-coded languages get the French no-match wording; every other language
            // gets the English one.
            sc.aucun = Francais(langue) ? Aucun::Francais : Aucun::Anglais;
        } else {
            std::vector<std::pair<int, QByteArray>> places;
            // An absent keyword (rank 0) gets a list made only of filler addresses.
            if (m.rang > 0)
                places.emplace_back(m.rang, Adresse_Site(m.site, m.mot));
            // Google's own entries appear now and then; placed after the site, they never
            // change its rank.
            if (m.rang > 0 && m.rang < 10)
                places.emplace_back(m.rang + 1, "http://maps.google.fr/maps?q=" +
                                                    QUrl::toPercentEncoding(m.mot));
            sc = Script::Classement(m.total, places);
            // 1000LL keeps the product in 64 bits. For example, "oolong" with total 1000 gives
            // 1000000 + 37 * 6 = 1000222. The keyword-length term makes the counts differ between
            // keywords with the same total.
            sc.nombre = 1000LL * m.total + 37 * m.mot.size();
            sc.forme = Francais(langue) ? Forme_Nombre::Environ : Forme_Nombre::About;
        }
        s.script(m.mot, sc);
    }
}

void Monde::Prepare_Dossier(const QString& dossier, const Standin& s, int jours) const {
    QDir().mkpath(dossier);
    // Absolute and ending in '/', because every file name, including hosts.csv in ecrit_hosts, is
    // appended straight to it.
    const QString d = QDir(dossier).absolutePath() + '/';

    TableauAnsiString url;
    url.Fichier = d + "URL.csv";
    for (const Site& site : sites)
        url.Ajoute({site.motif, QByteArray::number(site.langue), "12345678"});
    url.Sauve();

    TableauAnsiString mc;
    mc.Fichier = d + "MotClef.csv";
    for (const Mot& m : mots)
        mc.Ajoute({Vers_Ansi(m.mot), m.site, "3"});
    mc.Sauve();

    // Yesterday and before: positions drifting around today's rank.
    TableauAnsiString h;
    h.Fichier = d + "positions.csv";
    // A fixed seed makes the wobble, and so the whole history, the same on every run.
    QRandomGenerator alea(20091);
    const QDate aujourdhui = Horloge::Aujourdhui();
    // Runs from the oldest day down to yesterday, so rows are written in date order.
    for (int jour = jours; jour >= 1; --jour) {
        const QDate date = aujourdhui.addDays(-jour);
        for (size_t i = 0; i < mots.size(); ++i) {
            const Mot& m = mots[i];
            int langue = 1;
            for (const Site& site : sites) {
                if (site.motif == m.site)
                    langue = site.langue;
            }
            int position;
            if (m.aucun)
                position = 1010;
            else if (m.rang == 0)
                position = 1500;
            else if (jour == 1)
                position = m.rang;
            else {
                // Older days sit further away; a small daily wobble.
                const int ecart = std::max(1, m.rang * jour / (jours * 2));
                position =
                    std::clamp(m.rang + ecart + static_cast<int>(alea.bounded(5)) - 2, 1, 1000);
            }
            // Rows older than 93 days keep date, position, keyword and site but leave the request
            // and address columns empty.
            const bool ancien = jour > 93;
            Ligne l;
            l[0] = date.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            l[1] = QByteArray::number(position);
            l[2] = Vers_Ansi(m.mot);
            l[3] = m.site;
            l[4] = ancien ? QByteArray() : Requete(m.mot, langue);
            // The count written here is 1000 * total, without the keyword-length term that
            // Installe adds to the live page's count.
            l[5] = m.aucun ? QByteArray() : QByteArray::number(1000LL * m.total);
            l[6] = ancien || position > 1000 ? QByteArray() : Adresse_Site(m.site, m.mot);
            h.Ajoute(l);
        }
    }
    h.Sauve();

    TableauAnsiString conf;
    conf.Fichier = d + "Conf3.csv";
    const std::vector<std::pair<const char*, const char*>> reglages = {
        {"Max_Recherche_Global", "1000"},
        {"Tempo_Google", "1"},
        {"Id_Periode", "3"},
        {"mode auto", "1"},
        {"Color_result", "1"},
        {"commande", ""},
        {"auto close", "0"},
        {"auto report", "0"},
        {"Langue interface", ""},
        {"email", ""},
        {"pwd", ""},
        {"analy", "bvRaised"},
        {"null", "0"},
        {"auto ana", "0"},
        {"active ana", "0"},
        {"Modelent", "0"},
        {"son RSS", "0"},
        {"null", "0"},
        {"UseIe", "0"},
        {"CheckBoxNavig", "1"},
        {"UseProxy", "0"},
        {"pws", "0"},
    };
    for (const auto& [cle, valeur] : reglages)
        conf.Ajoute({cle, valeur});
    conf.Sauve();

    s.ecrit_hosts(d);
}

} // namespace vantrel::test
