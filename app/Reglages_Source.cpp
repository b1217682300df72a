/*
 * Reads and writes the results-source settings as key/value rows of a small table file in the
 * program folder, finding each row by its key in column 0 rather than by its position. Charge
 * resets every field, then keeps each value that parses and lies in range; the API key stays in
 * memory in its protected form as well, and is opened with Ouvre. Sauve protects the key again
 * only when it changed, then writes the file only if its bytes differ. Definit applies one
 * command-line value at a time and checks it first.
 */
#include "app/Reglages_Source.h"

#include "store/Fichiers_Donnees.h"

#include "platform/Protection.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

namespace vantrel {
namespace {

constexpr const char* Nom_Fichier = Fichiers_Donnees::Source;
constexpr const char* K_Source = "results-source";
constexpr const char* K_Fournisseur = "api-provider";
constexpr const char* K_En_Vol = "api-in-flight";
constexpr const char* K_Cle = "api-key";

// A key that no row holds gives an empty value, which each caller turns into its default.
QByteArray valeur(const TableauAnsiString& t, const char* cle) {
    const int r = t.Cherche(0, cle);
    return r == Aucune ? QByteArray() : t.Lit(r, 1);
}

} // namespace

void Reglages_Source::Charge(const QString& dossier) {
    *this = Reglages_Source{};
    if (dossier.isEmpty())
        return;
    TableauAnsiString t;
    t.Charge(dossier + QLatin1String(Nom_Fichier));
    Dossier = dossier;
    // Any value other than "api" (case and surrounding spaces ignored), including a missing row,
    // selects pages.
    Api = valeur(t, K_Source).trimmed().toLower() == "api";
    const QByteArray f = valeur(t, K_Fournisseur).trimmed();
    if (!f.isEmpty())
        Fournisseur = f;
    const int n = Vers_Entier(valeur(t, K_En_Vol), En_Vol_Defaut);
    // An out-of-range count such as 0 or 20 falls back to 4, just like a value that is not a
    // number.
    En_Vol = n >= En_Vol_Min && n <= En_Vol_Max ? n : En_Vol_Defaut;
    cle_stockee_ = valeur(t, K_Cle);
    const auto ouverte = Ouvre(cle_stockee_);
    Cle = ouverte.value_or(QByteArray());
    // When Ouvre gives nothing, the key is left empty and the flag is raised; the stored form is
    // still kept, so saving an unchanged key does not drop it.
    Cle_Illisible = !ouverte;
}

bool Reglages_Source::Sauve() {
    bool protegee = true;
    // The stored form is kept while it opens to the same key: saving twice gives the same
    // file (each protection draws a fresh nonce).
    const auto ancienne = Ouvre(cle_stockee_);
    if (!ancienne || *ancienne != Cle) {
        QByteArray p = Protege(Cle);
        // An empty key counts as protected; otherwise an empty result from Protege is a failure,
        // and the stored form becomes empty.
        protegee = Cle.isEmpty() || !p.isEmpty();
        cle_stockee_ = p;
        Cle_Illisible = false;
    }
    // Never read from a folder (a bare settings object): nowhere to write.
    if (Dossier.isEmpty())
        return protegee;
    TableauAnsiString t;
    t.Fichier = Dossier + QLatin1String(Nom_Fichier);
    t.Charge(t.Fichier);
    // Updates column 1 of the key's row, or appends a new row when none exists, so any other rows
    // and their order are kept.
    const auto pose = [&t](const char* cle, const QByteArray& v) {
        const int r = t.Cherche(0, cle);
        if (r == Aucune) {
            Ligne l;
            l[0] = cle;
            l[1] = v;
            t.Ajoute(l);
        } else {
            t.Ecrit(v, r, 1);
        }
    };
    // Defaults need no file.
    if (t.Nombre() == 0 && !Api && Fournisseur == Reglages_Source{}.Fournisseur &&
        En_Vol == En_Vol_Defaut && cle_stockee_.isEmpty())
        return protegee;
    // Comparing the bytes before and after skips the write when nothing changed.
    const QByteArray avant = t.Octets_Fichier();
    pose(K_Source, Api ? "api" : "pages");
    pose(K_Fournisseur, Fournisseur);
    pose(K_En_Vol, Depuis_Entier(En_Vol));
    pose(K_Cle, cle_stockee_);
    if (t.Octets_Fichier() != avant)
        t.Sauve();
    return protegee;
}

bool Reglages_Source::Definit(const QByteArray& cle, const QByteArray& v) {
    // Values must match exactly, with no trimming or case folding; "api-key" and unknown keys give
    // false.
    if (cle == K_Source) {
        if (v != "api" && v != "pages")
            return false;
        Api = v == "api";
        return true;
    }
    if (cle == K_En_Vol) {
        bool ok = false;
        // "abc" fails toInt and "17" is past En_Vol_Max; both give false and leave En_Vol
        // unchanged.
        const int n = v.toInt(&ok);
        if (!ok || n < En_Vol_Min || n > En_Vol_Max)
            return false;
        En_Vol = n;
        return true;
    }
    if (cle == K_Fournisseur) {
        if (v.trimmed().isEmpty())
            return false;
        Fournisseur = v.trimmed();
        return true;
    }
    return false;
}

} // namespace vantrel
