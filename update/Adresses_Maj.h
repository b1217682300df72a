#pragma once
// The maker's update server, its announcement pages, the usage ping's server and the key that
// signs the program files: all set when the program is built, none changeable at run time.
#include <QByteArray>
#include <QString>

namespace vantrel {

// The build number of this program (3.1 build 74).
int Build_Courant();

// Scheme and host of the update server; the root, asked first to see whether it answers.
QByteArray Serveur_Mise_A_Jour();
QByteArray Adresse_Racine_Maj();
// "/stat/v3/version.txt": the latest build, as a decimal number.
QByteArray Adresse_Version();
// "/stat/v3/vantrel": the latest program file; "/stat/v3/vantrel.sig": its Ed25519 signature.
QByteArray Adresse_Programme();
QByteArray Adresse_Signature();

// The usage ping's statistics page, "<server>/stat/?"; empty when the ping is turned off.
QByteArray Adresse_Stat();

// The page that announces a new build, for an interface language name ("espanol", "english",
// anything else: the maker's own).
QByteArray Page_Annonce(const QString& langue);

// The "win" request header: 256 upper-case hex digits that identify the program to the server.
QByteArray Entete_Win();

// The 32 bytes of the Ed25519 public key compiled into the program.
QByteArray Cle_Publique_Maj();

} // namespace vantrel
