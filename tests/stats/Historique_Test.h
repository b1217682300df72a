#pragma once
// Small histories and keyword tables built row by row for the statistics tests.
#include "Impression_Qt.h"
#include "stats/Statistiques.h"
#include "store/C_MotClef.h"
#include "store/Recherche.h"

#include <QDate>

namespace vantrel::test {

// Day n counted from 01/03/2026, as "dd/mm/yyyy".
inline QByteArray Jour(int n) {
    return QDate(2026, 3, 1).addDays(n).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}
inline QDate Date(int n) {
    return QDate(2026, 3, 1).addDays(n);
}

struct Donnees {
    Recherche h;
    C_MotClef m;

    Donnees& mot(const char* mot, const char* site) {
        m.Ajoute(Ligne{mot, site, "3"});
        return *this;
    }
    Donnees& pos(const QByteArray& date, const char* position, const char* mot, const char* site,
                 const char* url = "", const char* visites = "", const char* resultats = "") {
        h.Ajoute(Ligne{date, position, mot, site, QByteArray("http://g/") + mot + "/" + date,
                       resultats, url, visites});
        return *this;
    }
    Resultat_Stats calcule(const char* site, QDate debut, QDate fin) const {
        return UrlBoxChange(h, m, site, debut, fin);
    }
};

// The grid row of a keyword, nullptr when it has none.
inline const Ligne_Stat* Ligne_De(const Resultat_Stats& r, const char* mot) {
    for (const Ligne_Stat& l : r.Tableau_Stats)
        if (l[Stat_Mot] == mot)
            return &l;
    return nullptr;
}

} // namespace vantrel::test
