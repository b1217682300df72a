// vantrel-standin: serves a scripted world on 127.0.0.1 for demos until interrupted.
#include "Monde.h"
#include "Standin.h"
#include "Standin_Analytics.h"
#include "Standin_Api.h"
#include "Standin_Flux.h"
#include "Standin_Navigateur.h"
#include "Standin_PageRank.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// Written only by the signal handler and polled by the main loop; a volatile sig_atomic_t is the
// type the C standard lets a handler write.
volatile std::sig_atomic_t arret = 0;
void Arrete(int) {
    arret = 1;
}

// Prints the accepted options to stderr and returns 2, which main returns for any unknown option,
// missing value or bad value.
int Usage() {
    std::fprintf(stderr, "usage: vantrel-standin [--port N] [--world FILE] "
                         "[--prepare-folder DIR] [--exit] [--fault MODE]\n"
                         "  --prepare-folder writes a demo program folder whose hosts.csv\n"
                         "  points at this stand-in; --exit stops once it is written.\n"
                         "  --fault answers every result page with a fault: one_byte_per_second,\n"
                         "  endless, truncated_gzip, short_body, empty or consent.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Port 0 is handed to Standin as is; the port really served is read back with s.port() and
    // printed.
    int port = 0;
    QString monde, dossier;
    bool sortie = false;
    vantrel::test::Panne panne = vantrel::test::Panne::Aucune;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that takes a value matches only when another argument follows it; otherwise it
        // falls through to Usage.
        const bool valeur = i + 1 < args.size();
        if (a == u"--port" && valeur) {
            bool ok = false;
            port = args[++i].toInt(&ok);
            if (!ok || port < 0 || port > 65535)
                return Usage();
        } else if (a == u"--world" && valeur) {
            monde = args[++i];
        } else if (a == u"--prepare-folder" && valeur) {
            dossier = args[++i];
        } else if (a == u"--fault" && valeur) {
            // Panne_Nommee gives an empty optional for a mode name it does not know, which ends in
            // Usage.
            const auto p = vantrel::test::Standin::Panne_Nommee(args[++i].toUtf8());
            if (!p)
                return Usage();
            panne = *p;
        } else if (a == u"--exit") {
            sortie = true;
        } else {
            return Usage();
        }
    }
    try {
        const vantrel::test::Monde m =
            monde.isEmpty() ? vantrel::test::Monde::Demo() : vantrel::test::Monde::Lit(monde);
        vantrel::test::Standin s(port);
        m.Installe(s);
        vantrel::test::Installe_Flux_Demo(s);
        vantrel::test::Installe_Navigateur(s);
        vantrel::test::Standin_Analytics analytics(s, "demo@vantrel.example", "demo");
        const vantrel::test::Standin_PageRank pagerank(s);
        vantrel::test::Standin_Api api(s, {}); // any key
        // Set after every handler is installed, so the chosen fault applies everywhere at once.
        s.panne_partout(panne);
        if (!dossier.isEmpty()) {
            m.Prepare_Dossier(dossier, s);
            vantrel::test::Ecrit_Hosts_Flux(QDir(dossier).absolutePath() + '/', s);
            vantrel::test::Ecrit_Hosts_Comptes(QDir(dossier).absolutePath() + '/', s);
            analytics.Prepare_Demo(dossier, m);
            pagerank.ecrit_hosts(QDir(dossier).absolutePath() + '/');
            api.ecrit_hosts(QDir(dossier).absolutePath() + '/');
            std::fprintf(stderr, "demo folder written: %s\n", qPrintable(dossier));
        }
        // The "port N" line is flushed at once so a process reading stdout gets it before the wait
        // starts.
        std::printf("port %d\n", s.port());
        std::fflush(stdout);
        // With --exit the process stops after the folder and the port line, without waiting for a
        // signal.
        if (sortie)
            return 0;
        std::signal(SIGINT, Arrete);
        std::signal(SIGTERM, Arrete);
        // Checks the flag every 100 ms; SIGINT or SIGTERM ends the loop and main returns 0.
        while (!arret)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-standin: %s\n", e.what());
        return 1;
    }
    return 0;
}
