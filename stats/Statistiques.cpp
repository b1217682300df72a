#include "Statistiques.h"

#include "Recherche.h"
#include "TableauAnsiString.h"
#include "Texte.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace vantrel {

namespace {

struct Hache_Vue {
    std::size_t operator()(QByteArrayView v) const {
        std::size_t h = 1469598103934665603ull;
        for (const char c : v) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h;
    }
};

// Rows of one keyword in the window, in history order; taken once by the first keyword
// row that asks for them (the un-marking rule).
struct Groupe {
    std::vector<int> lignes;
    bool pris = false;
};

// Dates of the history read once per distinct text: rows of a day are contiguous.
class Lecteur_Dates {
public:
    QDate lit(QByteArrayView texte) {
        if (!dernier_.has_value() || texte != *dernier_) {
            dernier_ = texte;
            date_ = Lit_Date(texte);
        }
        return date_;
    }

private:
    std::optional<QByteArrayView> dernier_;
    QDate date_;
};

// A row taken out of use by the deletion convention (date and keyword emptied) is not a
// row with a bad date.
bool Ligne_Effacee(const TableauAnsiString& h, int i) {
    return h.Cellule(i, H_Date).isEmpty() && h.Cellule(i, H_MotClef).isEmpty();
}

QByteArray Nombre(qint64 v) {
    return QByteArray::number(v);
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

Resultat_Stats UrlBoxChange(const TableauAnsiString& historique, const TableauAnsiString& mots,
                            QByteArrayView site, QDate debut, QDate fin) {
    if (Egal_Sans_Casse(site, "Exemple"))
        return Exemple();

    Resultat_Stats r;
    const int n = historique.Nombre();
    if (mots.Nombre() == 0 || n == 0) {
        r.Interrompu = true;
        return r;
    }

    // B. The window: sampling every tenth row finds the first day inside the interval.
    std::vector<int> illisibles_echantillon;
    int S = 0;
    if (n > 100) {
        for (int p = 0; p < n; p += 10) {
            if (historique.Cellule(p, H_MotClef).isEmpty())
                continue;
            const QDate d = Lit_Date(historique.Cellule(p, H_Date));
            if (!d.isValid()) {
                illisibles_echantillon.push_back(p);
                continue;
            }
            if (debut <= d && d <= fin) {
                S = p - 10;
                break;
            }
        }
    }
    S = std::max(S, 0);
    r.Dates_Illisibles = static_cast<int>(illisibles_echantillon.size());

    // Eligible rows grouped by their exact keyword cell; the site test is made once per row.
    std::unordered_map<QByteArrayView, Groupe, Hache_Vue> groupes;
    {
        Lecteur_Dates dates;
        Groupe* dernier = nullptr;
        QByteArrayView dernier_mot;
        for (int j = S; j < n; ++j) {
            if (historique.Cellule(j, H_Site) != site)
                continue;
            const QDate d = dates.lit(historique.Cellule(j, H_Date));
            if (!d.isValid()) {
                if (!Ligne_Effacee(historique, j) &&
                    !std::binary_search(illisibles_echantillon.begin(),
                                        illisibles_echantillon.end(), j))
                    ++r.Dates_Illisibles;
                continue;
            }
            if (d > fin)
                continue;
            const QByteArrayView mot = historique.Cellule(j, H_MotClef);
            if (dernier == nullptr || mot != dernier_mot) {
                dernier = &groupes[mot];
                dernier_mot = mot;
            }
            dernier->lignes.push_back(j);
        }
    }

    // The keywords of the site in table order, then the five pseudo keyword rows that the
    // computation appends for itself.
    std::vector<QByteArrayView> liste_mots;
    for (int k = 0; k < mots.Nombre(); ++k)
        if (Egal_Sans_Casse(mots.Cellule(k, 1), site))
            liste_mots.push_back(mots.Cellule(k, 0));
    for (const char* nom : Resumes)
        liste_mots.push_back(QByteArrayView(nom));

    const QByteArrayView date_derniere = historique.Cellule(n - 1, H_Date);
    std::unordered_map<QByteArray, int> index_url; // keyed by case-folded URL
    std::vector<Ligne_Stat> lignes;
    std::vector<bool> est_resume_ligne;
    // Labels repeat from keyword to keyword: one copy per distinct day.
    std::unordered_map<QByteArrayView, QByteArray, Hache_Vue> labels;

    for (const QByteArrayView w : liste_mots) {
        // C.1
        const int q = Indice_Resume(w);
        const bool A = q >= 0;
        const bool E = A && Resume_Evolution(q);
        const int r_ligne = r.Nombre_Lignes;
        QByteArray parite = "-1";
        QByteArray url_precedente;

        const auto it = groupes.find(w);
        if (it == groupes.end() || it->second.pris || it->second.lignes.empty())
            continue; // no point in the window: no row, no card, no index
        it->second.pris = true;
        const std::vector<int>& rangs = it->second.lignes;

        Serie_Mot s;
        s.nom = w.toByteArray();
        s.indice_resume = q;
        s.points.reserve(std::min<size_t>(rangs.size(), 4096));
        qint64 B = 1001;
        qint64 P = 0;
        qint64 N = 0;
        int Q = 0;
        QByteArrayView R = "0";
        QByteArrayView U;
        QByteArrayView V;
        QByteArrayView H;
        bool H_pose = false;
        QByteArrayView DB;
        QByteArrayView url_google;

        // C.2
        for (const int i : rangs) {
            R = historique.Cellule(i, H_Nb_Resultats);
            if (!U.isEmpty())
                V = U;
            U = historique.Cellule(i, H_Url_Trouvee);
            if (!U.isEmpty() && !Egal_Sans_Casse(V, U)) {
                parite = Nombre(-static_cast<qint64>(Vers_Entier(parite, -1)));
                url_precedente = V.toByteArray();
            }
            if (A && !E && B == 1001)
                B = 100100;
            if (E && B == 1001)
                B = -1001001;
            const QByteArrayView date = historique.Cellule(i, H_Date);
            const bool meme_jour = H_pose && date == H;
            if (!meme_jour) {
                s.points.emplace_back();
                url_google = historique.Cellule(i, H_Requete);
            }
            const int p = Vers_Entier(historique.Cellule(i, H_Position), 0);
            if (!meme_jour || !(p > 1000 || A)) {
                Point_Serie& pt = s.points.back();
                pt.position = p;
                pt.visites = Vers_Entier(historique.Cellule(i, H_Visites), -1);
                // A keyword's URL rarely changes: share the previous point's copy.
                const QByteArrayView label = date.first(std::min<qsizetype>(5, date.size()));
                auto lab = labels.find(label);
                if (lab == labels.end())
                    lab = labels.emplace(label, label.toByteArray()).first;
                pt.label = lab->second;
                if (s.points.size() >= 2 && s.points[s.points.size() - 2].url == U)
                    pt.url = s.points[s.points.size() - 2].url;
                else
                    pt.url = U.toByteArray();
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
            H = date;
            H_pose = true;
        }

        // D. Evolution
        const int M = static_cast<int>(s.points.size());
        const qint64 dernier = s.points[M - 1].position;
        qint64 evolution;
        if (dernier > 1000 && !A)
            evolution = 0;
        else if (M >= 2) {
            const qint64 avant = s.points[M - 2].position;
            evolution = avant - dernier;
            if (!A && avant > 1000)
                evolution = Evolution_Inconnue;
        } else
            evolution = Evolution_Inconnue;

        // E. Results
        s.carte = r_ligne;
        s.courant = static_cast<int>(dernier);
        s.meilleur = static_cast<int>(B);
        s.moyenne = N == 0 ? 0 : P / N;
        s.pire = Q == 0 ? 1000 : Q;
        s.tendance = evolution < 0 ? -1 : (evolution > 0 ? 1 : 0);
        s.evolution = evolution;
        s.parite = Vers_Entier(parite, -1);

        Ligne_Stat l;
        if (!A) {
            l[Stat_Mot] = s.nom;
            l[Stat_Position] = Nombre(dernier);
            l[Stat_Evolution] = Nombre(evolution);
            l[Stat_Meilleur] = Nombre(B);
            l[Stat_Numero] = Nombre(r_ligne);
            l[Stat_Url_Google] = url_google.toByteArray();
            l[Stat_Resultats] = R.toByteArray();
            l[Stat_Url] = U.toByteArray();
            if (!U.isEmpty()) {
                QByteArray cle = Vers_Unicode(U).toCaseFolded().toUtf8();
                auto [pos, nouveau] = index_url.try_emplace(std::move(cle), r.Liste_Url.size());
                if (nouveau)
                    r.Liste_Url.append(l[Stat_Url]);
                l[Stat_Num_Url] = Nombre(pos->second);
            }
            // A best never reached has no date and is never a record.
            l[Stat_Record] = !DB.isEmpty() && DB == date_derniere ? "1" : "0";
        } else {
            r.Tableau_Agregats[static_cast<size_t>(q)] = {s.nom, Nombre(dernier), Nombre(evolution),
                                                          Nombre(B), Nombre(r_ligne)};
        }
        l[Stat_Url_Precedente] = url_precedente;
        l[Stat_Parite_Url] = parite;
        lignes.push_back(std::move(l));
        est_resume_ligne.push_back(A);
        r.Series.push_back(std::move(s));
        ++r.Nombre_Lignes;
    }

    // J.1 The grid shows the ordinary keywords only: leave out exactly the pseudo keyword
    // rows that were counted.
    r.Tableau_Stats.reserve(lignes.size());
    for (size_t i = 0; i < lignes.size(); ++i)
        if (!est_resume_ligne[i])
            r.Tableau_Stats.push_back(std::move(lignes[i]));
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
    historique.Sauve_Auto = false;
    for (int q = 0; q < 5; ++q) {
        if (q == 4)
            historique.Sauve_Auto = true;
        historique.Ecrit_Resume(a.valeurs[static_cast<size_t>(q)], Resumes[q], site);
    }
    return a;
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
