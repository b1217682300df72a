#pragma once
// A scripted world for demos and end-to-end runs: sites, their keywords and where each ranks,
// installed into a stand-in; can also write a demo program folder pointing at it.
//
// World file (UTF-8 text, TAB-separated, '#' starts a comment line):
//   site <TAB> pattern <TAB> language index
//   kw <TAB> keyword <TAB> site pattern <TAB> rank|absent|nomatch [<TAB> results listed]
// A rank is the position of the site's page in the result list (1 = first).
#include "Standin.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace vantrel::test {

struct Monde {
    struct Site {
        QByteArray motif;
        int langue = 1;
    };
    struct Mot {
        QString mot;
        QByteArray site;
        int rang = 0;       // 0: absent from the list
        bool aucun = false; // Google's no-match page
        int total = 1000;   // results listed
    };
    std::vector<Site> sites;
    std::vector<Mot> mots;

    static Monde Demo();
    // Reads a world file; throws std::runtime_error naming the line on a malformed one.
    static Monde Lit(const QString& fichier);

    // The address of the site's page that ranks for a keyword.
    static QByteArray Adresse_Site(const QByteArray& motif, const QString& mot);
    // Scripts every keyword of the world into the stand-in.
    void Installe(Standin& s) const;
    // Writes URL.csv, MotClef.csv, a history of `jours` past days in positions.csv, Conf3.csv
    // with a small pace, and hosts.csv pointing Google's and Bing's hosts at the stand-in.
    void Prepare_Dossier(const QString& dossier, const Standin& s, int jours = 120) const;
};

} // namespace vantrel::test
