/*
 * Runs an analytics update and writes each day's visits into the position history. Lance finds the
 * distinct profile ids among the sites and fetches every offset of each through C_analytics. For
 * each fetched day, MatchVisits sums the client's rows into cell H_Visites of that day's records
 * for every site sharing the profile. indexe builds the day-to-site-to-rows map that MatchVisits
 * reads, in one walk per set of new days, and Lance clears it first. MatchVisits only sets
 * change_, and Ecrit_Si_Change saves when it is set.
 */
#include "analytics/Visites.h"

#include "analytics/Affichage_Analytics.h"
#include "analytics/C_analytics.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Horloge.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <set>
#include <tuple>

namespace vantrel {

const char* const Texte_Sans_Id =
    "Aucun ID n'est configuré pour les sites\nAllez dans l'onglet : configuration->site et "
    "rentrez 'Analytics profil ID' ";
const char* const Titre_Sans_Id = "Configuration manquante";
const char* const Texte_Sans_Position =
    "Aucune position de mot clé pour les dates de recherche de Google Analytics";
const char* const Titre_Sans_Position = "!";

// Offsets count back from the day before yesterday (Jour_Analytics adds 2). Sept and Trente_Et_Un
// fetch the oldest day first, for example 7, 6 … 1.
std::vector<int> Decalages(Declencheur d, QDate aujourdhui, int mois) {
    std::vector<int> out;
    switch (d) {
    case Declencheur::Jour:
        return {0};
    case Declencheur::Differe:
        return {1};
    case Declencheur::Sept:
    case Declencheur::Trente_Et_Un:
        for (int n = d == Declencheur::Sept ? 7 : 31; n >= 1; --n)
            out.push_back(n);
        return out;
    case Declencheur::Mois: {
        // With mois 0 this is the first day of the previous month. Each step goes back one more
        // month.
        const QDate premier =
            QDate(aujourdhui.year(), aujourdhui.month(), 1).addMonths(-(mois + 1));
        // Offset depart stands for that first day itself, since today minus (depart + 2) is
        // premier. Each later offset is the next day of that month.
        const int depart = static_cast<int>(premier.daysTo(aujourdhui)) - 2;
        for (int i = 0; i < premier.daysInMonth(); ++i) {
            const int n = depart - i;
            // Days less than two days back are not yet fetchable. For example, if today is the 1st
            // and the previous month has 30 days, depart is 28. The offsets 28 down to 0 cover 29
            // days, and the month's last day is left out.
            if (n < 0)
                break;
            out.push_back(n);
        }
        return out;
    }
    }
    return out;
}

// Non-empty visits cells, which is the number Efface_Visites would change.
int Compte_Visites(const Recherche& h) {
    int n = 0;
    for (int i = 0; i < h.Nombre(); ++i)
        n += !h.Cellule(i, H_Visites).isEmpty();
    return n;
}

int Efface_Visites(Recherche& h) {
    int n = 0;
    for (int i = 0; i < h.Nombre(); ++i) {
        if (h.Cellule(i, H_Visites).isEmpty())
            continue;
        // The history is saved even when no cell was emptied.
        h.Ecrit({}, i, H_Visites);
        ++n;
    }
    h.Sauve();
    return n;
}

// The hash must ignore case just as Egal does, so site names differing only in case share one key.
std::size_t c_Visites::Hache::operator()(const QByteArray& s) const {
    return Hache_Sans_Casse(s);
}

bool c_Visites::Egal::operator()(const QByteArray& a, const QByteArray& b) const {
    return Egal_Sans_Casse(a, b);
}

c_Visites::c_Visites(C_analytics& client, const C_URL& sites, const C_MotClef& mots,
                     Recherche& historique, Affichage_Analytics& vue)
    : client_(client), sites_(sites), mots_(mots), historique_(historique), vue_(vue) {}

// Only days not already in index_ cause a walk of the history. A run's days are indexed together
// by Lance, so MatchVisits normally finds its day there.
void c_Visites::indexe(const std::vector<QDate>& jours) {
    std::set<qint64> voulus;
    for (const QDate& j : jours)
        if (!index_.count(j.toJulianDay()))
            voulus.insert(j.toJulianDay());
    if (voulus.empty())
        return;
    for (qint64 j : voulus)
        index_[j];
    // Records of one day follow one another: the date is read once per run of equal texts.
    QByteArray texte_precedent;
    qint64 jour_precedent = 0;
    for (int i = 0; i < historique_.Nombre(); ++i) {
        const QByteArrayView d = historique_.Cellule(i, H_Date);
        // Date cells that are not exactly ten characters long are skipped.
        if (d.size() != 10)
            continue;
        if (d != texte_precedent) {
            texte_precedent = d.toByteArray();
            const QDate jour = Lit_Date(d);
            jour_precedent = jour.isValid() ? jour.toJulianDay() : 0;
        }
        if (!voulus.count(jour_precedent))
            continue;
        // Row numbers are stored, not copies. MatchVisits checks them again before writing.
        index_[jour_precedent][historique_.Lit(i, H_Site)].push_back(i);
    }
}

bool c_Visites::MatchVisits(QByteArrayView site, int n) {
    // With no keywords or an empty history nothing is matched and false is returned.
    if (mots_.Nombre() == 0 || historique_.Nombre() == 0)
        return false;
    const QDate jour = Jour_Analytics(n, Horloge::Aujourdhui());
    indexe({jour});
    const Par_Site& par_site = index_[jour.toJulianDay()];
    const auto it = par_site.find(site.toByteArray());
    if (it == par_site.end())
        return false;

    const TableauAnsiString& r = client_.Resultats;
    // The client's rows are read once per call as keyword, path and visits. A visits cell that is
    // not a number counts as 0.
    std::vector<std::tuple<QByteArrayView, QByteArrayView, int>> lignes;
    lignes.reserve(static_cast<size_t>(r.Nombre()));
    for (int k = 0; k < r.Nombre(); ++k)
        lignes.emplace_back(r.Cellule(k, 0), r.Cellule(k, 1), Vers_Entier(r.Cellule(k, 2), 0));

    bool trouve = false;
    for (int j : it->second) {
        // The history may have changed during the run: only records still of that day and
        // site are written.
        if (j >= historique_.Nombre() || !Egal_Sans_Casse(historique_.Cellule(j, H_Site), site) ||
            Lit_Date(historique_.Cellule(j, H_Date)) != jour)
            continue;
        trouve = true;
        const QByteArrayView mot = historique_.Cellule(j, H_MotClef);
        const QByteArrayView url = historique_.Cellule(j, H_Url_Trouvee);
        qint64 somme = 0;
        // Substring matches in both directions. For a record with keyword "chaise" and URL
        // "site/chaises-bois", the rows ("chaise bois", "/chaises", 3) and ("chaise",
        // "/chaises-bois", 2) both count, giving 5. A record whose keyword or URL matches no row
        // gets "0", which replaces an older count.
        for (const auto& [mot_ga, chemin, visites] : lignes)
            if (mot_ga.contains(mot) && url.contains(chemin))
                somme += visites;
        const QByteArray texte = QByteArray::number(somme);
        // Only a different text marks the history as changed, so an unchanged day causes no write.
        if (historique_.Cellule(j, H_Visites) != texte) {
            historique_.Ecrit(texte, j, H_Visites);
            change_ = true;
        }
    }
    return trouve;
}

bool c_Visites::Ecrit_Si_Change(Bilan_Visites& bilan) {
    if (!change_)
        return true;
    try {
        historique_.Sauve();
        // On failure change_ stays set, so the next call retries the whole write.
        change_ = false;
        ++bilan.ecritures;
        return true;
    } catch (const ErreurFichier& e) {
        // Said once per run; the next day's write tries again with everything.
        if (bilan.erreur.isEmpty())
            vue_.Erreur_Sauvegarde(e.texte());
        bilan.erreur = e.texte();
        return false;
    }
}

Bilan_Visites c_Visites::Lance(const std::vector<int>& decalages, const QByteArray& email,
                               const QString& mot_de_passe) {
    Bilan_Visites b;
    const QDate aujourdhui = Horloge::Aujourdhui();
    // The index is rebuilt on every run because the history rows may have moved since the last
    // one.
    index_.clear();
    change_ = false;
    std::vector<QDate> jours;
    for (int n : decalages)
        jours.push_back(Jour_Analytics(n, aujourdhui));
    indexe(jours);

    std::vector<QByteArray> ids;
    for (int i = 0; i < Nb_Sites; ++i) {
        const QByteArray id = sites_.Id_Anal(i);
        // Ids are compared case-insensitively. The default id and empty ids are skipped, and b.ids
        // counts the ids that remain.
        if (id == Id_Anal_Defaut || id.isEmpty())
            continue;
        bool deja = false;
        for (const QByteArray& v : ids)
            deja = deja || Egal_Sans_Casse(v, id);
        if (!deja)
            ids.push_back(id);
    }
    b.ids = static_cast<int>(ids.size());

    client_.Jauge(0, client_.Jauge_Maximum);
    vue_.Jauge_Visible(true);
    vue_.Statut(QStringLiteral("Google Analytics"));

    bool fait[Nb_Sites] = {};
    bool dernier_ok = true;
    // A profile whose last fetch did not return 1 stops the run before the next profile.
    for (int i = 0; i < Nb_Sites && dernier_ok; ++i) {
        const QByteArray id = sites_.Id_Anal(i);
        if (id == Id_Anal_Defaut || id.isEmpty() || fait[i])
            continue;
        // Every site sharing this id is marked, so each profile is fetched once whatever the
        // number of its sites.
        for (int j = 0; j < Nb_Sites; ++j)
            if (Egal_Sans_Casse(sites_.Id_Anal(j), id))
                fait[j] = true;
        if (!decalages.empty())
            client_.Jauge(client_.Jauge_Valeur, b.ids * 2 * (decalages.front() + 1));
        for (int n : decalages) {
            const int r = client_.FetchAnalyticsDay(email, mot_de_passe, id, n);
            dernier_ok = r == 1;
            b.refuse = b.refuse || client_.Refuse;
            if (r == 1 && !vue_.Annule()) {
                Jour_Recupere jr{id, Jour_Analytics(n, aujourdhui), client_.Resultats.Nombre(), 0};
                // Every site with this profile is matched by its name in cell 0. Each one found
                // increases the day's concordances.
                for (int j = 0; j < Nb_Sites; ++j)
                    if (Egal_Sans_Casse(sites_.Id_Anal(j), id) &&
                        MatchVisits(sites_.Cellule(j, 0), n))
                        ++jr.concordances;
                b.concordances += jr.concordances;
                b.jours.push_back(jr);
                if (Ecriture_Par_Jour)
                    Ecrit_Si_Change(b);
            }
            // A skipped, refused or cancelled day drops the remaining offsets of the profile.
            if (r == 0 || vue_.Annule())
                break;
        }
    }
    // This final write happens however the loop ended, including on cancel or refusal.
    Ecrit_Si_Change(b);
    b.annule = vue_.Annule();

    vue_.Statut({});
    client_.Jauge(client_.Jauge_Valeur, 100);
    vue_.Jauge_Visible(false);
    vue_.Visites_Affichees();
    // A missing profile id takes precedence over the no-position message.
    if (ids.empty())
        vue_.Message(QString::fromUtf8(Texte_Sans_Id), QString::fromUtf8(Titre_Sans_Id));
    else if (b.concordances == 0)
        vue_.Message(QString::fromUtf8(Texte_Sans_Position),
                     QString::fromUtf8(Titre_Sans_Position));
    return b;
}

} // namespace vantrel
