#include "Export.h"

#include "Recherche.h"
#include "Statistiques.h"
#include "TableauAnsiString.h"
#include "Texte.h"

#include <QStringDecoder>
#include <array>

namespace vantrel {

namespace {

// UTF-8 of each Windows-1252 byte, built once from the same decoder as the rest.
struct Table_Utf8 {
    std::array<QByteArray, 256> t;
    Table_Utf8() {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            t[static_cast<size_t>(b)] = Vers_Unicode(QByteArrayView(&c, 1)).toUtf8();
        }
    }
};
const Table_Utf8& table_utf8() {
    static const Table_Utf8 t;
    return t;
}

bool Chiffres(QByteArrayView v) {
    if (v.isEmpty())
        return false;
    qsizetype i = v[0] == '-' ? 1 : 0;
    if (i == v.size() || v.size() - i > 18)
        return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9')
            return false;
    return true;
}

// "yyyy-mm-dd" of a history date, read as the statistics read it.
bool Date_Iso(QByteArrayView d, char iso[10], QDate& jour) {
    jour = Lit_Date(d);
    if (!jour.isValid())
        return false;
    const int v[3] = {jour.year(), jour.month(), jour.day()};
    const int largeurs[3] = {4, 2, 2};
    char* p = iso;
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

void Nombre_Json(QByteArray& o, QByteArrayView v) {
    const QByteArrayView t = v.trimmed();
    // Leading zeros are not JSON numbers: read them as the program does.
    if (Chiffres(t))
        o += QByteArray::number(t.toLongLong());
    else
        o += "null";
}

} // namespace

void Ajoute_Utf8(QByteArray& o, QByteArrayView ansi) {
    qsizetype ascii = 0;
    while (ascii < ansi.size() && static_cast<unsigned char>(ansi[ascii]) < 0x80)
        ++ascii;
    o.append(ansi.data(), ascii);
    if (ascii == ansi.size())
        return;
    const Table_Utf8& t = table_utf8();
    for (char c : ansi.sliced(ascii)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            o += c;
        else
            o += t.t[b];
    }
}

namespace {
// A control character, as one byte (C0, DEL) or as the two bytes of U+0080..U+009F; 0 else.
int Controle(QByteArrayView utf8, qsizetype i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x20 || b == 0x7F)
        return 1;
    if (b == 0xC2 && i + 1 < utf8.size()) {
        const auto s = static_cast<unsigned char>(utf8[i + 1]);
        if (s >= 0x80 && s <= 0x9F)
            return 2;
    }
    return 0;
}
} // namespace

void Champ_Csv(QByteArray& o, QByteArrayView utf8) {
    bool guillemets = false;
    bool simple = true;
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            guillemets = true;
        if (b < 0x20 || b == 0x7F || b == 0xC2 || c == '"')
            simple = false;
    }
    // Most cells are plain text: copied whole.
    if (simple && !guillemets) {
        o += utf8;
        return;
    }
    if (guillemets)
        o += '"';
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // A cell cannot hold a line end; other controls would reach a terminal as they are.
        if (const int n = Controle(utf8, i)) {
            o += '?';
            i += n - 1;
            continue;
        }
        if (c == '"')
            o += '"';
        o += c;
    }
    if (guillemets)
        o += '"';
}

void Chaine_Json(QByteArray& o, QByteArrayView utf8) {
    static const char hex[] = "0123456789abcdef";
    o += '"';
    bool simple = true;
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == 0xC2 || c == '"' || c == '\\') {
            simple = false;
            break;
        }
    }
    if (simple) {
        o += utf8;
        o += '"';
        return;
    }
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '"' || c == '\\') {
            o += '\\';
            o += c;
        } else if (const int n = Controle(utf8, i)) {
            const auto b = static_cast<unsigned char>(n == 1 ? c : utf8[i + 1]);
            o += "\\u00";
            o += hex[b >> 4];
            o += hex[b & 15];
            i += n - 1;
        } else
            o += c;
    }
    o += '"';
}

Bilan_Export Exporte(const TableauAnsiString& h, const Filtre_Export& f, Format_Export format,
                     const std::function<void(QByteArrayView)>& ecrit) {
    constexpr qsizetype Bloc = 256 * 1024;
    Bilan_Export b;
    QByteArray o;
    o.reserve(Bloc + 4096);
    const bool csv = format == Format_Export::Csv;
    if (csv)
        o += "date,site,keyword,position,url,results,visits,aggregate\r\n";
    else
        o += '[';
    QByteArray champ;
    const int n = h.Nombre();
    for (int i = 0; i < n; ++i) {
        const QByteArrayView d = h.Cellule(i, H_Date);
        if (d.isEmpty())
            continue; // a deleted row
        const QByteArrayView site = h.Cellule(i, H_Site);
        if (!f.tous) {
            bool garde = false;
            for (const QByteArray& s : f.sites)
                garde = garde || site == QByteArrayView(s);
            if (!garde)
                continue;
        }
        char iso[10];
        QDate jour;
        if (!Date_Iso(d, iso, jour)) {
            ++b.dates_illisibles;
            continue;
        }
        if ((f.debut.isValid() && jour < f.debut) || (f.fin.isValid() && jour > f.fin))
            continue;
        const QByteArrayView mot = h.Cellule(i, H_MotClef);
        const bool agregat = Indice_Resume(mot) >= 0;
        const QByteArrayView position = h.Cellule(i, H_Position).trimmed();
        // A cell as UTF-8 text: quoted for CSV, a string for JSON.
        const auto texte_csv = [&](QByteArrayView cellule) {
            o += ',';
            champ.clear();
            Ajoute_Utf8(champ, cellule);
            Champ_Csv(o, champ);
        };
        const auto texte_json = [&](const char* nom, QByteArrayView cellule) {
            o += nom;
            champ.clear();
            Ajoute_Utf8(champ, cellule);
            Chaine_Json(o, champ);
        };
        if (csv) {
            o.append(iso, 10);
            texte_csv(site);
            texte_csv(mot);
            o += ',';
            Champ_Csv(o, position);
            texte_csv(h.Cellule(i, H_Url_Trouvee));
            texte_csv(h.Cellule(i, H_Nb_Resultats));
            texte_csv(h.Cellule(i, H_Visites));
            o += agregat ? ",true\r\n" : ",false\r\n";
        } else {
            o += b.lignes == 0 ? "\n{\"date\":\"" : ",\n{\"date\":\"";
            o.append(iso, 10);
            o += '"';
            texte_json(",\"site\":", site);
            texte_json(",\"keyword\":", mot);
            o += ",\"position\":";
            Nombre_Json(o, position);
            texte_json(",\"url\":", h.Cellule(i, H_Url_Trouvee));
            o += ",\"results\":";
            Nombre_Json(o, h.Cellule(i, H_Nb_Resultats));
            o += ",\"visits\":";
            Nombre_Json(o, h.Cellule(i, H_Visites));
            o += agregat ? ",\"aggregate\":true}" : ",\"aggregate\":false}";
        }
        ++b.lignes;
        if (o.size() >= Bloc) {
            ecrit(o);
            o.clear();
        }
    }
    if (!csv)
        o += b.lignes == 0 ? "]\n" : "\n]\n";
    ecrit(o);
    return b;
}

} // namespace vantrel
