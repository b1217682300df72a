#include "Protection.h"

#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace vantrel {

namespace {

constexpr int Taille_Cle = 32;
constexpr int Taille_Nonce = 12;
constexpr int Taille_Tag = 16;

struct Libere_Ctx {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, Libere_Ctx>;

bool ecrit_tout(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

std::optional<QByteArray> lit_cle(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray cle = f.read(Taille_Cle + 1);
    if (cle.size() != Taille_Cle)
        return std::nullopt;
    return cle;
}

// Reads the user's key, creating it on first use. The new key is written whole into a
// private temporary file and linked to its name, so two processes never see half a key
// and the first one to link wins.
std::optional<QByteArray> cle(bool creer) {
    const QString chemin = Fichier_Cle();
    if (auto k = lit_cle(chemin))
        return k;
    if (!creer || QFile::exists(chemin))
        return std::nullopt;
    const QString dossier = QFileInfo(chemin).absolutePath();
    if (!QDir().mkpath(dossier))
        return std::nullopt;
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    unsigned char octets[Taille_Cle];
    if (RAND_bytes(octets, Taille_Cle) != 1)
        return std::nullopt;
    QByteArray modele = QFile::encodeName(chemin + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(modele.data()); // mode 0600
    if (fd < 0)
        return std::nullopt;
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ecrit_tout(fd, octets, Taille_Cle) &&
                    ::fsync(fd) == 0;
    ::close(fd);
    if (ok)
        ::link(modele.constData(), QFile::encodeName(chemin).constData());
    ::unlink(modele.constData());
    OPENSSL_cleanse(octets, sizeof octets);
    return lit_cle(chemin);
}

std::optional<QByteArray> depuis_hex(QByteArrayView hex) {
    if (hex.size() % 2)
        return std::nullopt;
    QByteArray out(hex.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int h = Valeur_Hex(hex[2 * i]);
        const int l = Valeur_Hex(hex[2 * i + 1]);
        if (h < 0 || l < 0)
            return std::nullopt;
        out[i] = static_cast<char>(h * 16 + l);
    }
    return out;
}

} // namespace

QString Fichier_Cle() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vantrel/protection.key");
}

QByteArray Protege(QByteArrayView clair) {
    if (clair.isEmpty())
        return {};
    const auto k = cle(true);
    if (!k)
        return {};
    unsigned char nonce[Taille_Nonce];
    if (RAND_bytes(nonce, Taille_Nonce) != 1)
        return {};
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return {};
    QByteArray chiffre(clair.size(), Qt::Uninitialized);
    unsigned char tag[Taille_Tag];
    int n = 0, fin = 0;
    const auto* pk = reinterpret_cast<const unsigned char*>(k->constData());
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, pk, nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(chiffre.data()), &n,
                          reinterpret_cast<const unsigned char*>(clair.data()),
                          static_cast<int>(clair.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(chiffre.data()) + n,
                            &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, Taille_Tag, tag) != 1)
        return {};
    QByteArray brut;
    brut.append(reinterpret_cast<const char*>(nonce), Taille_Nonce);
    brut.append(reinterpret_cast<const char*>(tag), Taille_Tag);
    brut.append(chiffre.constData(), n + fin);
    return brut.toHex().toUpper();
}

std::optional<QByteArray> Ouvre(QByteArrayView hex) {
    if (hex.isEmpty())
        return QByteArray();
    const auto brut = depuis_hex(hex);
    if (!brut || brut->size() <= Taille_Nonce + Taille_Tag)
        return std::nullopt;
    const auto k = cle(false);
    if (!k)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(brut->constData());
    const unsigned char* nonce = p;
    unsigned char tag[Taille_Tag];
    std::copy(p + Taille_Nonce, p + Taille_Nonce + Taille_Tag, tag);
    const unsigned char* chiffre = p + Taille_Nonce + Taille_Tag;
    const int taille = static_cast<int>(brut->size()) - Taille_Nonce - Taille_Tag;

    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    QByteArray clair(taille, Qt::Uninitialized);
    int n = 0, fin = 0;
    const auto* pk = reinterpret_cast<const unsigned char*>(k->constData());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, pk, nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clair.data()), &n, chiffre,
                          taille) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, Taille_Tag, tag) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clair.data()) + n, &fin) !=
            1)
        return std::nullopt;
    clair.truncate(n + fin);
    return clair;
}

} // namespace vantrel
