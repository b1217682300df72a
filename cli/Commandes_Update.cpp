// The self-update from the command line: only the check, never a download.
#include "cli/Commande.h"
#include "platform/CPing.h"
#include "programme/Dossier_Ouvert.h"
#include "update/Adresses_Maj.h"
#include "update/C_MiseAJour.h"

namespace vantrel::cli {
namespace {

int update(Contexte& c) {
    if (!c.args.A("--check")) {
        c.err << "usage: update --check\n";
        return 2;
    }
    // The folder's "hosts.csv" may send the server elsewhere (tests, demos).
    c.Dossier().Charge_Hotes();
    const Etat_Version e =
        Demande_Version(CPing(), Adresse_Racine_Maj(), Adresse_Version(), Build_Courant());
    c.out << "this build\t" << Build_Courant() << "\n";
    if (e.joignable)
        c.out << "latest build\t" << e.dernier_build << "\n";
    else
        c.out << "latest build\tunknown: the update server does not answer\n";
    c.out << (e.a_jour ? "up to date" : "available") << "\n";
    return 0;
}

Enregistre r("update",
             {"ask the maker's server for the latest build and print it with \"up to date\" or "
              "\"available\" (never downloads)",
              "update --check",
              {{"--check", nullptr, "only compare this build with the latest one (required)"}}},
             update);

} // namespace
} // namespace vantrel::cli
