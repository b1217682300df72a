// The engine against a word-for-word reading of the computation (rows marked eligible, each
// keyword scanning the whole window and un-marking what it takes) on random histories.
#include "Historique_Test.h"
#include "store/Texte.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Everything the literal reading produces, in the shapes the engine returns: keyword table rows,
// one aggregate row per summary index from 0 to 4, and one series per keyword that got points.
struct Attendu {
    std::vector<Ligne_Stat> lignes;
    std::array<Ligne_Agregat, 5> agregats{};
    std::vector<Serie_Mot> series;
};

Attendu Lecture_Litterale(const Recherche& h, const C_MotClef& m, const QByteArray& site,
                          QDate debut, QDate fin) {
    Attendu a;
    const int n = h.Nombre();
    int S = 0;
    // Histories of more than 100 rows start 10 rows before the first row at a multiple of 10 that
    // has a keyword and a valid date inside the period. For example, a first match at row 30 gives
    // S = 20, and a match at row 0 gives -10, which is clamped to 0.
    if (n > 100)
        for (int p = 0; p < n; p += 10) {
            const QDate d = Lit_Date(h.Cellule(p, H_Date));
            if (!h.Cellule(p, H_MotClef).isEmpty() && d.isValid() && debut <= d && d <= fin) {
                S = p - 10;
                break;
            }
        }
    S = std::max(S, 0);
    // Eligibility needs the exact site text and a valid date no later than fin. The start date
    // acts only through S.
    std::vector<bool> eligible(static_cast<size_t>(n), false);
    for (int j = S; j < n; ++j) {
        const QDate d = Lit_Date(h.Cellule(j, H_Date));
        eligible[static_cast<size_t>(j)] = h.Cellule(j, H_Site) == site && d.isValid() && d <= fin;
    }
    std::vector<QByteArray> mots;
    // Keywords are the keyword-table rows whose site matches without case, in table order and with
    // repeats, followed by the summary names.
    for (int k = 0; k < m.Nombre(); ++k)
        if (Egal_Sans_Casse(m.Cellule(k, 1), site))
            mots.push_back(m.Lit(k, 0));
    for (const char* r : Resumes)
        mots.push_back(r);
    QByteArrayList liste_url;
    int nombre = 0;
    for (const QByteArray& w : mots) {
        Serie_Mot s;
        // B starts at 1001, meaning no best yet. P and N sum and count positions for the mean, Q
        // keeps the worst position below 1001, and parite flips from -1 on each URL change.
        qint64 B = 1001, P = 0, N = 0;
        int Q = 0, parite = -1;
        // U is the last URL read and V the one before it. H is the date text of the previous taken
        // row, and DB is the date the best was set.
        QByteArray R = "0", U, V, H, DB, google, precedente;
        bool A = false, E = false;
        for (int i = S; i < n; ++i) {
            if (!eligible[static_cast<size_t>(i)] || h.Cellule(i, H_MotClef) != w)
                continue;
            // Un-marking the row means no later keyword, including a repeat of this one, can take
            // it; a repeated keyword therefore gets no points and is skipped below.
            eligible[static_cast<size_t>(i)] = false;
            A = E = false;
            R = h.Lit(i, H_Nb_Resultats);
            // V moves only when U held something. With URLs a, "", A: the first read flips parite
            // because V is empty; the empty read changes nothing; A then equals V without case, so
            // it is not a change.
            if (!U.isEmpty())
                V = U;
            U = h.Lit(i, H_Url_Trouvee);
            if (!U.isEmpty() && !Egal_Sans_Casse(V, U)) {
                parite = -parite;
                precedente = V;
            }
            // Indices 0 and 1 set A and seed an unset best at 100100. Indices 2 and up set A and E
            // and seed -1001001. Non-summary keywords set neither.
            const int q = Indice_Resume(w);
            if (q == 0 || q == 1) {
                A = true;
                if (B == 1001)
                    B = 100100;
            }
            if (q >= 2) {
                A = E = true;
                if (B == 1001)
                    B = -1001001;
            }
            const QByteArray date = h.Lit(i, H_Date);
            const int p = Vers_Entier(h.Cellule(i, H_Position), 0);
            // A new point starts when the date text differs from the previous taken row's. A
            // further row of the same day replaces that point only if its position is at most 1000
            // and the keyword is not a summary.
            const bool nouveau = date != H;
            if (nouveau) {
                s.points.emplace_back();
                google = h.Lit(i, H_Requete);
            }
            if (nouveau || !(p > 1000 || A)) {
                // Points view their texts: the series keeps them.
                s.textes.push_back(date.left(5));
                s.textes.push_back(U);
                s.points.back() = {p, Vers_Entier(h.Cellule(i, H_Visites), -1),
                                   s.textes[s.textes.size() - 2], s.textes.back()};
                // E summaries keep the largest value, A summaries the smallest, and keywords the
                // smallest position up to 1000. The comparisons are strict, so positions 12, 7, 7
                // keep the date of the first 7.
                if (E ? p > B : (A ? p < B : p <= 1000 && p < B)) {
                    B = p;
                    DB = date;
                }
                // The mean counts positions below 1001, or every position for summaries. The worst
                // is the largest positive position below 1001, and none gives 1000 below.
                if (p < 1001 || A) {
                    P += p;
                    ++N;
                }
                if (p > Q && p < 1001)
                    Q = p;
            }
            H = date;
        }
        const int M = static_cast<int>(s.points.size());
        // A keyword with no points adds no row and no series and does not advance nombre.
        if (M == 0)
            continue;
        const bool agregat = Indice_Resume(w) >= 0;
        const qint64 der = s.points.back().position;
        // 3333 marks an unknown evolution. A keyword whose last position is above 1000 gets 0.
        // Otherwise, with two points, the evolution is the previous position minus the last: 12
        // then 7 gives 5. The exception is a keyword whose previous position is above 1000, which
        // keeps 3333.
        qint64 ev = 3333;
        if (der > 1000 && !agregat)
            ev = 0;
        else if (M >= 2) {
            const qint64 avant = s.points[static_cast<size_t>(M - 2)].position;
            ev = !agregat && avant > 1000 ? 3333 : avant - der;
        }
        s.nom = w;
        s.carte = nombre;
        s.meilleur = static_cast<int>(B);
        s.moyenne = N ? P / N : 0;
        s.pire = Q ? Q : 1000;
        s.evolution = ev;
        s.parite = parite;
        if (agregat) {
            a.agregats[static_cast<size_t>(Indice_Resume(w))] = {
                w, QByteArray::number(der), QByteArray::number(ev), QByteArray::number(B),
                QByteArray::number(nombre)};
        } else {
            Ligne_Stat l;
            l[Stat_Mot] = w;
            l[Stat_Position] = QByteArray::number(der);
            l[Stat_Evolution] = QByteArray::number(ev);
            l[Stat_Meilleur] = QByteArray::number(B);
            l[Stat_Numero] = QByteArray::number(nombre);
            // The record is "1" only when the best was set on the date text of the history's last
            // row.
            l[Stat_Record] = !DB.isEmpty() && DB == h.Lit(n - 1, H_Date) ? "1" : "0";
            l[Stat_Url_Google] = google;
            l[Stat_Resultats] = R;
            l[Stat_Url] = U;
            if (!U.isEmpty()) {
                qsizetype k = 0;
                while (k < liste_url.size() && !Egal_Sans_Casse(liste_url[k], U))
                    ++k;
                if (k == liste_url.size())
                    liste_url.append(U);
                l[Stat_Num_Url] = QByteArray::number(k);
            }
            l[Stat_Url_Precedente] = precedente;
            l[Stat_Parite_Url] = QByteArray::number(parite);
            a.lignes.push_back(l);
        }
        a.series.push_back(s);
        ++nombre;
    }
    return a;
}

// The engine's results against the word-for-word reading, field by field.
void Compare(const Donnees& d, const char* site, QDate debut, QDate fin) {
    const Resultat_Stats r = d.calcule(site, debut, fin);
    const Attendu a = Lecture_Litterale(d.h, d.m, site, debut, fin);
    // Tables are compared whole, and series field by field, so a failure points to the series and
    // point that differ.
    ASSERT_EQ(r.Tableau_Stats, a.lignes);
    ASSERT_EQ(r.Tableau_Agregats, a.agregats);
    ASSERT_EQ(r.Series.size(), a.series.size());
    for (size_t k = 0; k < a.series.size(); ++k) {
        const Serie_Mot& x = r.Series[k];
        const Serie_Mot& y = a.series[k];
        ASSERT_EQ(x.nom, y.nom);
        ASSERT_EQ(x.carte, y.carte);
        ASSERT_EQ(x.points.size(), y.points.size());
        for (size_t i = 0; i < y.points.size(); ++i) {
            ASSERT_EQ(x.points[i].position, y.points[i].position) << k << " " << i;
            ASSERT_EQ(x.points[i].visites, y.points[i].visites);
            ASSERT_EQ(x.points[i].label, y.points[i].label);
            ASSERT_EQ(x.points[i].url, y.points[i].url);
        }
        ASSERT_EQ(x.meilleur, y.meilleur);
        ASSERT_EQ(x.moyenne, y.moyenne);
        ASSERT_EQ(x.pire, y.pire);
        ASSERT_EQ(x.evolution, y.evolution);
        ASSERT_EQ(x.parite, y.parite);
    }
}

template <typename T> T Choix(QRandomGenerator& g, std::initializer_list<T> l) {
    // Values listed twice are drawn twice as often, as with "s.com" below.
    return *(l.begin() + g.bounded(static_cast<int>(l.size())));
}

} // namespace

TEST(UrlBoxChange, CommeLaLectureLitterale) {
    QRandomGenerator g(2026);
    for (int essai = 0; essai < 300; ++essai) {
        SCOPED_TRACE(essai);
        Donnees d;
        // "a" is listed twice, "b" under "S.COM" and a summary name appears as a keyword. This
        // exercises repeats, case-insensitive site matching and summary names in the keyword
        // table.
        d.mot("a", "s.com").mot("b", "S.COM").mot("c", "s.com").mot("a", "s.com");
        d.mot("d", "autre.org").mot("[Moyenne_position]", "x.net");
        const int jours = 1 + static_cast<int>(g.bounded(40));
        for (int j = 0; j < jours; ++j) {
            const int lignes = static_cast<int>(g.bounded(9));
            for (int k = 0; k < lignes; ++k) {
                const char* mot = Choix(g, {"a", "b", "c", "A", "d", "[Total_position]",
                                            "[Total_evolution]", "[Moyenne_pond_evolution]"});
                const char* site = Choix(g, {"s.com", "s.com", "s.com", "S.com", "autre.org"});
                // Positions include non-numbers, empty, negative, padded, signed, zero-led and
                // out-of-range texts, so both readings must parse them alike.
                const char* pos = Choix(g, {"1", "7", "12", "30", "1050", "1100", "abc", "", "-20",
                                            "2500", " 12", "+7", "0030", "9999999999"});
                const char* url =
                    Choix(g, {"", "http://s.com/a", "HTTP://S.COM/A", "http://s.com/b"});
                const char* vis = Choix(g, {"", "4", "x", "0", "12 ", "-1"});
                QByteArray date = Jour(j);
                // About one row in 60 gets an invalid or empty date.
                if (g.bounded(60) == 0)
                    date = Choix(g, {QByteArray("31/02/2026"), QByteArray("junk"), QByteArray()});
                else if (g.bounded(30) == 0 && date.startsWith('0'))
                    // The same day in another text: a label of its own, and not the same day
                    // for the rule of a day's further rows.
                    date[0] = Choix(g, {' ', '+'});
                d.pos(date, pos, mot, site, url, vis, Choix(g, {"", "1200", "9"}));
            }
        }
        // debut ranges from day -1 to day jours, and fin falls 0 to jours days later. The period
        // can therefore start before the history, end past it, or cover a single day.
        const QDate debut = Date(static_cast<int>(g.bounded(jours + 2)) - 1);
        const QDate fin = debut.addDays(static_cast<int>(g.bounded(jours + 1)));
        // "S.com" matches keyword sites without case but history rows only by exact text, so it
        // gives different results from "s.com".
        for (const char* site : {"s.com", "S.com", "autre.org"}) {
            SCOPED_TRACE(site);
            Compare(d, site, debut, fin);
            // The test stops at the first fatal failure instead of repeating it over the later
            // trials.
            if (HasFatalFailure())
                return;
        }
    }
}

namespace {

// A random history row of one of the first `jours` days, as the test above makes them.
Ligne Rangee_Hasard(QRandomGenerator& g, int jours) {
    const char* mot = Choix(g, {"a", "b", "c", "A", "d", "[Total_position]", "[Total_evolution]"});
    const char* site = Choix(g, {"s.com", "s.com", "s.com", "S.com", "autre.org"});
    QByteArray date = Jour(static_cast<int>(g.bounded(jours)));
    if (g.bounded(20) == 0)
        date = Choix(g, {QByteArray("31/02/2026"), QByteArray("junk"), QByteArray()});
    return Ligne{date,
                 Choix(g, {"1", "7", "12", "1050", "abc", "-20"}),
                 mot,
                 site,
                 QByteArray("http://g/") + mot,
                 Choix(g, {"", "1200", "9"}),
                 Choix(g, {"", "http://s.com/a", "HTTP://S.COM/A", "http://s.com/b"}),
                 Choix(g, {"", "4", "x"})};
}

} // namespace

// The history changed between two computations by every path that changes rows: the results
// are those of a reading of the history as it now is.
TEST(UrlBoxChange, HistoriqueChangeEntreDeuxCalculs) {
    QRandomGenerator g(25);
    for (int essai = 0; essai < 60; ++essai) {
        SCOPED_TRACE(essai);
        Donnees d;
        d.mot("a", "s.com").mot("b", "S.COM").mot("c", "s.com").mot("d", "autre.org");
        const int jours = 20 + static_cast<int>(g.bounded(30));
        // Rows are added in date order, then changed twelve times by one of seven paths, each
        // followed by a full comparison for three sites.
        for (int j = 0; j < jours; ++j)
            for (int k = 0; k < 5; ++k) {
                Ligne l = Rangee_Hasard(g, jours);
                l[H_Date] = Jour(j); // in date order, as searches write them
                d.h.Ajoute(l);
            }
        for (int pas = 0; pas < 12; ++pas) {
            const int n = d.h.Nombre();
            const int i = static_cast<int>(g.bounded(n));
            const int cas = static_cast<int>(g.bounded(7));
            SCOPED_TRACE(testing::Message()
                         << "step " << pas << ", change " << cas << ", row " << i);
            switch (cas) {
            case 0: // a record of any day appended
                d.h.Ajoute(Rangee_Hasard(g, jours + 3));
                break;
            case 1:
                d.h.Remplace(Rangee_Hasard(g, jours), i);
                break;
            case 2:
                d.h.Efface_Ligne(i, Choix(g, {0, 3, 7, 9}));
                break;
            case 3: {
                const Ligne l = Rangee_Hasard(g, jours);
                const int c = Choix(g, {0, 1, 2, 3, 6});
                // One field of a random row is written into column c of row i.
                d.h.Ecrit(l[static_cast<size_t>(c)], i, c);
                break;
            }
            case 4:
                d.h.Echange(i, static_cast<int>(g.bounded(n)));
                break;
            case 5: // past the end: empty rows in between
                d.h.Ecrit("s.com", n + static_cast<int>(g.bounded(3)), H_Site);
                // The new last row is dated Jour(jours), one day after the built days.
                d.h.Ecrit(Jour(jours), d.h.Nombre() - 1, H_Date);
                break;
            default:
                d.h.Ecrit_Resume(static_cast<int>(g.bounded(50)), Resumes[g.bounded(5)],
                                 Choix(g, {"s.com", "autre.org"}));
                break;
            }
            const QDate debut = Date(static_cast<int>(g.bounded(jours + 2)) - 1);
            const QDate fin = debut.addDays(static_cast<int>(g.bounded(jours + 1)));
            for (const char* site : {"s.com", "S.com", "autre.org"}) {
                SCOPED_TRACE(site);
                Compare(d, site, debut, fin);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}
