#pragma once
// What the main window hands to the widgets it builds: the data objects it owns, the
// shared flags and a few services. Pointers stay valid for the window's life; a pointer
// is null while its layer is not part of the build.
#include <QString>
#include <functional>

namespace vantrel {

class Recherche;
class C_MotClef;
class C_URL;
class C_Config_avance;
class c_Concurrence;
class Libelles;
class Dossier_Ouvert;

struct Contexte {
    QString Dossier_Programme; // ends with '/'
    Recherche* Historique = nullptr;
    C_MotClef* Mots = nullptr;
    C_URL* Sites = nullptr;
    C_Config_avance* Config = nullptr;
    c_Concurrence* Concurrence = nullptr;
    Libelles* Textes = nullptr;
    Dossier_Ouvert* Dossier = nullptr; // the opened program folder

    // The window is ready (false during start-up and once a close is accepted).
    bool Pret = false;
    // Shutdown in progress.
    bool Fermeture = false;

    // The interface text of a key in the current language (empty when missing).
    std::function<QString(const QString& cle)> LookupText;
    // The status line of the statistics page.
    std::function<void(const QString& texte)> Statut;
    // Opens an address (built-in browser later; the user's browser for now).
    std::function<void(const QString& adresse)> OpenLink;
};

} // namespace vantrel
