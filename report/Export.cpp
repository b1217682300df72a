#include "report/Export.h"

#include "stats/Statistiques.h"
#include "store/Erreurs.h"
#include "store/Recherche.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vantrel {

namespace {

// What one Windows-1252 byte becomes in a CSV field and in a JSON string: its UTF-8, with
// the command line's rule for control characters (C0, DEL and the bytes that decode to C1):
// "?" in CSV, \u00XX in JSON, and each format's own escapes.
struct Forme_Octet {
    char o[8];
    uint8_t n;
};
struct Tables_Octets {
    std::array<Forme_Octet, 256> csv{};
    std::array<Forme_Octet, 256> json{};
    std::array<bool, 256> guillemets{}; // a CSV field holding this byte is quoted
    Tables_Octets() {
        static const char hex[] = "0123456789abcdef";
        const auto pose = [](Forme_Octet& f, QByteArrayView v) {
            std::memcpy(f.o, v.data(), static_cast<size_t>(v.size()));
            f.n = static_cast<uint8_t>(v.size());
        };
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QByteArray u = Vers_Unicode(QByteArrayView(&c, 1)).toUtf8();
            int code = -1; // the control character, if it is one
            if (b < 0x20 || b == 0x7F)
                code = b;
            else if (u.size() == 2 && static_cast<unsigned char>(u[0]) == 0xC2 &&
                     static_cast<unsigned char>(u[1]) <= 0x9F)
                code = static_cast<unsigned char>(u[1]);
            auto& fc = csv[static_cast<size_t>(b)];
            auto& fj = json[static_cast<size_t>(b)];
            if (code >= 0) {
                pose(fc, "?");
                const char e[6] = {'\\', 'u', '0', '0', hex[code >> 4], hex[code & 15]};
                pose(fj, QByteArrayView(e, 6));
            } else if (c == '"') {
                pose(fc, "\"\"");
                pose(fj, "\\\"");
            } else if (c == '\\') {
                pose(fc, "\\");
                pose(fj, "\\\\");
            } else {
                pose(fc, u);
                pose(fj, u);
            }
            guillemets[static_cast<size_t>(b)] = c == ',' || c == '"' || c == '\r' || c == '\n';
        }
    }
};
const Tables_Octets& tables() {
    static const Tables_Octets t;
    return t;
}

// Eight bytes at once: none needs more than a copy (printable ASCII other than the two
// characters the format escapes or quotes).
constexpr uint64_t Un = 0x0101010101010101ULL;
constexpr uint64_t Haut = 0x8080808080808080ULL;
inline bool Un_Nul(uint64_t v) {
    return ((v - Un) & ~v & Haut) != 0;
}
template <char A, char B> inline bool Simples(uint64_t x) {
    return !(x & Haut) && !((x - Un * 0x20) & ~x & Haut) && !Un_Nul(x ^ (Un * 0x7F)) &&
           !Un_Nul(x ^ (Un * static_cast<unsigned char>(A))) &&
           !Un_Nul(x ^ (Un * static_cast<unsigned char>(B)));
}

// Copies the leading eight-byte runs that need nothing but a copy; returns how many bytes
// were copied (a multiple of eight).
template <char A, char B> inline qsizetype Copie_Simples(char*& p, const char* s, qsizetype n) {
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        std::memcpy(&x, s + i, 8);
        if (!Simples<A, B>(x))
            break;
        std::memcpy(p, &x, 8);
        p += 8;
    }
    return i;
}

// Spreadsheets run a cell that begins with one of these.
inline bool Formule(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// A CSV field from Windows-1252 text, converted and quoted in one pass; room for
// 3 * size + 4 bytes is needed.
char* Champ_Csv(char* p, QByteArrayView v, bool garde) {
    const Tables_Octets& t = tables();
    char* const debut = p;
    if (garde && !v.isEmpty() && Formule(v.front()))
        *p++ = '\'';
    const char* s = v.data();
    const qsizetype n = v.size();
    qsizetype i = Copie_Simples<',', '"'>(p, s, n);
    bool guillemets = false;
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (t.guillemets[b] && !guillemets) {
            // Found late: the opening quote goes before what is written already.
            std::memmove(debut + 1, debut, static_cast<size_t>(p - debut));
            *debut = '"';
            ++p;
            guillemets = true;
        }
        const Forme_Octet& f = t.csv[b];
        std::memcpy(p, f.o, 4);
        p += f.n;
    }
    if (guillemets)
        *p++ = '"';
    return p;
}

// A JSON string from Windows-1252 text; room for 6 * size + 2 bytes is needed.
char* Chaine_Json(char* p, QByteArrayView v) {
    const Tables_Octets& t = tables();
    *p++ = '"';
    const char* s = v.data();
    const qsizetype n = v.size();
    qsizetype i = Copie_Simples<'\\', '"'>(p, s, n);
    for (; i < n; ++i) {
        const Forme_Octet& f = t.json[static_cast<unsigned char>(s[i])];
        std::memcpy(p, f.o, 8);
        p += f.n;
    }
    *p++ = '"';
    return p;
}

// A numeric cell: spaces around, an optional sign, 1 to 18 digits (leading zeros, "+3" and
// " 4 " read as the program reads them); anything else is no number.
bool Lit_Nombre(QByteArrayView v, qint64& x) {
    v = v.trimmed();
    if (v.isEmpty())
        return false;
    const bool moins = v.front() == '-';
    if (moins || v.front() == '+')
        v = v.sliced(1);
    if (v.isEmpty() || v.size() > 18)
        return false;
    qint64 r = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return false;
        r = r * 10 + (c - '0');
    }
    x = moins ? -r : r;
    return true;
}

char* Nombre(char* p, QByteArrayView v, bool json) {
    qint64 x;
    if (Lit_Nombre(v, x))
        return std::to_chars(p, p + 20, x).ptr;
    if (json) {
        std::memcpy(p, "null", 4);
        p += 4;
    }
    return p;
}

char* Copie(char* p, const char* s) {
    const size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    return p + n;
}

// The records of history rows, handed row by row, written into one buffer that goes out
// in pieces.
class Ecrivain {
public:
    Ecrivain(const Filtre_Export& f, Forme_Export forme, const Ecrit_Export& ecrit)
        : f_(f), csv_(forme.format == Format_Export::Csv), garde_(!forme.brut), ecrit_(ecrit) {
        tampon_.resize(Bloc + 4096);
        const char* tete =
            csv_ ? "date,site,keyword,position,url,results,visits,aggregate\r\n" : "[";
        n_ = Copie(tampon_.data(), tete) - tampon_.data();
    }

    void rangee(const QByteArrayView* c) {
        const QByteArrayView d = c[H_Date];
        if (d.isEmpty())
            return; // a deleted row
        const QByteArrayView site = c[H_Site];
        if (!f_.tous) {
            bool garde = false;
            for (const QByteArray& s : f_.sites)
                garde = garde || site == QByteArrayView(s);
            if (!garde)
                return;
        }
        ++b_.lignes_sites;
        if (taille_date_ < 0 || d != QByteArrayView(date_lue_, taille_date_)) {
            // A date cell longer than the room kept is no date anyway: read each time.
            taille_date_ = std::min<qsizetype>(d.size(), sizeof date_lue_);
            std::memcpy(date_lue_, d.data(), static_cast<size_t>(taille_date_));
            if (taille_date_ < d.size())
                taille_date_ = -1;
            date_ok_ = Date_Iso(d);
        }
        if (!date_ok_) {
            ++b_.dates_illisibles;
            return;
        }
        if ((f_.debut.isValid() && jour_ < f_.debut) || (f_.fin.isValid() && jour_ > f_.fin))
            return;
        const QByteArrayView mot = c[H_MotClef];
        const QByteArrayView url = c[H_Url_Trouvee];
        const bool agregat = Indice_Resume(mot) >= 0;
        // Room for the longest form of every cell.
        const qsizetype taille = site.size() + mot.size() + url.size() + c[H_Position].size() +
                                 c[H_Nb_Resultats].size() + c[H_Visites].size();
        char* p = place(6 * taille + 256);
        if (csv_) {
            p = std::copy_n(iso_, 10, p);
            *p++ = ',';
            p = Champ_Csv(p, site, garde_);
            *p++ = ',';
            p = Champ_Csv(p, mot, garde_);
            *p++ = ',';
            p = Nombre(p, c[H_Position], false);
            *p++ = ',';
            p = Champ_Csv(p, url, garde_);
            *p++ = ',';
            p = Nombre(p, c[H_Nb_Resultats], false);
            *p++ = ',';
            p = Nombre(p, c[H_Visites], false);
            p = Copie(p, agregat ? ",true\r\n" : ",false\r\n");
        } else {
            p = Copie(p, b_.lignes == 0 ? "\n{\"date\":\"" : ",\n{\"date\":\"");
            p = std::copy_n(iso_, 10, p);
            p = Copie(p, "\",\"site\":");
            p = Chaine_Json(p, site);
            p = Copie(p, ",\"keyword\":");
            p = Chaine_Json(p, mot);
            p = Copie(p, ",\"position\":");
            p = Nombre(p, c[H_Position], true);
            p = Copie(p, ",\"url\":");
            p = Chaine_Json(p, url);
            p = Copie(p, ",\"results\":");
            p = Nombre(p, c[H_Nb_Resultats], true);
            p = Copie(p, ",\"visits\":");
            p = Nombre(p, c[H_Visites], true);
            p = Copie(p, agregat ? ",\"aggregate\":true}" : ",\"aggregate\":false}");
        }
        n_ = p - tampon_.data();
        ++b_.lignes;
    }

    Bilan_Export fin() {
        if (!csv_) {
            char* p = place(8);
            n_ = Copie(p, b_.lignes == 0 ? "]\n" : "\n]\n") - tampon_.data();
        }
        ecrit_(QByteArrayView(tampon_.constData(), n_));
        n_ = 0;
        return b_;
    }

private:
    static constexpr qsizetype Bloc = 256 * 1024;

    // Room for k more bytes; what is written goes out first when the buffer is full.
    char* place(qsizetype k) {
        if (n_ + k > tampon_.size() || n_ >= Bloc) {
            if (n_ > 0)
                ecrit_(QByteArrayView(tampon_.constData(), n_));
            n_ = 0;
            if (k > tampon_.size())
                tampon_.resize(k); // a row longer than the buffer
        }
        return tampon_.data() + n_;
    }

    // "yyyy-mm-dd" of a history date, read as the statistics read it.
    bool Date_Iso(QByteArrayView d) {
        jour_ = Lit_Date(d);
        if (!jour_.isValid())
            return false;
        const int v[3] = {jour_.year(), jour_.month(), jour_.day()};
        const int largeurs[3] = {4, 2, 2};
        char* p = iso_;
        for (int k = 0; k < 3; ++k) {
            if (k > 0)
                *p++ = '-';
            int x = v[k];
            for (int i = largeurs[k] - 1; i >= 0; --i, x /= 10)
                p[i] = static_cast<char>('0' + x % 10);
            p += largeurs[k];
        }
        return true;
    }

    const Filtre_Export& f_;
    const bool csv_;
    const bool garde_;
    const Ecrit_Export& ecrit_;
    QByteArray tampon_;
    qsizetype n_ = 0;
    Bilan_Export b_;
    // Rows of a day come together: each date is read once per run.
    char date_lue_[16] = {};
    qsizetype taille_date_ = -1; // -1: none kept
    bool date_ok_ = false;
    QDate jour_;
    char iso_[10] = {};
};

bool Commence_Par_Bom(QByteArrayView o) {
    return o.startsWith("\xEF\xBB\xBF") || o.startsWith("\xFF\xFE") || o.startsWith("\xFE\xFF");
}

} // namespace

void Chaine_Json(QByteArray& o, QByteArrayView ansi) {
    const qsizetype n = o.size();
    o.resize(n + 6 * ansi.size() + 2);
    o.truncate(Chaine_Json(o.data() + n, ansi) - o.constData());
}

Bilan_Export Exporte(const TableauAnsiString& h, const Filtre_Export& f, Forme_Export forme,
                     const Ecrit_Export& ecrit) {
    Ecrivain e(f, forme, ecrit);
    std::array<QByteArrayView, Colonnes_Table> c;
    for (int i = 0; i < h.Nombre(); ++i) {
        for (int k = 0; k < Colonnes_Table; ++k)
            c[static_cast<size_t>(k)] = h.Cellule(i, k);
        e.rangee(c.data());
    }
    return e.fin();
}

Bilan_Export Exporte_Fichier(const QString& chemin, const Filtre_Export& f, Forme_Export forme,
                             const Ecrit_Export& ecrit, qint64 morceau) {
    QFile fichier(chemin);
    if (!fichier.exists())
        return Ecrivain(f, forme, ecrit).fin();
    // Read, never mapped: a file shortened meanwhile ends as a short read (as a load does).
    if (!fichier.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw ErreurFichier(chemin, fichier.errorString());
    const auto lis = [&](char* dans, qint64 n) {
        const qint64 lu = fichier.read(dans, n);
        if (lu < 0)
            throw ErreurFichier(chemin, fichier.errorString());
        return lu;
    };
    morceau = std::max<qint64>(morceau, 16);
    QByteArray tampon(morceau, Qt::Uninitialized);
    qint64 garde = 0; // the start of a line whose end is not read yet
    bool premier = true;
    std::array<QByteArrayView, Colonnes_Table> c;
    Ecrivain e(f, forme, ecrit);
    for (;;) {
        if (garde == tampon.size())
            tampon.resize(tampon.size() * 2); // a line longer than the buffer
        const qint64 lu = lis(tampon.data() + garde, tampon.size() - garde);
        const qint64 plein = garde + lu;
        if (premier && Commence_Par_Bom(QByteArrayView(tampon.constData(), plein))) {
            // A file announcing its encoding is converted whole, as a load converts it.
            fichier.close();
            TableauAnsiString t;
            t.Charge(chemin);
            return Exporte(t, f, forme, ecrit);
        }
        premier = false;
        const bool dernier = lu == 0;
        const char* p = tampon.constData();
        const char* const fin = p + plein;
        // Lines cut as a load cuts them: CR, LF or CR LF; blank lines make no row; the
        // fields past the tenth are dropped.
        while (p < fin) {
            const char* debut_champ = p;
            int k = 0;
            const char* q = p;
            for (; q < fin && *q != '\n' && *q != '\r'; ++q) {
                if (*q == '\t' && k < Colonnes_Table) {
                    c[static_cast<size_t>(k++)] = QByteArrayView(debut_champ, q);
                    debut_champ = q + 1;
                }
            }
            if (q == fin && !dernier)
                break;
            if (q > p) {
                if (k < Colonnes_Table)
                    c[static_cast<size_t>(k++)] = QByteArrayView(debut_champ, q);
                for (; k < Colonnes_Table; ++k)
                    c[static_cast<size_t>(k)] = QByteArrayView();
                e.rangee(c.data());
            }
            p = q + 1;
        }
        if (dernier)
            break;
        garde = fin - p > 0 ? fin - p : 0;
        std::memmove(tampon.data(), p, static_cast<size_t>(garde));
    }
    return e.fin();
}

} // namespace vantrel
