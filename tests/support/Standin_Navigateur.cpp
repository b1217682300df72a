#include "Standin_Navigateur.h"

#include "store/TableauAnsiString.h"

namespace vantrel::test {

Script Script_Blocage() {
    Script s;
    s.statut = 302;
    // The /sorry/index target is one of the two block routes Installe_Navigateur registers, and
    // those answer 503.
    s.redirection = "http://www.google.fr/sorry/index?continue=http://www.google.fr/search";
    return s;
}

void Installe_Navigateur(Standin& s) {
    Reponse_Script blocage(
        503, "<html><head><title>Sorry...</title></head><body><div id=\"sorry\">"
             "<p>Our systems have detected unusual traffic from your computer network.</p>"
             "</div></body></html>");
    s.route("/sorry/", blocage);
    s.route("/sorry/index", blocage);
    s.route("/ServiceLoginAuth", [](const Vue_Requete& v) {
        // Any POST counts as a successful sign-in, whatever its fields hold; every other method
        // gets the empty form.
        if (v.methode == "POST") {
            Reponse_Script r(200, "<html><head><title>Signed in</title></head><body>"
                                  "<p id=\"signed\">Signed in</p></body></html>");
            r.entetes.emplace_back("Set-Cookie", "SID=standin-session; Path=/");
            return r;
        }
        return Reponse_Script(
            200, "<html><head><title>Sign in</title></head><body>"
                 "<form id=\"gaia_loginform\" action=\"/ServiceLoginAuth\" method=\"post\">"
                 "<input type=\"email\" name=\"Email\" id=\"Email\">"
                 "<input type=\"password\" name=\"Passwd\" id=\"Passwd\">"
                 "<input type=\"submit\" name=\"signIn\" id=\"signIn\" value=\"Sign in\">"
                 "</form></body></html>");
    });
    const auto sortie = [](const Vue_Requete&) {
        Reponse_Script r(200, "<html><head><title>Signed out</title></head><body>"
                              "<p>Signed out</p></body></html>");
        // Clears SID by setting it empty with Max-Age=0; both sign-out paths share this one
        // answer.
        r.entetes.emplace_back("Set-Cookie", "SID=; Path=/; Max-Age=0");
        return r;
    };
    s.route("/Logout", sortie);
    s.route("/accounts/Logout", sortie);
}

void Ecrit_Hosts_Comptes(const QString& dossier, const Standin& s) {
    TableauAnsiString t;
    t.Charge(dossier + QStringLiteral("hosts.csv"));
    Ligne l;
    l[0] = Hote_Comptes;
    l[1] = s.base();
    t.Ajoute(l);
    t.Fichier = dossier + QStringLiteral("hosts.csv");
    t.Sauve();
}

} // namespace vantrel::test
