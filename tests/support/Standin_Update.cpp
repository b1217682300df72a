#include "Standin_Update.h"

#include "store/TableauAnsiString.h"
#include "update/Adresses_Maj.h"

#include <QUrl>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace vantrel::test {
namespace {

// The private half of the development key (public: the default VANTREL_UPDATE_KEY).
constexpr const char* Graine_Developpement =
    "c6a482c844581cbed34952e5e312d45901b6e85961005ba565a545b14cb8a0f5";

using Cle = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Cle cle_privee(const QByteArray& graine) {
    // Yields a null Cle when OpenSSL rejects the seed, for example one that is not 32 bytes; paire
    // and Signe test for that.
    return Cle(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(graine.data()),
                                            static_cast<size_t>(graine.size())),
               &EVP_PKEY_free);
}

Paire_Ed25519 paire(const Cle& k) {
    if (!k)
        throw std::runtime_error("no Ed25519 key");
    Paire_Ed25519 p;
    size_t n = 32;
    p.privee.resize(32);
    p.publique.resize(32);
    EVP_PKEY_get_raw_private_key(k.get(), reinterpret_cast<unsigned char*>(p.privee.data()), &n);
    // The first call rewrites n with the length it wrote, so n is reset before the public half is
    // read.
    n = 32;
    EVP_PKEY_get_raw_public_key(k.get(), reinterpret_cast<unsigned char*>(p.publique.data()), &n);
    return p;
}

QByteArray hote(const QByteArray& adresse) {
    return QUrl(QString::fromUtf8(adresse)).host().toUtf8();
}

QByteArray chemin(const QByteArray& adresse) {
    return QUrl(QString::fromUtf8(adresse)).path().toUtf8();
}

} // namespace

Paire_Ed25519 Paire_Ed25519::Nouvelle() {
    EVP_PKEY* k = nullptr;
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &k) != 1)
        throw std::runtime_error("no Ed25519 key");
    // paire reads back the raw seed and public key, so the returned pair can rebuild the key in
    // Signe.
    return paire(Cle(k, &EVP_PKEY_free));
}

Paire_Ed25519 Paire_Ed25519::Developpement() {
    return paire(cle_privee(QByteArray::fromHex(Graine_Developpement)));
}

QByteArray Paire_Ed25519::Signe(QByteArrayView donnees) const {
    const Cle k = cle_privee(privee);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                      &EVP_MD_CTX_free);
    QByteArray sig(64, '\0');
    size_t n = 64;
    // Ed25519 takes no separate digest: the digest argument is null and the whole message is
    // signed in one EVP_DigestSign call.
    if (!k || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(donnees.data()),
                       static_cast<size_t>(donnees.size())) != 1)
        throw std::runtime_error("Ed25519 signing failed");
    return sig;
}

void Sert_Mise_A_Jour(Standin& s, const Publication& p) {
    // With no statistics address, a route is still registered at /stat/, the path of the fallback
    // address.
    s.route(chemin(Adresse_Stat().isEmpty() ? QByteArray("http://h/stat/") : Adresse_Stat()),
            Reponse_Script(200, "<html>ok</html>"));
    s.route(chemin(Adresse_Version()), Reponse_Script(p.statut_version, p.version, "text/plain"));
    s.route(chemin(Adresse_Programme()),
            p.programme_absent ? Reponse_Script(404, "<html>Not found</html>")
                               : Reponse_Script(200, p.programme, "application/octet-stream"));
    const Paire_Ed25519 dev = Paire_Ed25519::Developpement();
    QByteArray sig;
    int statut = 200;
    switch (p.signature) {
    case Forme_Signature::Bonne:
        sig = dev.Signe(p.programme);
        break;
    case Forme_Signature::Hex:
        sig = dev.Signe(p.programme).toHex() + "\n";
        break;
    case Forme_Signature::Mauvaise:
        // A fresh pair on each call, so the signature is well formed but made by a key other than
        // the development one.
        sig = Paire_Ed25519::Nouvelle().Signe(p.programme);
        break;
    case Forme_Signature::Absente:
        statut = 404;
        sig = "<html>Not found</html>";
        break;
    case Forme_Signature::Tronquee:
        sig = dev.Signe(p.programme).left(40);
        break;
    case Forme_Signature::Autre_Fichier:
        // Signs the program with one extra byte appended, so the signature is valid but covers
        // other contents.
        sig = dev.Signe(p.programme + "x");
        break;
    }
    s.route(chemin(Adresse_Signature()), Reponse_Script(statut, sig, "application/octet-stream"));
}

void Ecrit_Hosts_Maj(const QString& dossier, const Standin& s) {
    TableauAnsiString t;
    t.Charge(dossier + QStringLiteral("hosts.csv"));
    // The version host is always written; the statistics host is written only when its address
    // exists and its host differs. The program and signature addresses get no row of their own
    // here.
    QList<QByteArray> hotes{hote(Adresse_Version())};
    if (!Adresse_Stat().isEmpty() && !hotes.contains(hote(Adresse_Stat())))
        hotes.append(hote(Adresse_Stat()));
    for (const QByteArray& h : hotes) {
        Ligne l;
        l[0] = h;
        l[1] = s.base();
        t.Ajoute(l);
    }
    t.Sauve();
}

} // namespace vantrel::test
