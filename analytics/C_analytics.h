#pragma once
// The analytics client: signs in with the account of the settings, asks the data feed for
// one day of one profile and keeps the day's rows (keyword, landing page, visits).
#include "platform/Http.h"
#include "store/TableauAnsiString.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

namespace vantrel {

class Affichage_Analytics;

// What the run says when the stored password cannot be opened here.
extern const char* const Texte_Mot_De_Passe_Illisible;

// The built-in addresses of the service (build settings; "hosts.csv" may point them elsewhere).
QByteArray Adresse_Connexion_Analytics();
QByteArray Adresse_Donnees_Analytics();

// The day an offset n stands for: today minus n + 2 days.
QDate Jour_Analytics(int n, QDate aujourdhui);

class C_analytics {
public:
    explicit C_analytics(Affichage_Analytics& vue);

    // The state of the current fetch.
    bool Fait = false;           // a response page has been parsed
    TableauAnsiString Resultats; // keyword, path, visits, seven empty cells
    QByteArray Id_Profil;
    int Max_Resultats = 100;
    QByteArray Date_Requete; // "yyyy-mm-dd"
    // Where it signs in and asks; the password goes only to the first, over TLS.
    QByteArray Adresse_Connexion = Adresse_Connexion_Analytics();
    QByteArray Adresse_Donnees = Adresse_Donnees_Analytics();
    // The last fetch ended on a refused sign-in.
    bool Refuse = false;
    // The stored password cannot be opened here (a copied folder): with no password typed
    // since, nothing is sent and the run asks for it instead.
    bool Mot_De_Passe_Illisible = false;

    // The gauge shared with the update run.
    int Jauge_Valeur = 0;
    int Jauge_Maximum = 100;
    void Jauge(int valeur, int maximum);
    void Avance_Jauge();

    // The token, or "erreur" when the request failed or the answer holds no token.
    QByteArray AnalyticsSignIn(const QByteArray& email, const QString& mot_de_passe);
    // GET with the token in the Authorization header; nullopt on any failure.
    std::optional<QByteArray> AnalyticsGet(const QByteArray& adresse, const QByteArray& jeton,
                                           QByteArray* type_contenu = nullptr);
    // 1 when the day was fetched (even partly), 0 when skipped, cancelled or refused.
    int FetchAnalyticsDay(const QByteArray& email, const QString& mot_de_passe,
                          const QByteArray& id_profil, int n);

    // Requests made (sign-ins included), for the command line and the benchmarks.
    int Requetes = 0;

    // Every request ends within this time and body size, as a result page's does (a feed
    // page of 1,000 entries weighs well under 1 MB).
    int Delai_Total_ms = 60000;
    qsizetype Taille_Max = 16 * 1024 * 1024;

private:
    Requete_Http Requete(const QByteArray& url);
    // The account's token, signing in when the account changed; false when the password
    // cannot be opened, the sign-in was refused (Refuse) or cut.
    bool connexion(const QByteArray& email, const QString& mot_de_passe);
    // The data pages of the day's request, Lignes_Page entries each, until a short one or
    // `pages` of them.
    void lit_pages(const QByteArray& requete, int pages, QByteArray& type);

    Affichage_Analytics& vue_;
    // The last data request ended by a time-out, the size limit or a cancel.
    bool dernier_coupe_ = false;
    // The session: the account of the last sign-in and its token.
    bool connecte_ = false;
    QByteArray email_;
    QString mot_de_passe_;
    QByteArray jeton_;
};

} // namespace vantrel
