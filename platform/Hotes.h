#pragma once
// Built-in outside endpoints and the optional "hosts.csv" of the program folder that
// points them elsewhere (the local stand-in in tests and demos).
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace vantrel {

struct Remplacement_Hote {
    QByteArray hote;   // default host name, as in the address (lower case)
    QByteArray schema; // empty: connection-only override ("host:port")
    QByteArray vers_hote;
    int vers_port = 0;
};

// What Execute must do for one address.
struct Adresse_Resolue {
    QByteArray url;        // the address asked (rewritten for a "scheme://host:port" override)
    QByteArray connect_to; // CURLOPT_CONNECT_TO entry, empty when none
};

class Hotes {
public:
    // Reads "<dossier>hosts.csv" (cell 0 default host, cell 1 replacement); no file: no override.
    // Replaces the process-wide table.
    static void Charge(const QString& dossier);
    static void Definit(std::vector<Remplacement_Hote> remplacements);
    static void Vide();
    static std::vector<Remplacement_Hote> Liste();
    // Reads one replacement cell: "host:port" or "scheme://host[:port]"; nullopt when unreadable.
    static std::optional<Remplacement_Hote> Lit(QByteArray hote, QByteArray remplacement);
    // Applies the process-wide table to an address.
    static Adresse_Resolue Resout(const QByteArray& url);
    // The host an override sends the address to; empty when no override applies.
    static QByteArray Destination(const QByteArray& url);
};

// A loopback address: 127.0.0.0/8 or ::1 (written as addresses, brackets allowed).
bool Est_Bouclage(QByteArrayView hote);

// The names of the Google language table, by language index (UTF-8), as the site list shows
// them.
extern const std::array<const char*, 23> Langues_Google;
// Google's host for a language index of the Google language table ("www.google.fr" otherwise).
QByteArray Hote_Google(int langue);
// Path prefix before "/search" for that language: "/intl/ca" (10), "/intl/eo" (16), else empty.
QByteArray Chemin_Google(int langue);
// Bing's home page, asked by the connectivity test.
QByteArray Adresse_Bing();

} // namespace vantrel
