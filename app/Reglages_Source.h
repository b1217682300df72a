#pragma once
// Where a search run takes its results: Google's pages (the routes of the configuration tab)
// or a search-results API. Kept in "source.csv" beside "Conf3.csv", one row per setting (key,
// value) read by key, so that the reading of "Conf3.csv" by row number stays as it is.
#include <QByteArray>
#include <QString>

namespace vantrel {

class Reglages_Source {
public:
    static constexpr int En_Vol_Min = 1;
    static constexpr int En_Vol_Max = 16;
    static constexpr int En_Vol_Defaut = 4;

    bool Api = false;                   // "results-source": "api" or "pages"
    QByteArray Fournisseur = "serpapi"; // "api-provider"
    int En_Vol = En_Vol_Defaut;         // "api-in-flight": keywords searched at once
    QByteArray Cle;                     // the API key, in clear in memory only
    // A key is stored but cannot be opened here (another user's, altered).
    bool Cle_Illisible = false;
    // The program folder it was read from, ending with '/' ("api.csv" lives there); empty
    // when it was never read.
    QString Dossier;

    // Reads "<dossier>source.csv"; a missing file or row gives the default.
    void Charge(const QString& dossier);
    // Writes the file when a setting differs from what it holds. Throws ErreurFichier.
    // False when the key could not be protected (then it is not stored).
    bool Sauve();

    // A value as "vantrel-cli settings --set" gives it; false when it is not one.
    bool Definit(const QByteArray& cle, const QByteArray& valeur);

private:
    QByteArray cle_stockee_; // the protected form last read or written
};

} // namespace vantrel
