#pragma once
// The browser engine shared by every browser of the program (the Site tab, the search route,
// the Google session, the usage ping): one profile whose cookies last as long as the program.
// The engine starts on first need, with the host overrides of "hosts.csv" as its
// host-resolver rules, so that a page keeps its address and Host header as on the direct
// route while the connection goes where the table says.
#include "platform/Hotes.h"

#include <QByteArray>
#include <QUrl>
#include <vector>

class QObject;
class QWebEnginePage;
class QWebEngineProfile;

namespace vantrel {

class Moteur {
public:
    // Before the application object is created: the engine shares the window's OpenGL
    // contexts, and a process run as root (where the engine's sandbox cannot start) runs it
    // without its sandbox instead of exiting on first use.
    static void Prepare_Application();

    // The shared profile. The first call starts the engine: the host table loaded at that
    // moment becomes its resolver rules for the rest of the run.
    static QWebEngineProfile* Profil();
    static bool Demarre();
    // What starting the engine cost (ms); -1 before it started.
    static qint64 Cout_Demarrage_Ms();

    // The engine's flag for the "host:port" rows ("" when there are none); "scheme://" rows
    // are rewritten in the address instead (Adresse).
    static QByteArray Regles_Hotes(const std::vector<Remplacement_Hote>& remplacements);
    // The address a browser loads for one of the program's addresses (Windows-1252 or
    // percent-encoded text): a "scheme://host:port" row rewrites it as on the direct route.
    static QUrl Adresse(const QByteArray& adresse);

    // A page of the shared profile, never shown, that starts the engine if needed. Its requests
    // carry user_agent (empty: the engine's own); pop-up windows are refused.
    static QWebEnginePage* Page_Cachee(QObject* parent, const QByteArray& user_agent = {});
    // The user agent of a page made here.
    static void Agent(QWebEnginePage* page, const QByteArray& user_agent);
};

} // namespace vantrel
