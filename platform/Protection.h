#pragma once
// User-bound protection of small secrets (account and proxy passwords): AES-256-GCM under a
// random key kept in the user's data folder, written as hex text (nonce, tag, ciphertext).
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
// opened (another user's key, bad hex, altered, another format) gives nullopt.
std::optional<QByteArray> Ouvre(QByteArrayView hex);

// The key file: $XDG_DATA_HOME (or ~/.local/share) + "/vantrel/protection.key".
QString Fichier_Cle();

} // namespace vantrel
