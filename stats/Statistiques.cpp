#include "stats/Statistiques.h"
#include "stats/Egal_Octets.h"

#include "store/Garde.h"
#include "store/Index_Historique.h"
#include "store/Recherche.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <unordered_map>

namespace vantrel {

namespace {

struct Hache_Vue {
    std::size_t operator()(QByteArrayView v) const { return qHash(v); }
};

QByteArray Nombre(qint64 v) {
    return QByteArray::number(v);
}

// "dd/mm", then a NUL, for every day 00..31 and month 00..12: the labels of the points
// view it, so that millions of points neither allocate nor count references.
const char* Etiquettes_Fixes() {
    static const std::array<char, 32 * 13 * 6> t = [] {
        std::array<char, 32 * 13 * 6> a{};
        for (int j = 0; j < 32; ++j)
            for (int m = 0; m < 13; ++m) {
                char* e = a.data() + (j * 13 + m) * 6;
                e[0] = static_cast<char>('0' + j / 10);
                e[1] = static_cast<char>('0' + j % 10);
                e[2] = '/';
                e[3] = static_cast<char>('0' + m / 10);
                e[4] = static_cast<char>('0' + m % 10);
            }
        return a;
    }();
    return t.data();
}

// The first five characters of a date cell.
QByteArray Etiquette(QByteArrayView date) {
    auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
    if (date.size() >= 5 && chiffre(date[0]) && chiffre(date[1]) && date[2] == '/' &&
        chiffre(date[3]) && chiffre(date[4])) {
        const int j = (date[0] - '0') * 10 + (date[1] - '0');
        const int m = (date[3] - '0') * 10 + (date[4] - '0');
        if (j < 32 && m < 13)
            return QByteArray::fromRawData(Etiquettes_Fixes() + (j * 13 + m) * 6, 5);
    }
    return date.first(std::min<qsizetype>(5, date.size())).toByteArray();
}

// A position or visits cell: most are a few plain digits.
inline int Entier(QByteArrayView t, int defaut) {
    const qsizetype n = t.size();
    if (n == 0 || n > 9)
        return Vers_Entier(t, defaut);
    int v = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned c = static_cast<unsigned char>(t[i]) - '0';
        if (c > 9)
            return Vers_Entier(t, defaut);
        v = v * 10 + static_cast<int>(c);
    }
    return v;
}

// Step C for one keyword, fed its eligible rows in history order. Views point into the
// history, which does not change during a computation.
struct Accumulateur {
    // What each row reads and writes comes first, in as few cache lines as can be: a row
    // goes to one of the site's keywords in turn, and a site may have thousands of them.
    std::vector<Point_Serie> points;
    std::vector<QByteArray> textes;
    qint64 B = 1001;
    qint64 P = 0;
    qint64 N = 0;
    int Q = 0;
    int parite = -1;
    int32_t jour_H = 0;
    bool A = false;
    bool E = false;
    bool H_pose = false;
    QByteArrayView R = "0";
    QByteArrayView U;
    QByteArrayView V;
    QByteArrayView H;
    QByteArrayView DB;
    QByteArrayView url_google;
    QByteArrayView url_precedente;
    Serie_Mot s; // filled at the end

    void ligne(const TableauAnsiString::Cellules_Rangee& c, int32_t jour, QByteArrayView date,
               const QByteArray& label, int reserve) {
        R = c[H_Nb_Resultats];
        if (!U.isEmpty())
            V = U;
        U = c[H_Url_Trouvee];
        if (!U.isEmpty() && !Egal_Octets(U, V) && !Egal_Sans_Casse(V, U)) {
            parite = -parite;
            url_precedente = V;
        }
        if (A && !E && B == 1001)
            B = 100100;
        if (E && B == 1001)
            B = -1001001;
        // The same text is the same day: the days, read once by the index, spare most texts.
        const bool meme_jour = H_pose && jour == jour_H && Egal_Octets(date, H);
        H = date;
        jour_H = jour;
        H_pose = true;
        const int p = Entier(c[H_Position], 0);
        if (!meme_jour) {
            url_google = c[H_Requete];
            if (points.capacity() == 0)
                points.reserve(static_cast<size_t>(reserve));
            points.push_back({p, Entier(c[H_Visites], -1), label, Url_Point()});
        } else if (!(p > 1000 || A)) {
            // A further found row of the day replaces the day's point.
            Point_Serie& pt = points.back();
            pt.position = p;
            pt.visites = Entier(c[H_Visites], -1);
            pt.url = Url_Point();
        } else
            return;
        if (E) {
            if (p > B) {
                B = p;
                DB = date;
            }
        } else if (A) {
            if (p < B) {
                B = p;
                DB = date;
            }
        } else if (p <= 1000 && p < B) {
            B = p;
            DB = date;
        }
        if (p < 1001 || A) {
            P += p;
            ++N;
        }
        if (p > Q && p < 1001)
            Q = p;
    }

    // A keyword's URL rarely changes, and mostly comes back to one of its last two after a
    // day not found or on another page: the series keeps one copy of each and its points
    // view it.
    QByteArray Url_Point() {
        if (!points.empty() && Egal_Octets(points.back().url, U))
            return points.back().url;
        if (U.isEmpty())
            return {};
        const size_t n = textes.size();
        for (size_t k = n; k > 0 && k + 2 > n; --k)
            if (Egal_Octets(textes[k - 1], U))
                return QByteArray::fromRawData(textes[k - 1].constData(), U.size());
        textes.push_back(U.toByteArray());
        return QByteArray::fromRawData(textes.back().constData(), U.size());
    }
};

} // namespace

int Indice_Resume(QByteArrayView mot) {
    if (mot.size() < 2 || mot.front() != '[')
        return -1;
    for (int q = 0; q < 5; ++q)
        if (Egal_Sans_Casse(mot, Resumes[q]))
            return q;
    return -1;
}

const Serie_Mot* Resultat_Stats::Carte(int indice) const {
    for (const Serie_Mot& s : Series)
        if (s.carte == indice)
            return &s;
    return nullptr;
}

Resultat_Stats UrlBoxChange(const Recherche& historique, const TableauAnsiString& mots,
                            QByteArrayView site, QDate debut, QDate fin) {
    if (Egal_Sans_Casse(site, "Exemple"))
        return Exemple();

    Resultat_Stats r;
    const int n = historique.Nombre();
    if (mots.Nombre() == 0 || n == 0) {
        r.Interrompu = true;
        return r;
    }

    // B. The window: sampling every tenth row finds the first day inside the interval. The
    // index holds the day of each sample (QDate compares Julian days, invalid dates too).
    const Index_Historique& index = historique.Index();
    const qint64 jour_debut = debut.toJulianDay();
    const qint64 jour_fin = fin.toJulianDay();
    std::vector<int> illisibles_echantillon;
    int S = 0;
    if (n > 100) {
        const std::vector<int32_t>& jours = index.Echantillons();
        for (size_t k = 0; k < jours.size(); ++k) {
            const int32_t d = jours[k];
            if (d == Index_Historique::Sans_Mot)
                continue;
            if (d == Index_Historique::Illisible) {
                illisibles_echantillon.push_back(static_cast<int>(k) * 10);
                continue;
            }
            if (jour_debut <= d && d <= jour_fin) {
                S = static_cast<int>(k) * 10 - 10;
                break;
            }
        }
    }
    S = std::max(S, 0);
    r.Dates_Illisibles = static_cast<int>(illisibles_echantillon.size());

    // The keywords of the site in table order, then the five pseudo keyword rows that the
    // computation appends for itself. Each row of the history serves at most one keyword:
    // the first keyword row of a name takes every row of that name, later ones get none.
    std::vector<QByteArrayView> liste_mots;
    for (int k = 0; k < mots.Nombre(); ++k)
        if (Egal_Sans_Casse(mots.Cellule(k, 1), site))
            liste_mots.push_back(mots.Cellule(k, 0));
    for (const char* nom : Resumes)
        liste_mots.push_back(QByteArrayView(nom));
    std::vector<Accumulateur> accus(liste_mots.size());
    std::unordered_map<QByteArrayView, int, Hache_Vue> preneur;
    preneur.reserve(liste_mots.size() * 2);
    for (size_t k = 0; k < liste_mots.size(); ++k) {
        preneur.try_emplace(liste_mots[k], static_cast<int>(k));
        const int q = Indice_Resume(liste_mots[k]);
        accus[k].A = q >= 0;
        accus[k].E = q >= 0 && Resume_Evolution(q);
    }

    // Points a keyword may get: one per day of the window.
    int reserve = 16;
    if (const QDate d0 = Lit_Date(historique.Cellule(S, H_Date)); d0.isValid() && d0 <= fin)
        reserve = static_cast<int>(std::clamp<qint64>(d0.daysTo(fin) + 1, 1, 4096));
    // The taker of the name at each place of the list.
    std::vector<int> preneur_de(liste_mots.size());
    for (size_t k = 0; k < liste_mots.size(); ++k)
        preneur_de[k] = preneur.find(liste_mots[k])->second;

    // The site's rows from S on, each eligible row straight to its keyword, in history order.
    {
        const std::span<const Index_Historique::Entree> lignes = index.Lignes(site);
        auto e = std::lower_bound(
            lignes.begin(), lignes.end(), S,
            [](const Index_Historique::Entree& x, int ligne) { return x.ligne < ligne; });
        QByteArrayView date_lue;
        bool date_connue = false;
        QByteArray label;
        // A search run stores a site's keywords in table order: try the next one first.
        size_t devine = liste_mots.size();
        for (; e != lignes.end(); ++e) {
            const int32_t jour = e->jour;
            if (jour < 0) {
                if (jour == Index_Historique::Illisible &&
                    !std::binary_search(illisibles_echantillon.begin(),
                                        illisibles_echantillon.end(), e->ligne))
                    ++r.Dates_Illisibles;
                continue;
            }
            if (jour > jour_fin)
                continue;
            const TableauAnsiString::Cellules_Rangee c = historique.Cellules(e->ligne);
            const QByteArrayView date = c[H_Date];
            if (!date_connue || !Egal_Octets(date, date_lue)) {
                // Rows of a day are contiguous: a label is made once per run of rows.
                date_lue = date;
                date_connue = true;
                label = Etiquette(date);
            }
            const QByteArrayView mot = c[H_MotClef];
            int k;
            if (devine + 1 < liste_mots.size() && Egal_Octets(liste_mots[devine + 1], mot)) {
                ++devine;
                k = preneur_de[devine];
            } else {
                const auto it = preneur.find(mot);
                if (it == preneur.end())
                    continue;
                k = it->second;
                devine = static_cast<size_t>(k);
            }
            accus[static_cast<size_t>(k)].ligne(c, jour, date, label, reserve);
        }
    }

    const QByteArrayView date_derniere = historique.Cellule(n - 1, H_Date);
    std::unordered_map<QByteArray, int> index_url; // keyed by case-folded URL
    int cartes = 0;
    for (size_t k = 0; k < accus.size(); ++k) {
        Accumulateur& a = accus[k];
        const int M = static_cast<int>(a.points.size());
        if (M == 0)
            continue; // no point in the window: no row, no card, no index
        a.s.points = std::move(a.points);
        a.s.textes = std::move(a.textes);
        const int q = Indice_Resume(liste_mots[k]);
        // Cards (keywords and aggregates alike) give the graph indexes.
        const int carte = cartes++;
        Serie_Mot& s = a.s;
        s.nom = liste_mots[k].toByteArray();
        s.indice_resume = q;

        // D. Evolution
        const qint64 dernier = s.points[static_cast<size_t>(M - 1)].position;
        qint64 evolution;
        if (dernier > 1000 && !a.A)
            evolution = 0;
        else if (M >= 2) {
            const qint64 avant = s.points[static_cast<size_t>(M - 2)].position;
            evolution = avant - dernier;
            if (!a.A && avant > 1000)
                evolution = Evolution_Inconnue;
        } else
            evolution = Evolution_Inconnue;

        // E. Results
        s.carte = carte;
        s.courant = static_cast<int>(dernier);
        s.meilleur = static_cast<int>(a.B);
        s.moyenne = a.N == 0 ? 0 : a.P / a.N;
        s.pire = a.Q == 0 ? 1000 : a.Q;
        s.tendance = evolution < 0 ? -1 : (evolution > 0 ? 1 : 0);
        s.evolution = evolution;
        s.parite = a.parite;

        if (!a.A) {
            Ligne_Stat l;
            l[Stat_Mot] = s.nom;
            l[Stat_Position] = Nombre(dernier);
            l[Stat_Evolution] = Nombre(evolution);
            l[Stat_Meilleur] = Nombre(a.B);
            l[Stat_Numero] = Nombre(carte);
            l[Stat_Url_Google] = a.url_google.toByteArray();
            l[Stat_Resultats] = a.R.toByteArray();
            l[Stat_Url] = a.U.toByteArray();
            if (!a.U.isEmpty()) {
                QByteArray cle = Vers_Unicode(a.U).toCaseFolded().toUtf8();
                auto [pos, nouveau] = index_url.try_emplace(std::move(cle), r.Liste_Url.size());
                if (nouveau)
                    r.Liste_Url.append(l[Stat_Url]);
                l[Stat_Num_Url] = Nombre(pos->second);
            }
            // A best never reached has no date and is never a record.
            l[Stat_Record] = !a.DB.isEmpty() && a.DB == date_derniere ? "1" : "0";
            l[Stat_Url_Precedente] = a.url_precedente.toByteArray();
            l[Stat_Parite_Url] = Nombre(a.parite);
            r.Tableau_Stats.push_back(std::move(l));
        } else {
            // J.1: the aggregates count for the card indexes but the grid never shows them.
            r.Tableau_Agregats[static_cast<size_t>(q)] = {s.nom, Nombre(dernier), Nombre(evolution),
                                                          Nombre(a.B), Nombre(carte)};
        }
        r.Series.push_back(std::move(s));
    }
    r.Nombre_Lignes = static_cast<int>(r.Tableau_Stats.size());
    return r;
}

Resultat_Stats Exemple() {
    struct Demo {
        const char* mot;
        std::vector<int> points;
        int evolution, meilleur, moyenne, pire, tendance;
    };
    const Demo demos[3] = {
        {"Up keyword", {24, 24, 12, 4}, 8, 4, 16, 24, 1},
        {"Equal Keyword", {10, 12, 13, 15, 15}, 0, 10, 13, 15, 0},
        {"Down Keyword", {112, 88, 57, 72}, -15, 57, 82, 112, -1},
    };
    Resultat_Stats r;
    for (int k = 0; k < 3; ++k) {
        const Demo& d = demos[k];
        Serie_Mot s;
        s.carte = k;
        s.nom = d.mot;
        for (size_t i = 0; i < d.points.size(); ++i) {
            Point_Serie p;
            p.position = d.points[i];
            p.visites = static_cast<int>(i) + 1;
            p.label = QByteArray::number(10 + static_cast<int>(i)).rightJustified(2, '0') + "/01";
            s.points.push_back(std::move(p));
        }
        s.courant = d.points.back();
        s.evolution = d.evolution;
        s.meilleur = d.meilleur;
        s.moyenne = d.moyenne;
        s.pire = d.pire;
        s.tendance = d.tendance;
        s.parite = 1;
        Ligne_Stat l;
        l[Stat_Mot] = s.nom;
        l[Stat_Position] = Nombre(s.courant);
        l[Stat_Evolution] = Nombre(s.evolution);
        l[Stat_Meilleur] = Nombre(s.meilleur);
        l[Stat_Numero] = Nombre(k);
        l[Stat_Parite_Url] = "1";
        r.Tableau_Stats.push_back(std::move(l));
        r.Series.push_back(std::move(s));
    }
    r.Nombre_Lignes = 3;
    return r;
}

Agregats_Jour Calcule_Agregats(const std::vector<Ligne_Stat>& grille) {
    Agregats_Jour a;
    qint64 count = 0, total_pos = 0, total_evo = 0, pondere = 0;
    for (const Ligne_Stat& l : grille) {
        if (Indice_Resume(l[Stat_Mot]) >= 0)
            continue;
        ++count;
        qint64 c = Vers_Entier(l[Stat_Position], 0);
        if (c == 0 || c > 1000)
            c = 1000;
        total_pos += c;
        const qint64 e = Vers_Entier(l[Stat_Evolution], 0);
        if (e == Evolution_Inconnue)
            continue;
        total_evo += e;
        if (c + e != 0)
            pondere += e * 1000 / (c + e);
    }
    if (count == 0)
        return a;
    a.ecrit = true;
    a.valeurs = {static_cast<int>(total_pos), static_cast<int>(total_pos / count),
                 static_cast<int>(total_evo), static_cast<int>(total_evo / count),
                 static_cast<int>(pondere / count)};
    return a;
}

Agregats_Jour Button2Click(const std::vector<Ligne_Stat>& grille, Recherche& historique,
                           QByteArrayView site) {
    const Agregats_Jour a = Calcule_Agregats(grille);
    if (!a.ecrit)
        return a;
    Ecrit_Agregats(historique, a.valeurs, site);
    return a;
}

void Ecrit_Agregats(Recherche& historique, const std::array<int, 5>& valeurs, QByteArrayView site,
                    const Ecriture_Resume& ecrit) {
    const Garde sans_sauvegarde(historique.Sauve_Auto, false);
    for (int q = 0; q < 5; ++q) {
        const int v = valeurs[static_cast<size_t>(q)];
        if (ecrit)
            ecrit(v, Resumes[q]);
        else
            historique.Ecrit_Resume(v, Resumes[q], site);
    }
}

std::vector<Point_Moyenne> Moyenne_Glissante(const std::vector<int>& valeurs, int fenetre,
                                             Nature_Serie nature) {
    std::vector<Point_Moyenne> out(valeurs.size());
    if (fenetre < 1)
        return out;
    auto terme = [nature](int x) -> float {
        if (nature == Nature_Serie::Positions)
            return x > 999 ? 1000.0f : static_cast<float>(x);
        return x == -1 ? 0.0f : static_cast<float>(x);
    };
    for (size_t j = 0; j < valeurs.size(); ++j) {
        const size_t L = std::min(j + 1, static_cast<size_t>(fenetre));
        float somme = 0;
        for (size_t k = j + 1 - L; k <= j; ++k)
            somme += terme(valeurs[k]);
        out[j].valeur = somme / static_cast<float>(L);
        out[j].plein = L == static_cast<size_t>(fenetre);
    }
    return out;
}

QString Format_Pour_Mille(qint64 valeur) {
    const qint64 a = valeur < 0 ? -valeur : valeur;
    QString t = valeur < 0 ? QStringLiteral("-") : QString();
    t +=
        QString::number(a / 10) + QLatin1Char('.') + QString::number(a % 10) + QStringLiteral(" %");
    return t;
}

QDate Debut_Periode(int id_periode, QDate aujourdhui) {
    switch (id_periode) {
    case 1:
        return aujourdhui.addDays(-6);
    case 2:
        return aujourdhui.addMonths(-1);
    case 3:
        return aujourdhui.addMonths(-3);
    case 4:
        return aujourdhui.addYears(-1);
    case 5:
        return aujourdhui.addYears(-3);
    default:
        return aujourdhui;
    }
}

} // namespace vantrel
