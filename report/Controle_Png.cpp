#include "report/Controle_Png.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vantrel {

namespace {

struct Passe {
    qint64 lignes = 0;
    qint64 octets = 0; // one row, its filter byte included
};

// Walks the inflated rows: every row must start with a filter type 0..4.
class Lignes {
public:
    explicit Lignes(std::vector<Passe> passes) : passes_(std::move(passes)) { saute_vides(); }
    bool Avance(const unsigned char* p, qint64 n) {
        while (n > 0) {
            if (passe_ >= passes_.size())
                return false; // more data than rows
            if (dans_ligne_ == 0 && *p > 4)
                return false;
            const qint64 pas = std::min(n, passes_[passe_].octets - dans_ligne_);
            p += pas;
            n -= pas;
            dans_ligne_ += pas;
            if (dans_ligne_ == passes_[passe_].octets) {
                dans_ligne_ = 0;
                if (++ligne_ == passes_[passe_].lignes) {
                    ligne_ = 0;
                    ++passe_;
                    saute_vides();
                }
            }
        }
        return true;
    }
    bool Complet() const { return passe_ >= passes_.size(); }

private:
    void saute_vides() {
        while (passe_ < passes_.size() && passes_[passe_].lignes == 0)
            ++passe_;
    }
    std::vector<Passe> passes_;
    size_t passe_ = 0;
    qint64 ligne_ = 0;
    qint64 dans_ligne_ = 0;
};

bool Profondeur_Valide(int type, int bits) {
    switch (type) {
    case 0:
        return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
    case 3:
        return bits == 1 || bits == 2 || bits == 4 || bits == 8;
    case 2:
    case 4:
    case 6:
        return bits == 8 || bits == 16;
    default:
        return false;
    }
}

int Canaux(int type) {
    switch (type) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// One chunk: its type, its data and their length.
struct Morceau {
    QByteArrayView nom;
    const unsigned char* donnees = nullptr;
    quint32 n = 0;
};

// The chunk at pos, its length and CRC checked; pos moves past it. False when it is cut or
// damaged.
bool lit_morceau(QByteArrayView o, qint64& pos, Morceau& m) {
    if (o.size() - pos < 12)
        return false;
    const auto* d = reinterpret_cast<const unsigned char*>(o.data());
    const quint32 n = qFromBigEndian<quint32>(d + pos);
    if (n > 0x7FFFFFFFu || static_cast<qint64>(n) > o.size() - pos - 12)
        return false;
    m.nom = QByteArrayView(o.data() + pos + 4, 4);
    m.donnees = d + pos + 8;
    m.n = n;
    const quint32 crc = qFromBigEndian<quint32>(m.donnees + n);
    if (crc32(crc32(0, nullptr, 0), d + pos + 4, n + 4) != crc)
        return false;
    pos += 12 + n;
    return true;
}

// The header's geometry, checked against the size asked (0: any), and the rows it announces
// (seven passes when interlaced); null when the header is unusable.
std::unique_ptr<Lignes> lit_entete(const unsigned char* donnees, int largeur, int hauteur,
                                   int& type) {
    const quint32 w = qFromBigEndian<quint32>(donnees);
    const quint32 h = qFromBigEndian<quint32>(donnees + 4);
    const int bits = donnees[8];
    type = donnees[9];
    const int entrelace = donnees[12];
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu || !Profondeur_Valide(type, bits) ||
        donnees[10] != 0 || donnees[11] != 0 || entrelace > 1 ||
        (largeur > 0 && w != static_cast<quint32>(largeur)) ||
        (hauteur > 0 && h != static_cast<quint32>(hauteur)))
        return nullptr;
    const qint64 bits_pixel = static_cast<qint64>(bits) * Canaux(type);
    std::vector<Passe> passes;
    auto passe = [&](qint64 x0, qint64 y0, qint64 dx, qint64 dy) {
        const qint64 pw = w > x0 ? (w - x0 + dx - 1) / dx : 0;
        const qint64 ph = h > y0 ? (h - y0 + dy - 1) / dy : 0;
        passes.push_back({pw > 0 ? ph : 0, 1 + (pw * bits_pixel + 7) / 8});
    };
    if (entrelace == 0) {
        passe(0, 0, 1, 1);
    } else {
        passe(0, 0, 8, 8);
        passe(4, 0, 8, 8);
        passe(0, 4, 4, 8);
        passe(2, 0, 4, 4);
        passe(0, 2, 2, 4);
        passe(1, 0, 2, 2);
        passe(0, 1, 1, 2);
    }
    return std::make_unique<Lignes>(std::move(passes));
}

// The image data over its IDAT chunks: inflated piece by piece, its rows walked as they come.
class Flux_Image {
public:
    Flux_Image() = default;
    Flux_Image(const Flux_Image&) = delete;
    Flux_Image& operator=(const Flux_Image&) = delete;
    ~Flux_Image() {
        if (ouvert_)
            inflateEnd(&z_);
    }
    // False when the data is damaged or holds other rows than the header announced.
    bool Lit(const unsigned char* donnees, quint32 n, Lignes& lignes) {
        if (fin_)
            return true; // after the end of the stream: nothing more is read
        if (!ouvert_) {
            if (inflateInit(&z_) != Z_OK)
                return false;
            ouvert_ = true;
        }
        z_.next_in = const_cast<Bytef*>(donnees);
        z_.avail_in = n;
        unsigned char tampon[16384];
        while (z_.avail_in > 0 && !fin_) {
            z_.next_out = tampon;
            z_.avail_out = sizeof tampon;
            const int r = inflate(&z_, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
                return false;
            if (!lignes.Avance(tampon, static_cast<qint64>(sizeof tampon - z_.avail_out)))
                return false;
            fin_ = r == Z_STREAM_END;
            if (r == Z_BUF_ERROR && z_.avail_out != 0)
                break;
        }
        return true;
    }
    bool Fini() const { return fin_; }

private:
    z_stream z_{};
    bool ouvert_ = false;
    bool fin_ = false;
};

} // namespace

bool Png_Valide(QByteArrayView o, int largeur, int hauteur) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (o.size() < 8 || o.first(8) != QByteArrayView(signature, 8))
        return false;
    qint64 pos = 8;
    bool palette = false;
    int type = 0;
    std::unique_ptr<Lignes> lignes; // set by the header, the first chunk
    Flux_Image image;
    for (;;) {
        Morceau m;
        if (!lit_morceau(o, pos, m))
            return false;
        if (!lignes) {
            if (m.nom != "IHDR" || m.n != 13)
                return false;
            lignes = lit_entete(m.donnees, largeur, hauteur, type);
            if (!lignes)
                return false;
        } else if (m.nom == "IHDR") {
            return false;
        } else if (m.nom == "PLTE") {
            palette = m.n > 0 && m.n % 3 == 0;
            if (!palette)
                return false;
        } else if (m.nom == "IDAT") {
            if (!image.Lit(m.donnees, m.n, *lignes))
                return false;
        } else if (m.nom == "IEND") {
            break;
        }
    }
    return image.Fini() && lignes->Complet() && (type != 3 || palette);
}

bool Fichier_Png_Valide(const QString& chemin, int largeur, int hauteur) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The report's largest picture, the full grid of 1,000 keywords, is about 1 MB.
    if (f.size() > 256 * 1024 * 1024)
        return false;
    return Png_Valide(f.readAll(), largeur, hauteur);
}

} // namespace vantrel
