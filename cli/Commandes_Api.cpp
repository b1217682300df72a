// The search-results API from the command line: its settings ("source.csv") and the reading of
// a saved answer, so that a provider row can be checked offline.
#include "cli/Commande.h"

#include "app/Reglages_Source.h"
#include "search/Fournisseur_Api.h"
#include "store/Texte.h"

#include <QFile>
#include <QFileInfo>

namespace vantrel::cli {
namespace {

// The built-in rows and the folder's, the refused rows told on stderr.
std::optional<Liste_Fournisseurs> fournisseurs(Contexte& c) {
    // A folder that is not a directory is not an error: the rows are then read from no text at
    // all, with no folder rows. Refused rows only warn and the list is still used; a thrown
    // exception ends the lookup with nullopt, which callers turn into exit status 1.
    try {
        Liste_Fournisseurs l =
            QFileInfo(c.dossier).isDir() ? Charge_Fournisseurs(c.dossier) : Lit_Fournisseurs({});
        for (const QString& e : l.erreurs)
            c.err << "warning: " << Affichable(e) << "\n";
        return l;
    } catch (const std::exception& e) {
        c.err << "error: " << Affichable(QString::fromUtf8(e.what())) << "\n";
        return std::nullopt;
    }
}

// Joins every provider's name, read as Latin-1, so that an "unknown provider" message can list the
// names that would have been accepted.
QString noms(const Liste_Fournisseurs& l) {
    QStringList n;
    for (const Fournisseur_Api& f : l.fournisseurs)
        n << QString::fromLatin1(f.nom);
    return n.join(QStringLiteral(", "));
}

int Serp_Json(Contexte& c) {
    const QString nom = c.args.Valeur("--provider");
    const QString motif = c.args.Valeur("--pattern");
    const QString debut_texte = c.args.Valeur("--start", QStringLiteral("0"));
    int debut = 0;
    // isNull means the option was absent, so an empty --provider or --pattern still passes here.
    // The single positional argument is the saved answer's file. A --start that is not an integer,
    // or is below zero such as -5, is a usage error with status 2.
    if (c.args.autres.size() != 1 || nom.isNull() || motif.isNull() ||
        !Entier(debut_texte, debut) || debut < 0) {
        c.err << "usage: serp-json FILE --provider NAME --pattern P [--start S]\n";
        return 2;
    }
    const auto l = fournisseurs(c);
    if (!l)
        return 1;
    // The name is looked up as ANSI bytes; a miss is a usage error that lists the known names.
    const Fournisseur_Api* f = l->Trouve(Vers_Ansi(nom));
    if (!f) {
        c.err << "unknown provider: " << Affichable(nom) << " (" << noms(*l) << ")\n";
        return 2;
    }
    QFile fichier(c.args.autres.first());
    if (!fichier.open(QIODevice::ReadOnly)) {
        c.err << "error: " << fichier.fileName() << ": " << fichier.errorString() << "\n";
        return 1;
    }
    // The provider row decides how the saved bytes are read; an unreadable answer prints its
    // reason and exits 1.
    const Reponse_Api r = Lit_Reponse_Api(*f, fichier.readAll());
    if (!r.lisible) {
        c.err << "error: " << fichier.fileName() << ": " << r.raison << "\n";
        return 1;
    }
    // Read as a run reads a page: at most 100 entries.
    std::vector<Entree_Api> entrees = r.entrees;
    if (entrees.size() > 100)
        entrees.resize(100);
    // First line is 1 when the answer has a size of zero, else 0; second is the answer's result
    // count as given; third is the rank computed over the truncated entries, starting from
    // --start.
    c.out << (r.taille == 0 ? "1" : "0") << "\n"
          << QString::fromLatin1(r.nombre) << "\n"
          << Rang_Api(entrees, Vers_Ansi(motif), debut) << "\n";
    for (const Entree_Api& e : entrees)
        c.out << Champ(e.url) << "\t" << Champ(e.titre) << "\t" << Champ(e.extrait) << "\n";
    return 0;
}

} // namespace

// Exactly these three keys go to the source settings; any other key is left to other settings.
bool Est_Reglage_Source(const QString& cle) {
    return cle == QLatin1String("results-source") || cle == QLatin1String("api-provider") ||
           cle == QLatin1String("api-in-flight");
}

int Settings_Source(Contexte& c) {
    const char* usage = "usage: settings [--set results-source api|pages | --set api-provider NAME "
                        "| --set api-in-flight 1-16 | --api-key]";
    Reglage_Demande demande;
    if (!Lit_Reglage(c, "--api-key", usage, demande))
        return 2;
    const bool cle_api = demande.drapeau;
    const QString& cle = demande.cle;
    const QString& valeur = demande.valeur;
    // A value is tried on a scratch settings object before the folder is locked, so a bad value is
    // refused without touching the folder; a provider must also be a row of the list.
    if (!cle_api) {
        Reglages_Source essai;
        if (!essai.Definit(cle.toUtf8(), valeur.toUtf8())) {
            c.err << "not a value of " << cle << ": " << Affichable(valeur) << "\n"
                  << usage << "\n";
            return 2;
        }
        if (cle == QLatin1String("api-provider")) {
            const auto l = fournisseurs(c);
            if (!l)
                return 1;
            if (!l->Trouve(Vers_Ansi(valeur))) {
                c.err << "unknown provider: " << Affichable(valeur) << " (" << noms(*l) << ")\n";
                return 2;
            }
        }
    }
    if (!Dossier_Present(c))
        return 2;
    if (!Prend_Verrou(c))
        return Code_Dossier_Occupe;
    // The saved settings are loaded first, so saving changes only the one value asked for.
    Reglages_Source r;
    r.Charge(c.dossier);
    if (cle_api) {
        QString secret = Lit_Secret(c, "API key: ");
        // Buffers holding the key are zeroed as soon as they are used; an empty key is allowed and
        // stores an empty key.
        QByteArray octets = secret.trimmed().toUtf8();
        secret.fill(QLatin1Char('\0'));
        if (!octets.isEmpty() && !Cle_Valide(octets)) {
            octets.fill('\0');
            c.err << "error: an API key is printable ASCII without spaces; it is not stored\n";
            return 2;
        }
        r.Cle = octets;
        octets.fill('\0');
    } else {
        r.Definit(cle.toUtf8(), valeur.toUtf8());
    }
    // Nothing is written unless Sauve succeeds; a failure exits 1.
    if (!r.Sauve()) {
        c.err << "error: the API key cannot be protected for this user; it is not stored\n";
        return 1;
    }
    return 0;
}

// Prints four key and value lines separated by tabs; the API key itself is never printed, only
// whether it is empty or set.
void Affiche_Source(Contexte& c, const Reglages_Source& r) {
    c.out << "results-source\t" << (r.Api ? "api" : "pages") << "\n"
          << "api-provider\t" << Affichable(r.Fournisseur) << "\n"
          << "api-in-flight\t" << r.En_Vol << "\n"
          << "api-key\t" << (r.Cle.isEmpty() ? "empty" : "set") << "\n";
}

namespace {
Enregistre r_serp_json(
    "serp-json",
    {"read a saved results API answer as a search would: no-match flag, result count, rank of "
     "the pattern, then each entry (address, title, snippet)",
     "serp-json FILE --provider NAME --pattern P [--start S]",
     {{"--provider", "NAME", "serpapi, serper or a row of api.csv"},
      {"--pattern", "P", "the site pattern to find among the entries"},
      {"--start", "S", "rank of the answer's first entry less one (default 0)"}},
     1,
     1},
    Serp_Json);
} // namespace

} // namespace vantrel::cli
