#pragma once
// Self-update: at each start the maker's server is asked for the latest build; a newer one is
// downloaded beside the program under an update name, verified, and started; that update copy
// puts itself in place of the program file and starts it; the program, started again under its
// own name, removes the update copy.
#include "platform/CPing.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace vantrel {

// The program file's name, the names an update copy runs under (only the first is ever
// written; the others come from earlier builds), and an older program file name.
extern const char* const Nom_Programme;
extern const std::array<const char*, 4> Noms_Mise_A_Jour;
extern const char* const Ancien_Nom_Programme;
// Compared exactly, letter case included.
bool Nom_De_Mise_A_Jour(const QString& nom_fichier);

// The version file's body as a build: a decimal integer, blanks around it allowed; 62 for
// anything else.
int Lit_Build(QByteArrayView corps);

// The "version" and "win" headers of the version file and program file requests.
QList<QByteArray> Entetes_Maj(int build);

struct Etat_Version {
    bool joignable = false; // the server answered the reachability test
    int dernier_build = 0;  // 0 when the server was not reachable
    bool a_jour = true;
};
// Reachability through the tester, then the version file. Never throws.
Etat_Version Demande_Version(const CPing& ping, const QByteArray& adresse_racine,
                             const QByteArray& adresse_version, int build);

// GET with the update headers; the body replaces the file at chemin byte for byte. False, with
// nothing written, when the request fails or answers other than 2xx.
bool DownloadFile(const QByteArray& adresse, const QString& chemin, int build);

// Starts the program file as a detached process, no arguments, no shell, in its own folder.
bool RunDetached(const QString& chemin);

// Whether the program may write a new program file over this one: not an installed layout
// (the package manager updates those), a writable folder, and a file whose owner may write it.
bool Remplacable(const QString& fichier_programme);

enum class Mode_MiseAJour {
    Aucun,          // up to date, or nothing this program may do about a newer build
    Installation,   // running as an update copy
    Telechargement, // a newer build exists and will be downloaded
};

// What the update step did.
enum class Resultat_MiseAJour {
    Rien,
    Lance,          // the next program was started; the process has been ended
    Refuse,         // the download did not verify (or could not be put in place): deleted
    Echec_Lancement // verified and in place, but it could not be started
};

class C_MiseAJour {
public:
    struct Parametres {
        QString fichier_courant; // the running program file's full path
        QString dossier_donnees; // the program folder of the data files (for "lang"), with '/'
        int build = 0;           // the running build
        QByteArray adresse_racine;
        QByteArray adresse_version;
        QByteArray adresse_programme;
        QByteArray adresse_signature;
    };
    // The built-in addresses and build, for the running program file.
    static Parametres Parametres_Integres(const QString& fichier_courant,
                                          const QString& dossier_donnees);

    // Performs the check: the language backup when running as an update copy, the server's
    // latest build, the mode.
    explicit C_MiseAJour(Parametres p, const CPing& ping = CPing());

    // The update step: installs when running as an update copy, downloads and starts a newer
    // build when running as the program file, nothing under any other name.
    Resultat_MiseAJour Etape(const QString& langue);

    Parametres parametres;
    QString dossier;     // the program file's folder, with '/'
    QString nom_courant; // the running file's name
    int dernier_build = 0;
    bool joignable = false;
    bool a_jour = true;
    Mode_MiseAJour mode = Mode_MiseAJour::Aucun;
    // A newer build exists but this copy is not updated by download (installed, not
    // replaceable, or renamed): the window says so and links the announcement.
    bool annonce = false;

    // Hooks of the window; tests record them instead.
    std::function<void()> Ferme_Son;                   // news sound player
    std::function<void(const QByteArray&)> Ouvre_Page; // the user's browser
    std::function<bool(const QString&)> Lance = RunDetached;
    std::function<void()> Termine; // ends the process at once
    // The 1 s pauses that let a file be released.
    int pause_ms = 1000;

private:
    Resultat_MiseAJour installe(const QString& langue);
    Resultat_MiseAJour telecharge();
    void pause();
};

} // namespace vantrel
