#pragma once
// The names of the data files of a program folder, named here only: the program folder
// object (programme/Dossier_Ouvert) and the few loaders below it build their paths from these.
#include <QString>

namespace vantrel::Fichiers_Donnees {

inline constexpr char Reglages[] = "Conf3.csv";
inline constexpr char Sites[] = "URL.csv";
inline constexpr char Mots[] = "MotClef.csv";
inline constexpr char Historique[] = "positions.csv";
inline constexpr char Concurrence[] = "Concurrence.csv";
inline constexpr char Hotes[] = "hosts.csv";
inline constexpr char News[] = "rss_conf.txt";
inline constexpr char Proxies[] = "proxy.txt";
inline constexpr char Source[] = "source.csv";
inline constexpr char Fournisseurs[] = "api.csv";
inline constexpr char Langues[] = "lang/";

// The path of a data file; dossier ends with '/'.
inline QString Chemin(const QString& dossier, const char* nom) {
    return dossier + QLatin1String(nom);
}

} // namespace vantrel::Fichiers_Donnees
