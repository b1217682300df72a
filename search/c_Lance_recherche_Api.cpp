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

// One site's keywords through the API: the keywords in flight, the requests under way and
// the next row due, so that the rows come out in the order of a one-at-a-time run.
class c_Lance_recherche::Passe_Api {
public:
    explicit Passe_Api(c_Lance_recherche& r);
    void Execute();

private:
    // The provider is looked for once the site has a keyword to search.
    bool fournisseur();
    void debut_page(Mot_Api& m);
    void termine(Mot_Api& m);
    void page_lue(Mot_Api& m, bool echec);
    void lance(size_t i);
    void echoue(Mot_Api& m, const QString& pourquoi);
    void reponse(Mot_Api& m, const Reponse_Http& r);
    // The keyword's row and competitor rows, as Traite_MotClef writes them.
    void ecrit(Mot_Api& m);
    void ecrit_les_finis();
    // A keyword that repeats one whose row is not written yet waits for it, so that it finds
    // that row as a one-at-a-time run would.
    bool attend_double(size_t i) const;
    // Keywords taken in their order while there is room in flight.
    void prend_mots();
    // Requests started in keyword order, the pace apart.
    void lance_dues();
    void recoit();

    c_Lance_recherche& r_;
    const Reglages_Source& reglages_;
    const int d_;
    const qint64 pas_;
    const int en_vol_max_;
    const QByteArray cle_;
    const bool pws_;
    std::vector<Mot_Api> mots_;
    Liste_Fournisseurs liste_;
    const Fournisseur_Api* f_ = nullptr;
    Lot_Http lot_;
    std::map<int, size_t> par_requete_;
    QElapsedTimer horloge_;
    qint64 dernier_depart_;
    int finis_ = 0;  // keywords of this site done
    int ecrits_ = 0; // of those, written
    int en_vol_ = 0;
    size_t suivant_ = 0;  // next keyword to look at
    size_t a_ecrire_ = 0; // next keyword whose row is due
};

c_Lance_recherche::Passe_Api::Passe_Api(c_Lance_recherche& r)
    : r_(r), reglages_(r.l_.config.Source), d_(r.profondeur_d()),
      pas_(static_cast<qint64>(r.tempo()) * r.Unite_Ms),
      en_vol_max_(
          qBound(Reglages_Source::En_Vol_Min, reglages_.En_Vol, Reglages_Source::En_Vol_Max)),
      cle_(reglages_.Cle), pws_(r.l_.config.pws), mots_(static_cast<size_t>(r.Nb_Lignes)),
      dernier_depart_(-pas_) {
    for (int i = 0; i < r_.Nb_Lignes; ++i)
        mots_[static_cast<size_t>(i)].mot = r_.Mots_Site.at(i);
    horloge_.start();
}

bool c_Lance_recherche::Passe_Api::fournisseur() {
    if (f_)
        return true;
    try {
        liste_ = reglages_.Dossier.isEmpty() ? Lit_Fournisseurs({})
                                             : Charge_Fournisseurs(reglages_.Dossier);
    } catch (const ErreurFichier& e) {
        r_.Refus_Api = e.texte();
        return false;
    }
    f_ = liste_.Trouve(reglages_.Fournisseur);
    if (!f_) {
        r_.Refus_Api = QStringLiteral("Unknown results API provider: %1")
                           .arg(Vers_Unicode(reglages_.Fournisseur));
        for (const QString& e : liste_.erreurs)
            r_.Refus_Api += QLatin1Char('\n') + e;
        return false;
    }
    if (f_->Demande_Cle() && cle_.isEmpty()) {
        r_.Refus_Api =
            reglages_.Cle_Illisible
                ? QStringLiteral("The API key for %1 cannot be opened: set it again")
                      .arg(QString::fromLatin1(f_->nom))
                : QStringLiteral("No API key set for %1").arg(QString::fromLatin1(f_->nom));
        return false;
    }
    return true;
}

void c_Lance_recherche::Passe_Api::debut_page(Mot_Api& m) {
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
    m.url_requete = Adresse_Google(m.mot, r_.Langue_Google, p.num, p.debut, pws_);
}

void c_Lance_recherche::Passe_Api::termine(Mot_Api& m) {
    m.code = *m.parcours->Code();
    m.etat = Etat::Fini;
    m.a_demander = false;
    --en_vol_;
    ++finis_;
}

void c_Lance_recherche::Passe_Api::page_lue(Mot_Api& m, bool echec) {
    const Parcours::Page p = m.parcours->Actuelle();
    int rang = 0;
    if (!echec && !(p.lit_aucun && m.aucun)) {
        // What Analyse_Page reads of a page: its count, at most 100 entries, the rank.
        if (m.entrees.size() > static_cast<size_t>(C_Charge_Valeurs_http::Max_Entrees))
            m.entrees.resize(C_Charge_Valeurs_http::Max_Entrees);
        m.nb_resultats = m.nombre;
        rang = Rang_Api(m.entrees, r_.Site, p.debut);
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
}

void c_Lance_recherche::Passe_Api::lance(size_t i) {
    Mot_Api& m = mots_[i];
    const Parcours::Page p = m.parcours->Actuelle();
    const int num = m.premiere ? p.num : m.taille;
    Requete_Http q = Requete_Api(*f_, m.mot, r_.Langue_Google, num, p.debut + m.recus, cle_);
    // The limits of a result page.
    const Client_Google& c = r_.l_.page.Client;
    q.delai_connexion_ms = c.delai_connexion_ms;
    q.delai_lecture_ms = c.delai_lecture_ms;
    q.delai_total_ms = c.delai_total_ms;
    q.taille_max = c.taille_max;
    m.requete = lot_.Lance(q);
    par_requete_[m.requete] = i;
    m.a_demander = false;
    dernier_depart_ = horloge_.elapsed();
}

void c_Lance_recherche::Passe_Api::echoue(Mot_Api& m, const QString& pourquoi) {
    r_.raison_api_ =
        Masque_Cle(QString::fromLatin1(f_->nom) + QStringLiteral(": ") + pourquoi, cle_);
    page_lue(m, true);
}

void c_Lance_recherche::Passe_Api::reponse(Mot_Api& m, const Reponse_Http& r) {
    m.requete = 0;
    if (!r.ok) {
        if (r.statut == 401 || r.statut == 403) {
            r_.Refus_Api =
                QStringLiteral("API key refused by %1").arg(QString::fromLatin1(f_->nom));
            return;
        }
        if (r.statut == 429 && m.essais_429 < Essais_429) {
            ++m.essais_429;
            const qint64 s =
                std::min<qint64>(retry_after(r).value_or(2 * m.essais_429), Attente_429_Max_s);
            m.pret_a = horloge_.elapsed() + s * r_.Unite_Ms;
            m.a_demander = true;
            return;
        }
        echoue(m, r.erreur);
        return;
    }
    const Reponse_Api a = Lit_Reponse_Api(*f_, r.corps);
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
}

void c_Lance_recherche::Passe_Api::ecrit(Mot_Api& m) {
    r_.Resultat = m.code;
    if (r_.Resultat >= 1 && r_.Resultat <= 1000)
        for (size_t k = 0; k < m.page_trouvee.size(); ++k) {
            const Entree_Api& e = m.page_trouvee[k];
            r_.l_.concurrence.Ajoute_Concurrent(m.debut_trouvee + static_cast<int>(k) + 1, e.url,
                                                e.titre, e.extrait, m.mot);
        }
    if (r_.Resultat > 1000 && r_.Resultat < d_ + 1000)
        r_.Complet = false;
    else
        ++r_.Nb_Cherches;
    r_.l_.historique.Ajoute_Position(r_.Resultat, m.mot, r_.Site, m.url_requete, m.nb_resultats,
                                     m.url_trouvee);
    ++r_.enregistres_;
    r_.historique_attente_ = r_.concurrence_attente_ = r_.modifie_site_ = true;
    r_.enregistre_bilan(r_.Resultat);
    ++ecrits_;
    m.page_trouvee.clear();
}

void c_Lance_recherche::Passe_Api::ecrit_les_finis() {
    while (a_ecrire_ < suivant_ &&
           (mots_[a_ecrire_].etat == Etat::Fini || mots_[a_ecrire_].etat == Etat::Passe)) {
        if (mots_[a_ecrire_].etat == Etat::Fini)
            ecrit(mots_[a_ecrire_]);
        ++a_ecrire_;
    }
}

bool c_Lance_recherche::Passe_Api::attend_double(size_t i) const {
    for (size_t j = a_ecrire_; j < i; ++j)
        if (Egal_Sans_Casse(mots_[j].mot, mots_[i].mot))
            return true;
    return false;
}

void c_Lance_recherche::Passe_Api::prend_mots() {
    while (en_vol_ < en_vol_max_ && suivant_ < mots_.size() && !attend_double(suivant_)) {
        Mot_Api& m = mots_[suivant_];
        ++suivant_;
        r_.Valeur_Du_Jour = r_.l_.historique.Position_Du_Jour(m.mot, r_.Site);
        if ((r_.Valeur_Du_Jour >= 1 && r_.Valeur_Du_Jour <= 1000) ||
            r_.Valeur_Du_Jour >= d_ + 1000) {
            m.etat = Etat::Passe;
            continue;
        }
        if (!m.mot.isEmpty() && !fournisseur())
            break;
        // The gauge counts the keywords done, written or not yet.
        const int faits = r_.Bilan_Run.cherches + finis_ - ecrits_;
        r_.l_.vue.Progression(faits, std::max(r_.Bilan_Run.a_chercher, faits + 1), m.mot);
        ++en_vol_;
        m.etat = Etat::En_Vol;
        if (m.mot.isEmpty()) {
            m.code = Code_Mot_Vide;
            m.etat = Etat::Fini;
            --en_vol_;
            ++finis_;
            continue;
        }
        const int derniere = r_.l_.historique.Derniere_Position(m.mot, r_.Site);
        const int a = derniere < 20 || r_.l_.config.Modelent ? 10 : d_;
        m.parcours.emplace(a, r_.Profondeur, r_.l_.config.Modelent);
        if (m.parcours->Code()) {
            termine(m);
            continue;
        }
        debut_page(m);
    }
}

void c_Lance_recherche::Passe_Api::lance_dues() {
    const qint64 maintenant = horloge_.elapsed();
    for (size_t i = a_ecrire_; i < suivant_; ++i) {
        Mot_Api& m = mots_[i];
        if (m.etat != Etat::En_Vol || !m.a_demander || m.pret_a > maintenant)
            continue;
        if (horloge_.elapsed() - dernier_depart_ < pas_)
            break;
        lance(i);
    }
}

void c_Lance_recherche::Passe_Api::recoit() {
    for (auto& [id, r] : lot_.Avance(lot_.En_Cours() > 0 ? 2 : 0)) {
        const auto it = par_requete_.find(id);
        if (it == par_requete_.end())
            continue;
        const size_t i = it->second;
        par_requete_.erase(it);
        reponse(mots_[i], r);
        if (!r_.Refus_Api.isEmpty())
            break;
    }
}

void c_Lance_recherche::Passe_Api::Execute() {
    while (a_ecrire_ < mots_.size() && !r_.Stop_Presse && r_.Refus_Api.isEmpty()) {
        prend_mots();
        if (!r_.Refus_Api.isEmpty())
            break;
        lance_dues();
        recoit();
        ecrit_les_finis();
        if (lot_.En_Cours() == 0)
            Pompe::Pause(1);
        else
            Pompe::Traite();
    }
    // Stop: what is under way is dropped, what finished is written. A refused key: only the
    // keywords that a one-at-a-time run would have written before it.
    lot_.Annule_Tout();
    ecrit_les_finis();
    if (r_.Refus_Api.isEmpty())
        for (size_t i = a_ecrire_; i < suivant_; ++i)
            if (mots_[i].etat == Etat::Fini)
                ecrit(mots_[i]);
}

void c_Lance_recherche::Traite_Api() {
    Passe_Api(*this).Execute();
    Ligne = Nb_Lignes;
}

} // namespace vantrel
