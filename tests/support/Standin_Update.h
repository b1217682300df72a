#pragma once
// The maker's update server on the stand-in: the version file, the program file and its
// signature (good, bad, missing, truncated, in hex) and the statistics page of the usage ping;
// the root that the reachability test asks is the stand-in's own home page. Every request is
// recorded by the stand-in.
#include "Standin.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vantrel::test {

// An Ed25519 key pair of a test's own.
struct Paire_Ed25519 {
    QByteArray privee;   // 32-byte seed
    QByteArray publique; // 32 bytes
    static Paire_Ed25519 Nouvelle();
    // The development pair whose public half is the default built-in key.
    static Paire_Ed25519 Developpement();
    QByteArray Signe(QByteArrayView donnees) const; // 64 bytes
};

enum class Forme_Signature {
    Bonne,        // 64 raw bytes by the development key
    Hex,          // the same, as 128 hex digits and a line break
    Mauvaise,     // 64 bytes by another key
    Absente,      // 404
    Tronquee,     // the first 40 bytes of a good one
    Autre_Fichier // a good signature of other bytes
};

struct Publication {
    QByteArray version = "74"; // body of the version file
    int statut_version = 200;
    QByteArray programme = "#!/bin/sh\nexit 0\n";
    Forme_Signature signature = Forme_Signature::Bonne;
    bool programme_absent = false; // 404 for the program file
};

// Serves the publication at the paths of the built-in addresses (any host reaches them).
void Sert_Mise_A_Jour(Standin& s, const Publication& p);

// Adds to "<dossier>hosts.csv" (kept otherwise) the update server's and the statistics
// server's hosts, sent to the stand-in with their scheme replaced.
void Ecrit_Hosts_Maj(const QString& dossier, const Standin& s);

} // namespace vantrel::test
