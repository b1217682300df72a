/*
 * Wraps OpenSSL's raw Ed25519 verification and SHA-256. Lit_Signature turns a signature body into
 * 64 raw bytes or an empty array, and Verifie_Signature checks those against data and a 32-byte
 * key. Empreinte hashes bytes so that a file can be compared before and after it is moved.
 */
#include "update/Signature.h"

#include <QCryptographicHash>
#include <memory>
#include <openssl/evp.h>

namespace vantrel {

QByteArray Lit_Signature(QByteArrayView corps) {
    // A body of exactly 64 bytes is taken raw, even if it is whitespace or hex text. Anything else
    // must trim to exactly 128 hex digits, and one stray character rejects it instead of being
    // skipped by fromHex.
    if (corps.size() == 64)
        return corps.toByteArray();
    const QByteArray t = corps.toByteArray().trimmed();
    if (t.size() != 128)
        return {};
    for (char c : t) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return {};
    }
    return QByteArray::fromHex(t);
}

bool Verifie_Signature(QByteArrayView donnees, QByteArrayView signature,
                       QByteArrayView cle_publique) {
    // The empty result of a rejected signature body fails here.
    if (signature.size() != 64 || cle_publique.size() != 32)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> cle(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(cle_publique.data()),
                                    static_cast<size_t>(cle_publique.size())),
        &EVP_PKEY_free);
    if (!cle)
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                      &EVP_MD_CTX_free);
    // Ed25519 in OpenSSL takes no separate digest, so the digest argument is null and verification
    // has to be the one-shot EVP_DigestVerify.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, cle.get()) != 1)
        return false;
    // Only 1 means valid; 0 for a bad signature and negative values for errors both give false.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(donnees.data()),
                            static_cast<size_t>(donnees.size())) == 1;
}

QByteArray Empreinte(QByteArrayView donnees) {
    return QCryptographicHash::hash(donnees, QCryptographicHash::Sha256);
}

} // namespace vantrel
