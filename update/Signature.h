#pragma once
// Authenticity of a downloaded program file: a detached Ed25519 signature over its bytes.
#include <QByteArray>
#include <QByteArrayView>

namespace vantrel {

// The 64 signature bytes of a signature file: the raw bytes, or their 128 hex digits (blanks
// around them allowed). Empty when the body is neither.
QByteArray Lit_Signature(QByteArrayView corps);

// True only when signature is a valid Ed25519 signature of donnees under the 32-byte public key.
bool Verifie_Signature(QByteArrayView donnees, QByteArrayView signature,
                       QByteArrayView cle_publique);

// SHA-256 of the bytes.
QByteArray Empreinte(QByteArrayView donnees);

} // namespace vantrel
