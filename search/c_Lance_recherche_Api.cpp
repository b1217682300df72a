// A site's keywords through a search-results API: several keywords in flight on the one
// thread, each asking its pages in the order of the page route, their rows appended in the
// order a one-at-a-time run appends them.
#include "search/c_Lance_recherche.h"

#include "app/C_Config_avance.h"
#include "platform/Http.h"
#include "platform/Pompe.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/Fournisseur_Api.h"
#include "search/Requete_Google.h"
#include "search/c_Concurrence.h"
#include "store/Erreurs.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <map>
#include <optional>

namespace vantrel {
namespace {

// A 429 is asked again at most this often, waiting what Retry-After says up to this bound.
constexpr int Essais_429 = 3;
constexpr int Attente_429_Max_s = 60;

// The pages of one keyword in the order Position_Google asks them: the quick page of 10,
// the slow pages of 10 (slow mode), the deep pages of 100.
class Parcours {
public:
    struct Page {
        int num = 0;
        int debut = 0;
        bool lit_aucun = false; // Google's no-match page ends the keyword here
    };

    Parcours(int a, int maximum, bool lent)
        : a_(a), maximum_(maximum), lent_(lent), pages_((maximum + 99) / 100) {
        if (a <= 100)
            phase_ = Rapide;
        else if (lent)
            entre_lente(1);
        else
            entre_profonde(0);
    }

    std::optional<int> Code() const { return code_; }
    Page Actuelle() const {
        switch (phase_) {
        case Rapide:
            return {10, 0, true};
        case Lente:
            return {10, 10 * i_, true};
        case Profonde:
            return {100, 100 * i_, false};
        }
        return {};
    }
    // The page read: failed, Google's no-match page, the site's rank on it (0: absent).
    void Lue(bool echec, bool aucun, int rang) {
        if (echec) {
            code_ = Code_Echec;
            return;
        }
        if (Actuelle().lit_aucun && aucun) {
            code_ = a_ + 1000;
            return;
        }
        if (rang > 0) {
            code_ = rang;
            return;
        }
        switch (phase_) {
        case Rapide:
            if (lent_)
                entre_lente(1);
            else
                entre_profonde(0);
            break;
        case Lente:
            if (i_ < 9)
                entre_lente(i_ + 1);
            else
                entre_profonde(0);
            break;
        case Profonde:
            entre_profonde(i_ + 1);
            break;
        }
    }

private:
    enum Phase { Rapide, Lente, Profonde };
    void entre_lente(int i) {
        phase_ = Lente;
        i_ = i;
    }
    void entre_profonde(int i) {
        phase_ = Profonde;
        i_ = i;
        if (i_ >= pages_)
            code_ = maximum_ + 1000;
    }
    int a_, maximum_;
    bool lent_;
    int pages_;
    Phase phase_ = Rapide;
    int i_ = 0;
    std::optional<int> code_;
};

enum class Etat { A_Voir, En_Vol, Fini, Passe };

struct Mot_Api {
    QByteArray mot;
    Etat etat = Etat::A_Voir;
    std::optional<Parcours> parcours;
    // The page being asked, gathered over the provider's own pages when it gives fewer
    // entries than asked.
    int recus = 0;  // items received for this page
    int taille = 0; // items of the provider's first answer: its own page size
    bool premiere = true;
    bool aucun = false;
    QByteArray nombre; // count of the page's first answer
    std::vector<Entree_Api> entrees;
    // The next request.
    bool a_demander = false;
    qint64 pret_a = 0; // not before (Retry-After)
    int essais_429 = 0;
    int requete = 0; // under way; 0 when none
    // The row, as the page route leaves the search page object.
    int code = 0;
    QByteArray url_requete, nb_resultats, url_trouvee;
    std::vector<Entree_Api> page_trouvee;
    int debut_trouvee = 0;
};

// Seconds of a Retry-After header (a number or an HTTP date); nullopt when unreadable.
std::optional<qint64> retry_after(const Reponse_Http& r) {
    for (const QByteArray& e : r.entetes) {
        const qsizetype d = e.indexOf(':');
        if (d <= 0 || !Egal_Sans_Casse(QByteArrayView(e).first(d).trimmed(), "Retry-After"))
            continue;
        const QByteArray v = e.mid(d + 1).trimmed();
        bool ok = false;
        const qint64 s = v.toLongLong(&ok);
        if (ok)
            return std::max<qint64>(0, s);
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(v), Qt::RFC2822Date);
        if (t.isValid())
            return std::max<qint64>(0, QDateTime::currentDateTimeUtc().secsTo(t));
    }
    return std::nullopt;
}

} // namespace

void c_Lance_recherche::Traite_Api() {
    const Reglages_Source& reglages = l_.config.Source;
    const int d = profondeur_d();
    const qint64 pas = static_cast<qint64>(tempo()) * Unite_Ms;
    const int en_vol_max =
        qBound(Reglages_Source::En_Vol_Min, reglages.En_Vol, Reglages_Source::En_Vol_Max);
    const QByteArray cle = reglages.Cle;

    std::vector<Mot_Api> mots(static_cast<size_t>(Nb_Lignes));
    for (int i = 0; i < Nb_Lignes; ++i)
        mots[static_cast<size_t>(i)].mot = Mots_Site.at(i);

    Liste_Fournisseurs liste;
    const Fournisseur_Api* f = nullptr;
    // The provider is looked for once the site has a keyword to search.
    const auto fournisseur = [&]() -> bool {
        if (f)
            return true;
        try {
            liste = reglages.Dossier.isEmpty() ? Lit_Fournisseurs({})
                                               : Charge_Fournisseurs(reglages.Dossier);
        } catch (const ErreurFichier& e) {
            Refus_Api = e.texte();
            return false;
        }
        f = liste.Trouve(reglages.Fournisseur);
        if (!f) {
            Refus_Api = QStringLiteral("Unknown results API provider: %1")
                            .arg(Vers_Unicode(reglages.Fournisseur));
            for (const QString& e : liste.erreurs)
                Refus_Api += QLatin1Char('\n') + e;
            return false;
        }
        if (f->Demande_Cle() && cle.isEmpty()) {
            Refus_Api =
                reglages.Cle_Illisible
                    ? QStringLiteral("The API key for %1 cannot be opened: set it again")
                          .arg(QString::fromLatin1(f->nom))
                    : QStringLiteral("No API key set for %1").arg(QString::fromLatin1(f->nom));
            return false;
        }
        return true;
    };

    Lot_Http lot;
    std::map<int, size_t> par_requete;
    QElapsedTimer horloge;
    horloge.start();
    qint64 dernier_depart = -pas;
    int finis = 0;  // keywords of this site done
    int ecrits = 0; // of those, written
    int en_vol = 0;
    size_t suivant = 0;  // next keyword to look at
    size_t a_ecrire = 0; // next keyword whose row is due
    const bool pws = l_.config.pws;

    const auto debut_page = [&](Mot_Api& m) {
        const Parcours::Page p = m.parcours->Actuelle();
        m.recus = 0;
        m.taille = 0;
        m.premiere = true;
        m.aucun = false;
        m.nombre.clear();
        m.entrees.clear();
        m.essais_429 = 0;
        m.a_demander = true;
        m.pret_a = 0;
        // The row names the Google page this stands for, never the API address.
        m.url_requete = Adresse_Google(m.mot, Langue_Google, p.num, p.debut, pws);
    };
    const auto termine = [&](Mot_Api& m) {
        m.code = *m.parcours->Code();
        m.etat = Etat::Fini;
        m.a_demander = false;
        --en_vol;
        ++finis;
    };
    const auto page_lue = [&](Mot_Api& m, bool echec) {
        const Parcours::Page p = m.parcours->Actuelle();
        int rang = 0;
        if (!echec && !(p.lit_aucun && m.aucun)) {
            // What Analyse_Page reads of a page: its count, at most 100 entries, the rank.
            if (m.entrees.size() > static_cast<size_t>(C_Charge_Valeurs_http::Max_Entrees))
                m.entrees.resize(C_Charge_Valeurs_http::Max_Entrees);
            m.nb_resultats = m.nombre;
            rang = Rang_Api(m.entrees, Site, p.debut);
            if (rang > 0) {
                m.url_trouvee = m.entrees[static_cast<size_t>(rang - p.debut - 1)].url;
                m.page_trouvee = std::move(m.entrees);
                m.debut_trouvee = p.debut;
            }
        }
        m.parcours->Lue(echec, m.aucun, rang);
        if (m.parcours->Code())
            termine(m);
        else
            debut_page(m);
    };
    const auto lance = [&](size_t i) {
        Mot_Api& m = mots[i];
        const Parcours::Page p = m.parcours->Actuelle();
        const int num = m.premiere ? p.num : m.taille;
        Requete_Http q = Requete_Api(*f, m.mot, Langue_Google, num, p.debut + m.recus, cle);
        // The limits of a result page.
        const Client_Google& c = l_.page.Client;
        q.delai_connexion_ms = c.delai_connexion_ms;
        q.delai_lecture_ms = c.delai_lecture_ms;
        q.delai_total_ms = c.delai_total_ms;
        q.taille_max = c.taille_max;
        m.requete = lot.Lance(q);
        par_requete[m.requete] = i;
        m.a_demander = false;
        dernier_depart = horloge.elapsed();
    };
    const auto echoue = [&](Mot_Api& m, const QString& pourquoi) {
        raison_api_ =
            Masque_Cle(QString::fromLatin1(f->nom) + QStringLiteral(": ") + pourquoi, cle);
        page_lue(m, true);
    };
    const auto reponse = [&](Mot_Api& m, const Reponse_Http& r) {
        m.requete = 0;
        if (!r.ok) {
            if (r.statut == 401 || r.statut == 403) {
                Refus_Api =
                    QStringLiteral("API key refused by %1").arg(QString::fromLatin1(f->nom));
                return;
            }
            if (r.statut == 429 && m.essais_429 < Essais_429) {
                ++m.essais_429;
                const qint64 s =
                    std::min<qint64>(retry_after(r).value_or(2 * m.essais_429), Attente_429_Max_s);
                m.pret_a = horloge.elapsed() + s * Unite_Ms;
                m.a_demander = true;
                return;
            }
            echoue(m, r.erreur);
            return;
        }
        const Reponse_Api a = Lit_Reponse_Api(*f, r.corps);
        if (!a.lisible) {
            echoue(m, a.raison);
            return;
        }
        const Parcours::Page p = m.parcours->Actuelle();
        if (m.premiere) {
            m.premiere = false;
            m.nombre = a.nombre;
            m.taille = a.taille;
            // An empty array on the keyword's first page is Google's no-match page.
            m.aucun = a.taille == 0 && p.debut == 0;
        }
        m.recus += a.taille;
        m.entrees.insert(m.entrees.end(), a.entrees.begin(), a.entrees.end());
        // Fewer than asked in a full page of the provider's own size: its next pages, until
        // the page is complete or an answer comes back short or empty.
        bool ok_compte = false;
        const qint64 annonce = m.nombre.toLongLong(&ok_compte);
        const bool au_bout = ok_compte && p.debut + m.recus >= annonce;
        if (m.recus < p.num && a.taille > 0 && a.taille >= m.taille && !au_bout) {
            m.essais_429 = 0;
            m.a_demander = true;
            return;
        }
        page_lue(m, false);
    };
    // The keyword's row and competitor rows, as Traite_MotClef writes them.
    const auto ecrit = [&](Mot_Api& m) {
        Resultat = m.code;
        if (Resultat >= 1 && Resultat <= 1000)
            for (size_t k = 0; k < m.page_trouvee.size(); ++k) {
                const Entree_Api& e = m.page_trouvee[k];
                l_.concurrence.Ajoute_Concurrent(m.debut_trouvee + static_cast<int>(k) + 1, e.url,
                                                 e.titre, e.extrait, m.mot);
            }
        if (Resultat > 1000 && Resultat < d + 1000)
            Complet = false;
        else
            ++Nb_Cherches;
        l_.historique.Ajoute_Position(Resultat, m.mot, Site, m.url_requete, m.nb_resultats,
                                      m.url_trouvee);
        ++enregistres_;
        historique_attente_ = concurrence_attente_ = modifie_site_ = true;
        enregistre_bilan(Resultat);
        ++ecrits;
        m.page_trouvee.clear();
    };
    const auto ecrit_les_finis = [&] {
        while (a_ecrire < suivant &&
               (mots[a_ecrire].etat == Etat::Fini || mots[a_ecrire].etat == Etat::Passe)) {
            if (mots[a_ecrire].etat == Etat::Fini)
                ecrit(mots[a_ecrire]);
            ++a_ecrire;
        }
    };
    // A keyword that repeats one whose row is not written yet waits for it, so that it finds
    // that row as a one-at-a-time run would.
    const auto attend_double = [&](size_t i) {
        for (size_t j = a_ecrire; j < i; ++j)
            if (Egal_Sans_Casse(mots[j].mot, mots[i].mot))
                return true;
        return false;
    };

    while (a_ecrire < mots.size() && !Stop_Presse && Refus_Api.isEmpty()) {
        // Keywords taken in their order while there is room in flight.
        while (en_vol < en_vol_max && suivant < mots.size() && !attend_double(suivant)) {
            Mot_Api& m = mots[suivant];
            ++suivant;
            Valeur_Du_Jour = l_.historique.Position_Du_Jour(m.mot, Site);
            if ((Valeur_Du_Jour >= 1 && Valeur_Du_Jour <= 1000) || Valeur_Du_Jour >= d + 1000) {
                m.etat = Etat::Passe;
                continue;
            }
            if (!m.mot.isEmpty() && !fournisseur())
                break;
            // The gauge counts the keywords done, written or not yet.
            const int faits = Bilan_Run.cherches + finis - ecrits;
            l_.vue.Progression(faits, std::max(Bilan_Run.a_chercher, faits + 1), m.mot);
            ++en_vol;
            m.etat = Etat::En_Vol;
            if (m.mot.isEmpty()) {
                m.code = Code_Mot_Vide;
                m.etat = Etat::Fini;
                --en_vol;
                ++finis;
                continue;
            }
            const int derniere = l_.historique.Derniere_Position(m.mot, Site);
            const int a = derniere < 20 || l_.config.Modelent ? 10 : d;
            m.parcours.emplace(a, Profondeur, l_.config.Modelent);
            if (m.parcours->Code()) {
                termine(m);
                continue;
            }
            debut_page(m);
        }
        if (!Refus_Api.isEmpty())
            break;

        // Requests started in keyword order, the pace apart.
        const qint64 maintenant = horloge.elapsed();
        for (size_t i = a_ecrire; i < suivant; ++i) {
            Mot_Api& m = mots[i];
            if (m.etat != Etat::En_Vol || !m.a_demander || m.pret_a > maintenant)
                continue;
            if (horloge.elapsed() - dernier_depart < pas)
                break;
            lance(i);
        }

        for (auto& [id, r] : lot.Avance(lot.En_Cours() > 0 ? 2 : 0)) {
            const auto it = par_requete.find(id);
            if (it == par_requete.end())
                continue;
            const size_t i = it->second;
            par_requete.erase(it);
            reponse(mots[i], r);
            if (!Refus_Api.isEmpty())
                break;
        }
        ecrit_les_finis();
        if (lot.En_Cours() == 0)
            Pompe::Pause(1);
        else
            Pompe::Traite();
    }
    // Stop: what is under way is dropped, what finished is written. A refused key: only the
    // keywords that a one-at-a-time run would have written before it.
    lot.Annule_Tout();
    ecrit_les_finis();
    if (Refus_Api.isEmpty())
        for (size_t i = a_ecrire; i < suivant; ++i)
            if (mots[i].etat == Etat::Fini)
                ecrit(mots[i]);
    Ligne = Nb_Lignes;
}

} // namespace vantrel
