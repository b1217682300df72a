/*
 * Writes a program folder's three tables, URL.csv, MotClef.csv and positions.csv, as fixed report
 * data. Ecrit_Table pads each row to ten fields, joins them with TAB, converts them with Vers_Ansi
 * and ends each with CR LF. Ecrit_Donnees_Rapport builds the rows: two sites, the keywords of
 * Mots_Rapport plus any generated ones, and 22 days of positions for every keyword.
 */
#pragma once
// A program folder with two sites, their keywords and three weeks of history, written as
// the program writes its files (Windows-1252, TAB, CR LF).
#include "store/Texte.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace vantrel::test {

// Rows shorter than ten fields get empty trailing fields; longer rows are written whole. The
// parent folder is created first; if the file cannot be opened nothing is written and nothing is
// reported.
inline void Ecrit_Table(const QString& chemin, const std::vector<QStringList>& lignes) {
    QByteArray o;
    for (QStringList l : lignes) {
        while (l.size() < 10)
            l << QString();
        o += Vers_Ansi(l.join(QLatin1Char('\t'))) + "\r\n";
    }
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(o);
}

// Keywords of site 1; the last day is 09/03/2026.
inline const QStringList& Mots_Rapport() {
    static const QStringList m = {QString::fromUtf8("zèbre"), QStringLiteral("<b>&\"x\"</b>"),
                                  QString::fromUtf8("été"), QStringLiteral("eau")};
    return m;
}

inline void Ecrit_Donnees_Rapport(const QString& dossier, int mots_en_plus = 0) {
    QStringList mots = Mots_Rapport();
    for (int i = 0; i < mots_en_plus; ++i)
        mots << QStringLiteral("mot clef %1").arg(i, 3, 10, QLatin1Char('0'));
    const QString site = QStringLiteral("abc/def:1");
    Ecrit_Table(dossier + QStringLiteral("URL.csv"),
                {{site, "1", "12345678"}, {"www.autre.fr", "0", "1"}});
    std::vector<QStringList> mc;
    for (const QString& m : mots)
        mc.push_back({m, site, "3"});
    mc.push_back({"autre", "www.autre.fr", "3"});
    Ecrit_Table(dossier + QStringLiteral("MotClef.csv"), mc);
    std::vector<QStringList> h;
    // 22 days from 16/02/2026 end on 09/03/2026, the last day named above Mots_Rapport.
    const QDate d0(2026, 2, 16);
    for (int i = 0; i < 22; ++i) {
        const QString d = d0.addDays(i).toString(QStringLiteral("dd/MM/yyyy"));
        for (int j = 0; j < mots.size(); ++j) {
            // "eau" is out of the results (position 1100, no URL) for the first 12 days and found
            // from the 13th on.
            const bool absent = mots[j] == QLatin1String("eau") && i < 12;
            // Example: keyword index 1 on day 2 gives 3 + 7 + (2 * 2) % 5 = 14.
            const int pos = absent ? 1100 : 3 + (j * 7) % 90 + (i * (j + 1)) % 5;
            const QString url =
                absent ? QString()
                       : QStringLiteral("http://abc/def:1/p%1").arg(i < 9 ? j % 3 : j % 4);
            h.push_back({d, QString::number(pos), mots[j], site,
                         QStringLiteral("http://www.google.fr/search?q=%1").arg(j),
                         QString::number(1000 + j * 12345), url, QString()});
        }
        // The other site's only keyword gains one place every three days, from 12 down to 12 - 21
        // / 3 = 5 on the last day.
        h.push_back({d, QString::number(12 - i / 3), "autre", "www.autre.fr", "q", "99",
                     "http://www.autre.fr/", "3"});
    }
    Ecrit_Table(dossier + QStringLiteral("positions.csv"), h);
}

} // namespace vantrel::test
