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
#include <cstdio>
#include <cstring>
#include <span>
#include <unordered_map>

namespace vantrel {

namespace {

// The texts of the small numbers a grid row holds (positions, evolutions, bests, card and
// URL numbers), each in an 8-byte slot ending with a NUL: rows view them, so that thousands
// of rows neither allocate nor count references for them. The slot's last byte holds the
// length.
constexpr int Nombre_Bas = -1100;
constexpr int Nombre_Haut = 4100;
const std::array<char, (Nombre_Haut - Nombre_Bas + 1) * 8>& Nombres_Fixes() {
    static const auto t = [] {
        std::array<char, (Nombre_Haut - Nombre_Bas + 1) * 8> a{};
        for (int v = Nombre_Bas; v <= Nombre_Haut; ++v) {
            char* t = a.data() + (v - Nombre_Bas) * 8;
            t[7] = static_cast<char>(std::snprintf(t, 7, "%d", v));
        }
        return a;
    }();
    return t;
}

QByteArray Nombre(qint64 v) {
    if (v < Nombre_Bas || v > Nombre_Haut)
        return QByteArray::number(v);
    const char* t = Nombres_Fixes().data() + (v - Nombre_Bas) * 8;
    return QByteArray::fromRawData(t, t[7]);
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

// The first five characters of a date cell: a fixed text, or a copy of their own (`propre`).
QByteArray Etiquette(QByteArrayView date, bool& propre) {
    propre = false;
    auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
    if (date.size() >= 5 && chiffre(date[0]) && chiffre(date[1]) && date[2] == '/' &&
        chiffre(date[3]) && chiffre(date[4])) {
        const int j = (date[0] - '0') * 10 + (date[1] - '0');
        const int m = (date[3] - '0') * 10 + (date[4] - '0');
        if (j < 32 && m < 13)
            return QByteArray::fromRawData(Etiquettes_Fixes() + (j * 13 + m) * 6, 5);
    }
    propre = true;
    return date.first(std::min<qsizetype>(5, date.size())).toByteArray();
}

// The texts a computation copies out of the history (each grid row's query and results):
// one block for all, each text a QByteArray over its own part of the block that shares the
// block's count, so that thousands of rows make one allocation, and a cell kept after the
// rest is freed keeps its bytes. Each text ends with a NUL, as any QByteArray's.
class Bloc_Textes {
public:
    explicit Bloc_Textes(qsizetype taille) : bloc_(taille, Qt::Uninitialized) {}
    // `t` must fit in what is left of the size given.
    QByteArray Copie(QByteArrayView t) {
        if (t.isEmpty())
            return t.toByteArray();
        QByteArray::DataPointer& b = bloc_.data_ptr();
        char* debut = b.data() + place_;
        std::memcpy(debut, t.data(), static_cast<size_t>(t.size()));
        debut[t.size()] = '\0';
        place_ += t.size() + 1;
        b.d_ptr()->ref();
        return QByteArray(QByteArray::DataPointer(b.d_ptr(), debut, t.size()));
    }
    // The room `t` takes in the block.
    static qsizetype Place(QByteArrayView t) { return t.isEmpty() ? 0 : t.size() + 1; }

private:
    QByteArray bloc_;
    qsizetype place_ = 0;
};

// What the pass over the site's rows reads besides the index: the cells of the rare rows
// the index could not decode, and the date texts when days do not tell them.
struct Lecteur {
    const Recherche& h;
    const Index_Historique& index;
    bool dates_atypiques;

    int position(const Index_Historique::Entree& e) const {
        return e.position != Index_Historique::Hors_Borne
                   ? e.position
                   : Vers_Entier(h.Cellule(e.ligne, H_Position), 0);
    }
    int visites(const Index_Historique::Entree& e) const {
        return e.visites != Index_Historique::Hors_Borne
                   ? e.visites
                   : Vers_Entier(h.Cellule(e.ligne, H_Visites), -1);
    }
    QByteArrayView date_derniere; // of the history's last row
    int32_t jour_dernier;         // its day, -1 when it is not a date

    // Whether two rows of one day hold the same date text.
    bool meme_date(int a, int b) const {
        return !dates_atypiques || Egal_Octets(h.Cellule(a, H_Date), h.Cellule(b, H_Date));
    }
    // Whether a row of that day holds the last row's date text.
    bool date_finale(int ligne, int32_t jour) const {
        if (dates_atypiques)
            return h.Cellule(ligne, H_Date) == date_derniere;
        return jour_dernier >= 0 && jour == jour_dernier;
    }
};

// Step C for one keyword, fed its eligible rows in history order. The texts it keeps are
// rows of the history, which does not change during a computation, read at the end.
struct Accumulateur {
    Points_Serie points;
    Textes_Serie textes;
    qint64 B = 1001;
    qint64 P = 0;
    qint64 N = 0;
    int Q = 0;
    int parite = -1;
    int32_t jour_H = 0;
    int32_t U = Index_Historique::Sans_Url;
    int32_t V = Index_Historique::Sans_Url;
    int32_t url_precedente = Index_Historique::Sans_Url;
    int32_t url_point = Index_Historique::Sans_Url; // the address the last text viewed
    QByteArrayView url_vue;                         // and that text
    int ligne_R = -1;                               // the last row: results and address
    int ligne_H = -1;                               // the last row's date
    int ligne_google = -1;                          // the query of the last day
    int ligne_DB = -1;                              // the date of the best
    int32_t jour_DB = 0;
    bool A = false;
    bool E = false;
    bool H_pose = false;

    // `label` is the fixed text of the day, or a text of its own (`propre`) that the series
    // keeps while its points view it.
    void ligne(const Index_Historique::Entree& e, const Lecteur& l, const QByteArray& label,
               bool propre, int reserve) {
        ligne_R = e.ligne;
        if (U != Index_Historique::Sans_Url)
            V = U;
        U = e.url;
        // Different bytes that are equal without regard to case are the same address.
        if (U != Index_Historique::Sans_Url && l.index.Classe_Url(U) != l.index.Classe_Url(V)) {
            parite = -parite;
            url_precedente = V;
        }
        if (A && !E && B == 1001)
            B = 100100;
        if (E && B == 1001)
            B = -1001001;
        const bool meme_jour = H_pose && e.jour == jour_H && l.meme_date(e.ligne, ligne_H);
        ligne_H = e.ligne;
        jour_H = e.jour;
        H_pose = true;
        const int p = l.position(e);
        if (!meme_jour) {
            ligne_google = e.ligne;
            if (points.capacity() == 0)
                points.reserve(static_cast<size_t>(reserve));
            if (propre && (textes.empty() || textes.back().constData() != label.constData()))
                textes.push_back(label);
            points.push_back({p, l.visites(e), label, Url_Point(l.index)});
        } else if (!(p > 1000 || A)) {
            // A further found row of the day replaces the day's point.
            Point_Serie& pt = points.back();
            pt.position = p;
            pt.visites = l.visites(e);
            pt.url = Url_Point(l.index);
        } else
            return;
        meilleur(p, e.ligne, e.jour);
    }

    void meilleur(int p, int ligne, int32_t jour) {
        if (E) {
            if (p > B) {
                B = p;
                ligne_DB = ligne;
                jour_DB = jour;
            }
        } else if (A) {
            if (p < B) {
                B = p;
                ligne_DB = ligne;
                jour_DB = jour;
            }
        } else if (p <= 1000 && p < B) {
            B = p;
            ligne_DB = ligne;
            jour_DB = jour;
        }
        if (p < 1001 || A) {
            P += p;
            ++N;
        }
        if (p > Q && p < 1001)
            Q = p;
    }

    // The series keeps a reference to each address text of the index it shows and its
    // points view it: millions of points neither allocate nor count references.
    QByteArrayView Url_Point(const Index_Historique& index) {
        if (U == Index_Historique::Sans_Url)
            return {};
        if (U != url_point) {
            const QByteArray& t = index.Url(U);
            url_point = U;
            url_vue = t;
            const size_t n = textes.size();
            bool garde = false;
            // A keyword's URL rarely changes, and mostly comes back to one of its last two.
            for (size_t k = n; k > 0 && k + 2 > n; --k)
                garde = garde || textes[k - 1].constData() == t.constData();
            if (!garde) {
                if (textes.empty())
                    textes.reserve(2);
                textes.push_back(t);
            }
        }
        return url_vue;
    }
};

// B. The window: sampling every tenth row finds the first day inside the interval. The index
// holds the day of each sample (QDate compares Julian days, invalid dates too).
struct Fenetre {
    int S = 0;
    std::vector<int> illisibles_echantillon;
};

Fenetre Debut_Fenetre(const Index_Historique& index, int n, qint64 jour_debut, qint64 jour_fin) {
    Fenetre f;
    if (n > 100) {
        const std::vector<int32_t>& jours = index.Echantillons();
        if (index.Echantillons_Tries()) {
            // The first sample of a day from jour_debut on: every earlier one is before the
            // interval, every later one is not before the first's day. A probe that falls on
            // a sample without keyword reads the next sample that has one.
            const auto valide = [&](size_t k) {
                while (k < jours.size() && jours[k] == Index_Historique::Sans_Mot)
                    ++k;
                return k;
            };
            size_t bas = 0, haut = jours.size();
            while (bas < haut) {
                const size_t milieu = bas + (haut - bas) / 2;
                const size_t k = valide(milieu);
                if (k < jours.size() && jours[k] < jour_debut)
                    bas = k + 1;
                else
                    haut = milieu;
            }
            const size_t k = valide(bas);
            if (k < jours.size() && jours[k] <= jour_fin)
                f.S = static_cast<int>(k) * 10 - 10;
            f.S = std::max(f.S, 0);
            return f;
        }
        for (size_t k = 0; k < jours.size(); ++k) {
            const int32_t d = jours[k];
            if (d == Index_Historique::Sans_Mot)
                continue;
            if (d == Index_Historique::Illisible) {
                f.illisibles_echantillon.push_back(static_cast<int>(k) * 10);
                continue;
            }
            if (jour_debut <= d && d <= jour_fin) {
                f.S = static_cast<int>(k) * 10 - 10;
                break;
            }
        }
    }
    f.S = std::max(f.S, 0);
    return f;
}

// The keywords of the site in table order, then the five pseudo keyword rows that the
// computation appends for itself. Each row of the history serves at most one keyword: the
// first keyword row of a name takes every row of that name, later ones get none.
struct Mots_Du_Site {
    std::vector<QByteArrayView> noms;
    std::vector<int32_t> ids;     // each name's keyword id in the index, -1 when no row has it
    std::vector<int32_t> preneur; // by keyword id: the place in `noms` of its taker, or -1
};

Mots_Du_Site Liste_Mots(const TableauAnsiString& mots, QByteArrayView site,
                        const Index_Historique& index) {
    Mots_Du_Site m;
    for (int k = 0; k < mots.Nombre(); ++k)
        if (Egal_Sans_Casse(mots.Cellule(k, 1), site))
            m.noms.push_back(mots.Cellule(k, 0));
    for (const char* nom : Resumes)
        m.noms.push_back(QByteArrayView(nom));
    m.ids.resize(m.noms.size());
    m.preneur.assign(static_cast<size_t>(index.Nombre_Mots()), -1);
    for (size_t k = 0; k < m.noms.size(); ++k) {
        const int32_t id = index.Id_Mot(m.noms[k]);
        m.ids[k] = id;
        if (id >= 0 && m.preneur[static_cast<size_t>(id)] < 0)
            m.preneur[static_cast<size_t>(id)] = static_cast<int32_t>(k);
    }
    return m;
}

// The site's rows from S on, each eligible row straight to its keyword, in history order.
// Returns the rows with a date that is not a date, those of the samples aside.
int Parcourt(const Lecteur& l, std::span<const Index_Historique::Entree> lignes, const Fenetre& f,
             qint64 jour_fin, const Mots_Du_Site& m, std::vector<Accumulateur>& accus,
             int reserve) {
    int illisibles = 0;
    auto e = std::lower_bound(
        lignes.begin(), lignes.end(), f.S,
        [](const Index_Historique::Entree& x, int ligne) { return x.ligne < ligne; });
    int ligne_label = -1;
    int32_t jour_label = Index_Historique::Illisible;
    QByteArray label;
    bool propre = false;
    for (; e != lignes.end(); ++e) {
        const int32_t jour = e->jour;
        if (jour < 0) {
            if (jour == Index_Historique::Illisible &&
                !std::binary_search(f.illisibles_echantillon.begin(),
                                    f.illisibles_echantillon.end(), e->ligne))
                ++illisibles;
            continue;
        }
        if (jour > jour_fin)
            continue;
        // Rows of a day are contiguous: a label is made once per run of rows.
        if (jour != jour_label || !l.meme_date(e->ligne, ligne_label)) {
            jour_label = jour;
            ligne_label = e->ligne;
            label = Etiquette(l.h.Cellule(e->ligne, H_Date), propre);
        }
        const int32_t k = m.preneur[static_cast<size_t>(e->mot)];
        if (k >= 0)
            accus[static_cast<size_t>(k)].ligne(*e, l, label, propre, reserve);
    }
    return illisibles;
}

// Points a keyword may get: one per day of the window.
int Reserve_Points(const Recherche& h, int S, QDate fin) {
    if (const QDate d0 = Lit_Date(h.Cellule(S, H_Date)); d0.isValid() && d0 <= fin)
        return static_cast<int>(std::clamp<qint64>(d0.daysTo(fin) + 1, 1, 4096));
    return 16;
}

// D. Evolution
qint64 Evolution(const Accumulateur& a) {
    const size_t M = a.points.size();
    const qint64 dernier = a.points[M - 1].position;
    if (dernier > 1000 && !a.A)
        return 0;
    if (M >= 2) {
        const qint64 avant = a.points[M - 2].position;
        if (!a.A && avant > 1000)
            return Evolution_Inconnue;
        return avant - dernier;
    }
    return Evolution_Inconnue;
}

// The key of Liste_Url: the address case-folded. Plain ASCII folds byte by byte.
QByteArray Cle_Url(const QByteArray& url) {
    QByteArray cle(url.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            return Vers_Unicode(url).toCaseFolded().toUtf8();
        cle[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    return cle;
}

// E. for the grid: the row of one keyword, and its address's number in Liste_Url.
struct Numeros_Url {
    std::unordered_map<QByteArray, int> par_cle;
    std::vector<int> par_id; // by address id, -1 until its number is known
};

Ligne_Stat Ligne_Mot(const Accumulateur& a, const Serie_Mot& s, const Lecteur& l,
                     Numeros_Url& numeros, QByteArrayList& urls, Bloc_Textes& textes) {
    Ligne_Stat ligne;
    ligne[Stat_Mot] = s.nom;
    ligne[Stat_Position] = Nombre(s.courant);
    ligne[Stat_Evolution] = Nombre(s.evolution);
    ligne[Stat_Meilleur] = Nombre(a.B);
    ligne[Stat_Numero] = Nombre(s.carte);
    ligne[Stat_Url_Google] = textes.Copie(l.h.Cellule(a.ligne_google, H_Requete));
    ligne[Stat_Resultats] = textes.Copie(l.h.Cellule(a.ligne_R, H_Nb_Resultats));
    if (a.U != Index_Historique::Sans_Url) {
        const QByteArray& url = l.index.Url(a.U);
        ligne[Stat_Url] = url;
        int& numero = numeros.par_id[static_cast<size_t>(a.U)];
        if (numero < 0) {
            auto [pos, nouveau] = numeros.par_cle.try_emplace(Cle_Url(url), urls.size());
            if (nouveau)
                urls.append(url);
            numero = pos->second;
        }
        ligne[Stat_Num_Url] = Nombre(numero);
    }
    // A best never reached has no date and is never a record.
    ligne[Stat_Record] = Nombre(a.ligne_DB >= 0 && l.date_finale(a.ligne_DB, a.jour_DB));
    ligne[Stat_Url_Precedente] = l.index.Url(a.url_precedente);
    ligne[Stat_Parite_Url] = Nombre(a.parite);
    return ligne;
}

// E. The card of a keyword with points, and its grid or aggregate row.
void Resultat_Mot(Accumulateur& a, const QByteArray& nom, int carte, const Lecteur& l,
                  Numeros_Url& numeros, Bloc_Textes& textes, Resultat_Stats& r) {
    Serie_Mot s;
    const qint64 evolution = Evolution(a);
    const qint64 dernier = a.points.back().position;
    s.nom = nom;
    s.indice_resume = Indice_Resume(nom);
    s.carte = carte;
    s.courant = static_cast<int>(dernier);
    s.meilleur = static_cast<int>(a.B);
    s.moyenne = a.N == 0 ? 0 : a.P / a.N;
    s.pire = a.Q == 0 ? 1000 : a.Q;
    s.tendance = evolution < 0 ? -1 : (evolution > 0 ? 1 : 0);
    s.evolution = evolution;
    s.parite = a.parite;
    if (!a.A) {
        r.Tableau_Stats.push_back(Ligne_Mot(a, s, l, numeros, r.Liste_Url, textes));
    } else {
        // J.1: the aggregates count for the card indexes but the grid never shows them.
        r.Tableau_Agregats[static_cast<size_t>(s.indice_resume)] = {
            s.nom, Nombre(dernier), Nombre(evolution), Nombre(a.B), Nombre(carte)};
    }
    s.points = std::move(a.points);
    s.textes = std::move(a.textes);
    r.Series.push_back(std::move(s));
}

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
    const Index_Historique& index = historique.Index();
    const QByteArrayView date_derniere = historique.Cellule(n - 1, H_Date);
    const QDate derniere = Lit_Date(date_derniere);
    const Lecteur l{historique, index, index.Dates_Atypiques(), date_derniere,
                    derniere.isValid() ? static_cast<int32_t>(derniere.toJulianDay()) : -1};
    const Fenetre f = Debut_Fenetre(index, n, debut.toJulianDay(), fin.toJulianDay());
    const Mots_Du_Site m = Liste_Mots(mots, site, index);
    std::vector<Accumulateur> accus(m.noms.size());
    const int reserve = Reserve_Points(historique, f.S, fin);
    // Long intervals give each keyword hundreds of points: an allocation each costs little
    // there, and blocks of tens of megabytes would go back to the system at each computation.
    const size_t prevu = accus.size() * (static_cast<size_t>(reserve) * sizeof(Point_Serie) +
                                         2 * sizeof(QByteArray));
    const auto points =
        prevu <= Reserve_Series::Bloc_Maximum ? std::make_shared<Reserve_Series>(prevu) : nullptr;
    for (size_t k = 0; k < m.noms.size(); ++k) {
        accus[k].points = Points_Serie(Allocateur_Serie<Point_Serie>(points));
        accus[k].textes = Textes_Serie(Allocateur_Serie<QByteArray>(points));
        const int q = Indice_Resume(m.noms[k]);
        accus[k].A = q >= 0;
        accus[k].E = q >= 0 && Resume_Evolution(q);
    }
    r.Dates_Illisibles = static_cast<int>(f.illisibles_echantillon.size()) +
                         Parcourt(l, index.Lignes(site), f, fin.toJulianDay(), m, accus, reserve);
    // Cards changed later allocate for themselves.
    if (points)
        points->Ferme();

    Numeros_Url numeros;
    numeros.par_id.assign(index.Nombre_Urls(), -1);
    qsizetype taille = 0;
    for (const Accumulateur& a : accus)
        if (!a.points.empty() && !a.A)
            taille += Bloc_Textes::Place(historique.Cellule(a.ligne_google, H_Requete)) +
                      Bloc_Textes::Place(historique.Cellule(a.ligne_R, H_Nb_Resultats));
    Bloc_Textes textes(taille);
    r.Series.reserve(accus.size());
    r.Tableau_Stats.reserve(accus.size());
    int cartes = 0;
    for (size_t k = 0; k < accus.size(); ++k) {
        // No point in the window: no row, no card, no index. A keyword with points has rows,
        // so its name is the index's.
        if (accus[k].points.empty())
            continue;
        // Cards (keywords and aggregates alike) give the graph indexes.
        Resultat_Mot(accus[k], index.Mot(m.ids[k]), cartes++, l, numeros, textes, r);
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
            bool propre = false;
            p.label = Etiquette(QByteArray::number(10 + static_cast<int>(i)) + "/01", propre);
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
