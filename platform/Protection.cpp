/*
 * Encrypts small secrets with AES-256-GCM under a 32-byte key and opens them again with every key
 * the user may have. Etat, one per process, keeps the portable folder, the service timeout and the
 * secret service's single answer. cle picks or creates the current key (portable file, else the
 * service's, else the user file, else a new key in the service or a new file), cree_fichier writes
 * new key files, and execute runs each secret-service job while pumping. Protege writes nonce, tag
 * and ciphertext as hex, which Ouvre decodes and tries with cles_connues, the current key first.
 */
#include "platform/Protection.h"

#include "platform/Pompe.h"
#include "store/Texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace vantrel {

namespace {

// AES-256 takes a 32-byte key; GCM takes a 12-byte nonce, and its full 16-byte tag is kept.
constexpr int Taille_Cle = 32;
constexpr int Taille_Nonce = 12;
constexpr int Taille_Tag = 16;

struct Libere_Ctx {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, Libere_Ctx>;

// Loops because write may store fewer bytes than asked; EINTR retries, while an error or a
// zero-byte write fails.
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
    // Reads one byte more than a key so that a longer file fails the size check: only a file of
    // exactly 32 bytes is a key.
    const QByteArray cle = f.read(Taille_Cle + 1);
    if (cle.size() != Taille_Cle)
        return std::nullopt;
    return cle;
}

std::optional<QByteArray> nouvelle_cle() {
    QByteArray cle(Taille_Cle, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(cle.data()), Taille_Cle) != 1)
        return std::nullopt;
    return cle;
}

// A key file made whole in a private temporary file and linked to its name, so two
// processes never see half a key and the first one to link wins. An existing file, even
// unreadable as a key, is never replaced.
std::optional<QByteArray> cree_fichier(const QString& chemin, bool dossier_prive) {
    // A key already there, perhaps linked a moment ago by another process, is used as it is.
    if (auto k = lit_cle(chemin))
        return k;
    // QFileInfo::exists is false for a link that leads nowhere, hence the second test: either way
    // the name is taken and no key is made.
    if (QFileInfo::exists(chemin) || QFileInfo(chemin).isSymLink())
        return std::nullopt;
    const QString dossier = QFileInfo(chemin).absolutePath();
    if (dossier_prive) {
        if (!QDir().mkpath(dossier))
            return std::nullopt;
        // Only the user's configuration folder is made owner-only; the portable folder keeps its
        // modes, and the result is not checked.
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    auto octets = nouvelle_cle();
    if (!octets)
        return std::nullopt;
    // mkstemp replaces the six X in place with a unique suffix, so modele then holds the temporary
    // name.
    QByteArray modele = QFile::encodeName(chemin + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(modele.data()); // mode 0600
    if (fd < 0)
        return std::nullopt;
    // fsync comes before link, so the name never points at a file whose 32 bytes are not yet on
    // disk.
    const bool ok =
        ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
        ecrit_tout(fd, reinterpret_cast<const unsigned char*>(octets->constData()), Taille_Cle) &&
        ::fsync(fd) == 0;
    ::close(fd);
    // link fails when the name already exists, so of two racing processes only the first links its
    // key; the result is not needed, since the final read returns whichever key won.
    if (ok)
        ::link(modele.constData(), QFile::encodeName(chemin).constData());
    ::unlink(modele.constData());
    OPENSSL_cleanse(octets->data(), Taille_Cle);
    // Returns the key that now holds the name, ours or another process's, or nullopt when nothing
    // readable got there.
    return lit_cle(chemin);
}

struct Etat {
    QString portable; // program folder of portable secrets; empty: the user's places
    int delai_service_ms = 30 * 1000;
    // The secret service, asked once per process.
    bool service_demande = false;
    bool service_repond = false; // it answered (with the key or with "no such entry")
    // Set from a 32-byte answer of the service, or after a new key was written there.
    std::optional<QByteArray> cle_service;
};

Etat& etat() {
    static Etat e;
    return e;
}

constexpr const char* Service = "Vantrel";
constexpr const char* Entree = "protection key";

bool service_possible() {
    // Without an application object or a named session bus the service is not asked, and keys go
    // to the user file.
    return QCoreApplication::instance() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

// Runs a job of the secret service to its end, pumping meanwhile; false when it did not end
// in time (it then deletes itself whenever it ends).
bool execute(QKeychain::Job* job) {
    bool fini = false;
    const QMetaObject::Connection c =
        QObject::connect(job, &QKeychain::Job::finished, [&fini] { fini = true; });
    // The job must not delete itself on finishing: it is deleted below after the wait, or left to
    // delete itself on timeout.
    job->setAutoDelete(false);
    job->setKey(QString::fromLatin1(Entree));
    job->start();
    // The wait's own result is not used; fini alone tells whether the job finished.
    Pompe::Attend(
        [&fini] {
            // A program that set no pump of its own still runs this thread's events: the
            // service's answers arrive through them.
            if (!Pompe::Actif())
                QCoreApplication::processEvents();
            return fini;
        },
        etat().delai_service_ms);
    // This handler points at fini on this stack, so it is removed before returning in both cases.
    QObject::disconnect(c);
    if (!fini) {
        // Nobody waits for its answer any more: what it would tell lives on this stack.
        QObject::disconnect(job, nullptr, nullptr, nullptr);
        job->setAutoDelete(true);
        return false;
    }
    delete job;
    return true;
}

void demande_service() {
    Etat& e = etat();
    if (e.service_demande)
        return;
    // Marked before the checks: a missing bus or a timeout is not retried until Oublie_Cles.
    e.service_demande = true;
    if (!service_possible())
        return;
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(Service));
    QKeychain::Error erreur = QKeychain::OtherError;
    QByteArray donnees;
    // The handler writes into this frame's locals; execute removes it when the job has not
    // finished by the deadline.
    QObject::connect(job, &QKeychain::Job::finished, [&erreur, &donnees](QKeychain::Job* j) {
        erreur = j->error();
        donnees = static_cast<QKeychain::ReadPasswordJob*>(j)->binaryData();
    });
    // On timeout service_repond stays false, so a new key goes to the user file.
    if (!execute(job))
        return;
    // An answer of any other size is ignored and counts as no answer.
    if (erreur == QKeychain::NoError && donnees.size() == Taille_Cle) {
        e.service_repond = true;
        e.cle_service = donnees;
    } else if (erreur == QKeychain::EntryNotFound) {
        e.service_repond = true;
    }
    OPENSSL_cleanse(donnees.data(), static_cast<size_t>(donnees.size()));
}

bool ecrit_service(const QByteArray& cle) {
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(Service));
    job->setBinaryData(cle);
    QKeychain::Error erreur = QKeychain::OtherError;
    QObject::connect(job, &QKeychain::Job::finished,
                     [&erreur](QKeychain::Job* j) { erreur = j->error(); });
    return execute(job) && erreur == QKeychain::NoError;
}

QString fichier_utilisateur() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vantrel/protection.key");
}

QString fichier_portable() {
    // Relies on portable ending with '/'.
    return etat().portable + QStringLiteral("protection.key");
}

// The key Protege uses, created when asked and none exists yet.
std::optional<QByteArray> cle(bool creer) {
    Etat& e = etat();
    // With portable secrets, neither the service nor the user file is consulted for the current
    // key.
    if (!e.portable.isEmpty())
        return creer ? cree_fichier(fichier_portable(), false) : lit_cle(fichier_portable());
    demande_service();
    // The service's key comes before the user file, so a file kept from earlier becomes an older
    // key that Ouvre still tries.
    if (e.cle_service)
        return e.cle_service;
    if (auto k = lit_cle(fichier_utilisateur()))
        return k;
    if (!creer)
        return std::nullopt;
    // A new key goes to the service only when it answered; if the write fails, a new key file is
    // made instead, and this key is dropped.
    if (e.service_repond) {
        if (auto k = nouvelle_cle()) {
            if (ecrit_service(*k)) {
                e.cle_service = k;
                return k;
            }
        }
    }
    return cree_fichier(fichier_utilisateur(), true);
}

// Every key of the user's that may open a value, the current one first.
std::vector<QByteArray> cles_connues() {
    std::vector<QByteArray> v;
    const auto ajoute = [&v](const std::optional<QByteArray>& k) {
        // A key found twice is tried once, for example a service key that is both current and the
        // service's.
        if (k && std::find(v.begin(), v.end(), *k) == v.end())
            v.push_back(*k);
    };
    // In portable mode the portable key comes first, then the service and user keys, so values
    // protected before portable secrets were chosen still open and report an older key.
    ajoute(cle(false));
    demande_service();
    ajoute(etat().cle_service);
    ajoute(lit_cle(fichier_utilisateur()));
    return v;
}

std::optional<QByteArray> depuis_hex(QByteArrayView hex) {
    // An odd length cannot be whole bytes. Each pair becomes one byte ("0A" gives 10), and any
    // non-hex digit rejects the whole text.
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
    return etat().portable.isEmpty() ? fichier_utilisateur() : fichier_portable();
}

// Mirrors the choice cle(true) would make, without creating anything.
Lieu_Cle Lieu_Cle_Courante() {
    Etat& e = etat();
    if (!e.portable.isEmpty())
        return Lieu_Cle::Dossier_Programme;
    demande_service();
    if (e.cle_service)
        return Lieu_Cle::Service_Secrets;
    if (lit_cle(fichier_utilisateur()))
        return Lieu_Cle::Fichier_Utilisateur;
    // No key yet: cle(true) would try the service first when it answered, else the user file.
    return e.service_repond ? Lieu_Cle::Service_Secrets : Lieu_Cle::Fichier_Utilisateur;
}

void Secrets_Portables(const QString& dossier_programme) {
    etat().portable = dossier_programme;
}

void Delai_Service_Secrets_ms(int ms) {
    etat().delai_service_ms = ms;
}

void Oublie_Cles() {
    Etat& e = etat();
    // The cached key is wiped before it is dropped; the portable folder and the timeout stay as
    // set.
    if (e.cle_service)
        OPENSSL_cleanse(e.cle_service->data(), Taille_Cle);
    e.service_demande = false;
    e.service_repond = false;
    e.cle_service.reset();
}

QByteArray Protege(QByteArrayView clair) {
    // Empty text stays empty without touching any key.
    if (clair.isEmpty())
        return {};
    const auto k = cle(true);
    if (!k)
        return {};
    unsigned char nonce[Taille_Nonce];
    // A fresh random nonce for each value, so no nonce serves two secrets under the same GCM key.
    if (RAND_bytes(nonce, Taille_Nonce) != 1)
        return {};
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return {};
    // GCM adds no padding: the ciphertext is as long as the text.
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
    // Nonce, tag, then ciphertext, in upper-case hex: a 5-byte secret gives (12 + 16 + 5) × 2 = 66
    // characters.
    return brut.toHex().toUpper();
}

namespace {

// Expects brut to be longer than nonce and tag, as Ouvre checks, and reads the three parts at
// their fixed offsets.
std::optional<QByteArray> dechiffre(const QByteArray& brut, const QByteArray& k) {
    const auto* p = reinterpret_cast<const unsigned char*>(brut.constData());
    const unsigned char* nonce = p;
    unsigned char tag[Taille_Tag];
    std::copy(p + Taille_Nonce, p + Taille_Nonce + Taille_Tag, tag);
    const unsigned char* chiffre = p + Taille_Nonce + Taille_Tag;
    const int taille = static_cast<int>(brut.size()) - Taille_Nonce - Taille_Tag;

    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    QByteArray clair(taille, Qt::Uninitialized);
    int n = 0, fin = 0;
    const auto* pk = reinterpret_cast<const unsigned char*>(k.constData());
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

} // namespace

std::optional<QByteArray> Ouvre(QByteArrayView hex, bool* cle_courante) {
    // Set first, so empty text reports the current key.
    if (cle_courante)
        *cle_courante = true;
    if (hex.isEmpty())
        return QByteArray();
    const auto brut = depuis_hex(hex);
    // At least one byte of ciphertext is needed, since Protege never protects empty text.
    if (!brut || brut->size() <= Taille_Nonce + Taille_Tag)
        return std::nullopt;
    // Read without creating, only to tell whether the key that opens the value is the current one.
    const auto courante = cle(false);
    for (QByteArray& k : cles_connues()) {
        auto clair = dechiffre(*brut, k);
        const bool est_courante = courante && k == *courante;
        // Each copy is wiped right after its attempt.
        OPENSSL_cleanse(k.data(), static_cast<size_t>(k.size()));
        if (clair) {
            if (cle_courante)
                *cle_courante = est_courante;
            return clair;
        }
    }
    return std::nullopt;
}

} // namespace vantrel
