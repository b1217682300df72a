/*
 * Keeps one process-wide table of host replacements, loaded from the hosts data file and guarded
 * by a single mutex, and rewrites request addresses through it. It also holds the Google host and
 * path for each language index, the Bing address and a loopback test. Lit turns each row into
 * either a full rewrite of scheme, host and port, or a connect-to pair that keeps the address and
 * redirects only the connection. Resout and Destination search from the end, so later rows win.
 */
#include "platform/Hotes.h"

#include "store/Fichiers_Donnees.h"

#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <mutex>

namespace vantrel {
namespace {

struct Table {
    std::mutex verrou;
    std::vector<Remplacement_Hote> liste;
};

Table& table() {
    // The function-local static is built once on first use, and that construction is thread-safe
    // in C++11 and later.
    static Table t;
    return t;
}

// The parts of "scheme://authority/rest"; authority without user information.
struct Parties {
    QByteArray schema, hote, port, reste;
    bool ok = false;
};

Parties Coupe(const QByteArray& url) {
    Parties p;
    const qsizetype s = url.indexOf("://");
    if (s <= 0)
        return p;
    p.schema = url.left(s).toLower();
    qsizetype fin = s + 3;
    while (fin < url.size() && url[fin] != '/' && url[fin] != '?' && url[fin] != '#')
        ++fin;
    QByteArray autorite = url.mid(s + 3, fin - s - 3);
    const qsizetype arobase = autorite.lastIndexOf('@');
    if (arobase >= 0)
        autorite = autorite.mid(arobase + 1);
    const qsizetype deux_points = autorite.lastIndexOf(':');
    // A final ']' means a bracketed IPv6 host with no port, so "[::1]" stays whole. "[::1]:80"
    // splits into "[::1]" and "80".
    if (deux_points >= 0 && !autorite.endsWith(']')) {
        p.hote = autorite.left(deux_points);
        p.port = autorite.mid(deux_points + 1);
    } else {
        p.hote = autorite;
    }
    p.hote = p.hote.toLower();
    p.reste = url.mid(fin);
    p.ok = !p.hote.isEmpty();
    return p;
}

bool Port_Valide(const QByteArray& port, int& valeur) {
    bool ok = false;
    // toInt fails on anything but digits, and only 1 to 65535 is accepted.
    valeur = port.toInt(&ok);
    return ok && valeur > 0 && valeur < 65536;
}

} // namespace

std::optional<Remplacement_Hote> Hotes::Lit(QByteArray hote, QByteArray remplacement) {
    hote = hote.trimmed().toLower();
    remplacement = remplacement.trimmed();
    if (hote.isEmpty() || remplacement.isEmpty())
        return std::nullopt;
    Remplacement_Hote r;
    r.hote = hote;
    if (remplacement.contains("://")) {
        const Parties p = Coupe(remplacement);
        if (!p.ok || (p.schema != "http" && p.schema != "https"))
            return std::nullopt;
        r.schema = p.schema;
        r.vers_hote = p.hote;
        if (p.port.isEmpty())
            r.vers_port = r.schema == "https" ? 443 : 80;
        else if (!Port_Valide(p.port, r.vers_port))
            return std::nullopt;
        return r;
    }
    const Parties p = Coupe("x://" + remplacement);
    if (!p.ok || !p.reste.isEmpty())
        return std::nullopt;
    r.vers_hote = p.hote;
    if (!p.port.isEmpty() && !Port_Valide(p.port, r.vers_port))
        return std::nullopt;
    return r;
}

void Hotes::Charge(const QString& dossier) {
    TableauAnsiString t;
    t.Charge(Fichiers_Donnees::Chemin(dossier, Fichiers_Donnees::Hotes));
    std::vector<Remplacement_Hote> liste;
    for (int i = 0; i < t.Nombre(); ++i) {
        // Rows that Lit refuses are dropped silently.
        if (auto r = Lit(t.Lit(i, 0), t.Lit(i, 1)))
            liste.push_back(*r);
    }
    // The new list is built outside the lock and swapped in by one assignment, so a lookup never
    // sees a half-loaded table.
    Definit(std::move(liste));
}

void Hotes::Definit(std::vector<Remplacement_Hote> remplacements) {
    std::lock_guard g(table().verrou);
    table().liste = std::move(remplacements);
}

void Hotes::Vide() {
    Definit({});
}

std::vector<Remplacement_Hote> Hotes::Liste() {
    std::lock_guard g(table().verrou);
    // Returned by copy, taken while locked.
    return table().liste;
}

Adresse_Resolue Hotes::Resout(const QByteArray& url) {
    Adresse_Resolue a{url, {}};
    const Parties p = Coupe(url);
    if (!p.ok)
        return a;
    std::lock_guard g(table().verrou);
    // The last row wins, as every table lookup searches from the end.
    for (auto it = table().liste.rbegin(); it != table().liste.rend(); ++it) {
        if (it->hote != p.hote)
            continue;
        if (!it->schema.isEmpty()) {
            a.url = it->schema + "://" + it->vers_hote + ':' + QByteArray::number(it->vers_port) +
                    p.reste;
        } else {
            a.connect_to = p.hote + "::" + it->vers_hote + ':' +
                           (it->vers_port ? QByteArray::number(it->vers_port) : QByteArray());
        }
        break;
    }
    return a;
}

QByteArray Hotes::Destination(const QByteArray& url) {
    const Parties p = Coupe(url);
    if (!p.ok)
        return {};
    std::lock_guard g(table().verrou);
    for (auto it = table().liste.rbegin(); it != table().liste.rend(); ++it)
        if (it->hote == p.hote)
            return it->vers_hote;
    return {};
}

bool Est_Bouclage(QByteArrayView hote) {
    QByteArray h = hote.toByteArray();
    if (h.startsWith('[') && h.endsWith(']'))
        h = h.mid(1, h.size() - 2);
    in_addr v4{};
    // Every 127.x.x.x address counts as loopback. The brackets are removed first because inet_pton
    // does not accept them.
    if (::inet_pton(AF_INET, h.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, h.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

const std::array<const char*, 23> Langues_Google = {
    "English",    "Français", "Italiano", "Deutsh",    "Polski",    "Nihongo",
    "Nederlands", "Potuguês", "Español",  "Svenska",   "Català",    "Norsk",
    "Suomi",      "Türkçe",   "Russkiy",  "Zho-ngwén", "Esperanto", "Canadien",
    "Belge",      "Suisse",   "Algerien", "Marocain",  "Mejicano"};

QByteArray Hote_Google(int langue) {
    static const char* const hotes[] = {
        "www.google.com", "www.google.fr",     "www.google.it",    "www.google.de",
        "www.google.pl",  "www.google.co.jp",  "www.google.nl",    "www.google.pt",
        "www.google.es",  "www.google.se",     "www.google.com",   "www.google.no",
        "www.google.fi",  "www.google.com.tr", "www.google.ru",    "www.google.cn",
        "www.google.com", "www.google.ca",     "www.google.be",    "www.google.ch",
        "www.google.dz",  "www.google.co.ma",  "www.google.com.mx"};
    constexpr int nombre = static_cast<int>(std::size(hotes));
    return langue >= 0 && langue < nombre ? QByteArray(hotes[langue]) : QByteArray("www.google.fr");
}

QByteArray Chemin_Google(int langue) {
    if (langue == 10)
        return "/intl/ca";
    if (langue == 16)
        return "/intl/eo";
    return {};
}

QByteArray Adresse_Bing() {
    return "http://www.bing.com/";
}

} // namespace vantrel
