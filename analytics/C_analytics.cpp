#include "analytics/C_analytics.h"

#include "analytics/Affichage_Analytics.h"
#include "analytics/Flux_Analytics.h"
#include "platform/Hotes.h"
#include "platform/Http.h"
#include "platform/Pompe.h"
#include "store/Horloge.h"
#include "store/Texte.h"

#include <QRandomGenerator>

namespace vantrel {

namespace {

// The application identifier the sign-in sends as "source".
constexpr const char* Source = "Vantrel-Vantrel-3.1";
constexpr int Delai_Connexion_ms = 30000;
constexpr int Delai_Lecture_ms = 60000;
// At most 100 pages (100,000 keyword-and-page rows) for a profile and day: the declared
// total comes from the server and must not drive the requests without end.
constexpr int Pages_Max = 100;
constexpr int Lignes_Page = 1000;

QByteArray Frontiere() {
    QByteArray f = "----------VantrelFrontiere";
    for (int i = 0; i < 4; ++i)
        f += QByteArray::number(QRandomGenerator::global()->generate(), 16);
    return f;
}

} // namespace

const char* const Texte_Mot_De_Passe_Illisible =
    "The analytics password stored in this folder cannot be read by this user on this "
    "machine (a folder copied from elsewhere?): enter the password again.";

QByteArray Adresse_Connexion_Analytics() {
    return VANTREL_ANALYTICS_CONNEXION;
}

QByteArray Adresse_Donnees_Analytics() {
    return VANTREL_ANALYTICS_DONNEES;
}

QDate Jour_Analytics(int n, QDate aujourdhui) {
    return aujourdhui.addDays(-(static_cast<qint64>(n) + 2));
}

C_analytics::C_analytics(Affichage_Analytics& vue) : vue_(vue) {}

Requete_Http C_analytics::Requete(const QByteArray& url) {
    Requete_Http q;
    q.url = url;
    q.delai_connexion_ms = Delai_Connexion_ms;
    q.delai_lecture_ms = Delai_Lecture_ms;
    q.delai_total_ms = Delai_Total_ms;
    q.taille_max = Taille_Max;
    // The raised update panel (Ctrl-C, a signal) cuts the request under way.
    q.abandon = [this] { return vue_.Annule(); };
    return q;
}

void C_analytics::Jauge(int valeur, int maximum) {
    Jauge_Valeur = valeur;
    Jauge_Maximum = maximum;
    vue_.Jauge(Jauge_Valeur, Jauge_Maximum);
}

void C_analytics::Avance_Jauge() {
    Jauge(Jauge_Valeur + 1, Jauge_Maximum);
}

QByteArray C_analytics::AnalyticsSignIn(const QByteArray& email, const QString& mot_de_passe) {
    // The password leaves only for the sign-in address as built, and only over TLS ("hosts.csv"
    // may still send that address to a local stand-in).
    if (!Adresse_Connexion.toLower().startsWith("https://"))
        return "erreur";
    // "hosts.csv" may point the sign-in only at this machine (the stand-in): anywhere else
    // the password would go over plain http to whoever the file names.
    const QByteArray vers = Hotes::Destination(Adresse_Connexion);
    if (!vers.isEmpty() && !Est_Bouclage(vers)) {
        vue_.Avertissement(QStringLiteral("\"hosts.csv\" sends the analytics sign-in to %1, "
                                          "which is not this machine: the password was not "
                                          "sent. Remove that row of \"hosts.csv\".")
                               .arg(Vers_Unicode(vers)),
                           QStringLiteral("Warning"));
        return "erreur";
    }
    const QByteArray frontiere = Frontiere();
    Requete_Http q = Requete(Adresse_Connexion);
    q.methode = "POST";
    q.type_corps = "multipart/form-data; boundary=" + frontiere;
    q.corps = Corps_Multipart({{"accountType", "GOOGLE"},
                               {"Email", Vers_Unicode(email).toUtf8()},
                               {"Passwd", mot_de_passe.toUtf8()},
                               {"service", "analytics"},
                               {"source", Source}},
                              frontiere);
    ++Requetes;
    const Reponse_Http r = Execute(q);
    q.corps.fill('\0');
    if (!r.ok)
        return "erreur";
    const auto jeton = Lit_Jeton(r.corps);
    return jeton ? *jeton : QByteArray("erreur");
}

std::optional<QByteArray> C_analytics::AnalyticsGet(const QByteArray& adresse,
                                                    const QByteArray& jeton,
                                                    QByteArray* type_contenu) {
    Requete_Http q = Requete(adresse);
    q.entetes = {"Authorization: GoogleLogin auth=" + jeton};
    ++Requetes;
    Reponse_Http r = Execute(q);
    dernier_coupe_ = r.expire || r.trop_grand || r.abandonne;
    if (!r.ok)
        return std::nullopt;
    if (type_contenu)
        *type_contenu = r.type_contenu;
    return std::move(r.corps);
}

bool C_analytics::connexion(const QByteArray& email, const QString& mot_de_passe) {
    if (Mot_De_Passe_Illisible && mot_de_passe.isEmpty()) {
        Refuse = true;
        vue_.Statut(QString::fromUtf8(Texte_Mot_De_Passe_Illisible));
        vue_.Avertissement(QString::fromUtf8(Texte_Mot_De_Passe_Illisible),
                           QStringLiteral("Warning"));
        return false;
    }
    // One sign-in per account: a refused one is not tried again until the account changes.
    if (!connecte_ || email != email_ || mot_de_passe != mot_de_passe_) {
        connecte_ = true;
        email_ = email;
        mot_de_passe_ = mot_de_passe;
        jeton_ = AnalyticsSignIn(email, mot_de_passe);
        // A sign-in cut by the user is no refusal: the next run signs in again.
        if (vue_.Annule()) {
            connecte_ = false;
            return false;
        }
    }
    if (jeton_ == "erreur") {
        Refuse = true;
        vue_.Avertissement(QStringLiteral("password error"), QStringLiteral("Warning"));
        return false;
    }
    return true;
}

void C_analytics::lit_pages(const QByteArray& requete, int pages, QByteArray& type) {
    for (int i = 0;; ++i) {
        const auto page =
            AnalyticsGet(requete + "&start-index=" + QByteArray::number(i * Lignes_Page + 1) +
                             "&max-results=" + QByteArray::number(Lignes_Page),
                         jeton_, &type);
        Pompe::Traite();
        // A short page is the last one, whatever the total declared.
        bool derniere = false;
        if (vue_.Annule()) {
            derniere = true;
        } else if (!page) {
            vue_.Avertissement(QStringLiteral("recuperation analytics impossible 2"),
                               QStringLiteral("Warning"));
            // An error status leaves the next pages to ask; a server that stalls, trickles or
            // floods would only do it again.
            derniere = dernier_coupe_;
        } else {
            const std::vector<Entree_Flux> entrees = Lit_Entrees(Texte_Flux(*page, type));
            for (const Entree_Flux& e : entrees)
                Resultats.Ajoute(
                    Ligne{Vers_Ansi(e.mot), Vers_Ansi(e.chemin), Vers_Ansi(e.visites)});
            Fait = true;
            derniere = entrees.size() < static_cast<size_t>(Lignes_Page);
        }
        Avance_Jauge();
        if (derniere || !(i + 1 < pages) || vue_.Annule())
            break;
    }
}

int C_analytics::FetchAnalyticsDay(const QByteArray& email, const QString& mot_de_passe,
                                   const QByteArray& id_profil, int n) {
    Refuse = false;
    if (Vers_Entier(id_profil, 0) == 0)
        return 0;
    const QDate jour = Jour_Analytics(n, Horloge::Aujourdhui());
    Date_Requete = jour.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    vue_.Statut(QStringLiteral("Google Analytics #") + Vers_Unicode(id_profil) + QLatin1Char(' ') +
                jour.toString(QStringLiteral("dd/MM/yyyy")));
    Fait = false;
    Max_Resultats = 100;
    Id_Profil = id_profil;
    Resultats.Vide();
    if (vue_.Annule())
        return 0;
    if (!connexion(email, mot_de_passe))
        return 0;
    if (vue_.Annule())
        return 0;

    const QByteArray ids = "?ids=ga:" + id_profil;
    const QByteArray dates = "&start-date=" + Date_Requete + "&end-date=" + Date_Requete;
    QByteArray type;
    const auto total =
        AnalyticsGet(Adresse_Donnees + ids + "&dimensions=ga:date&metrics=ga:visits" + dates +
                         "&max-results=" + QByteArray::number(Max_Resultats),
                     jeton_, &type);
    // A Stop cuts the request under way: no warning, and nothing more is asked.
    if (vue_.Annule())
        return 1;
    if (!total)
        vue_.Avertissement(QStringLiteral("recuperation analytics impossible 1"),
                           QStringLiteral("Warning"));
    const int visites = total ? Lit_Total(Texte_Flux(*total, type)) : 1;
    Avance_Jauge();
    const int pages = std::min(visites / Lignes_Page, Pages_Max);
    Jauge(Jauge_Valeur, Jauge_Maximum + pages);
    lit_pages(Adresse_Donnees + ids + "&dimensions=ga:keyword,ga:pagePath&metrics=ga:visits" +
                  dates,
              pages, type);
    return 1;
}

} // namespace vantrel
