#pragma once
// User-bound protection of small secrets (account, proxy and service passwords and keys):
// AES-256-GCM under a random key of the user's, written as hex text (nonce, tag, ciphertext).
// The key never lives in the program folder, so a copy of the folder (a backup, a synced
// folder, another account) carries no secret it can open. It lives in the desktop's secret
// service, else in a private file of the user's configuration; only a program folder whose
// user chose portable secrets keeps it beside its data.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace vantrel {

// Protects a secret for the current user; the result is hex text, two digits per byte.
// Empty text stays empty. When no key can be read or created, the result is empty too:
// the secret is then not kept, never kept in clear.
QByteArray Protege(QByteArrayView clair);

// Opens a value made by Protege. Empty text opens to empty text. A value that cannot be
// opened (another user's key, a copied folder, bad hex, altered, another format) gives
// nullopt. cle_courante, when given, tells whether it opened with the key Protege uses now
// (false: with an older key of the user's, so it should be protected again when saved).
std::optional<QByteArray> Ouvre(QByteArrayView hex, bool* cle_courante = nullptr);

// Where the keys are looked for, in this order.
enum class Lieu_Cle {
    Dossier_Programme,  // "protection.key" in the program folder: portable secrets chosen
    Service_Secrets,    // the desktop's secret service (a session bus answering)
    Fichier_Utilisateur // $XDG_CONFIG_HOME/vantrel/protection.key, mode 0600
};

// The key file of the user: $XDG_CONFIG_HOME (or ~/.config) + "/vantrel/protection.key";
// with portable secrets, the program folder's "protection.key".
QString Fichier_Cle();
// Where Protege puts (or would create) its key.
Lieu_Cle Lieu_Cle_Courante();

// Portable secrets for the process: the key goes into (and is read from) dossier_programme
// (ending with '/'); empty: the user's own places (the default). Set when the settings of a
// folder are read.
void Secrets_Portables(const QString& dossier_programme);

// The secret service is asked only when a session bus is named ($DBUS_SESSION_BUS_ADDRESS)
// and an application object runs; an answer is awaited at most this long (pumping).
void Delai_Service_Secrets_ms(int ms);
// Keys read are kept for the process; this forgets them (tests, a change of user place).
void Oublie_Cles();

} // namespace vantrel
