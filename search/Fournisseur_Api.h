#pragma once
// The search-results APIs: one row per provider (built in, or from "api.csv" in the program
// folder), the request a row makes for one page of results, and the reading of its JSON answer
// into entries that the ranking reads as it reads a parsed page.
#include "platform/Http.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace vantrel {

// A provider row. Templates hold {q} {host} {hl} {gl} {num} {start} {page} {key}; paths are
// dotted JSON paths ("search_information.total_results"), a number indexing an array.
struct Fournisseur_Api {
    QByteArray nom;
    QByteArray methode; // GET or POST (POST sends the JSON body of Corps_Api)
    QByteArray adresse;
    QByteArray entete; // one "Name: value" line, or empty
    QByteArray entrees;
    QByteArray lien;
    QByteArray titre;    // empty: none
    QByteArray extrait;  // empty: none
    QByteArray position; // empty: the array order
    QByteArray nombre;   // empty: no count
    bool integre = false;

    // The template needs a key.
    bool Demande_Cle() const;
};

// serpapi and serper.
const std::vector<Fournisseur_Api>& Fournisseurs_Integres();

struct Liste_Fournisseurs {
    std::vector<Fournisseur_Api> fournisseurs; // the built-in rows, then the user's good rows
    QStringList erreurs;                       // "api.csv line N: why", one per refused row
    const Fournisseur_Api* Trouve(QByteArrayView nom) const;
};

// The built-in rows and those of "api.csv" (Windows-1252 text, TAB-separated: name, method,
// address template, header template, then the paths of the entries array, link, title,
// snippet, position and count). Blank lines and lines starting with '#' are skipped.
Liste_Fournisseurs Lit_Fournisseurs(QByteArrayView fichier);
// From "<dossier>api.csv"; no file: the built-in rows. Throws ErreurFichier when unreadable.
Liste_Fournisseurs Charge_Fournisseurs(const QString& dossier);

// "gl": the country of the language's Google host, "us" for www.google.com.
QByteArray Pays_Google(int langue);

// The request of a provider for num results from offset start (page = start / num + 1).
Requete_Http Requete_Api(const Fournisseur_Api& f, QByteArrayView mot, int langue, int num,
                         int start, QByteArrayView cle);
// The JSON body of a POST row: {"q":Q,"gl":GL,"hl":HL,"num":N,"page":P}.
QByteArray Corps_Api(QByteArrayView mot, int langue, int num, int page);

// One entry as the ranking reads it: Windows-1252, no TAB or line break, bounded as a page's.
struct Entree_Api {
    QByteArray url, titre, extrait;
};

struct Reponse_Api {
    bool lisible = false; // JSON holding the entries array
    QString raison;       // why not
    int taille = 0;       // items of the array, entries or not
    // The items with a link, ordered by position (when every one has it), Google's own
    // addresses left out as on a page.
    std::vector<Entree_Api> entrees;
    QByteArray nombre; // the announced count as digits; empty when none
};

Reponse_Api Lit_Reponse_Api(const Fournisseur_Api& f, const QByteArray& corps);

// The site's rank among entries of the page starting at debut (the first address holding the
// pattern), 0 when absent.
int Rang_Api(const std::vector<Entree_Api>& entrees, QByteArrayView motif, int debut);

// The text with the key (as typed and percent-encoded) masked.
QString Masque_Cle(QString texte, QByteArrayView cle);

// A key that can travel in an address and a header: printable ASCII, no space.
bool Cle_Valide(QByteArrayView cle);

} // namespace vantrel
