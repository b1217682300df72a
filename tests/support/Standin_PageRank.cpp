#include "Standin_PageRank.h"

#include "pagerank/PageRank.h"
#include "pagerank/ToolbarChecksum.h"
#include "platform/Hotes.h"
#include "store/TableauAnsiString.h"

#include <QUrl>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace vantrel::test {

struct Standin_PageRank::Etat {
    mutable std::mutex verrou;
    std::map<QByteArray, std::optional<int>> valeurs;
    Regle regle;
    std::optional<Reponse_Script> reponse;
    std::vector<Vue_Requete> requetes;
    int port = 0;
    QByteArray base;

    int prise = -1;
    std::atomic<bool> arret{false};
    std::thread fil;

    Reponse_Script repond(const Vue_Requete& v);
    void ecoute();
    void sert(int client);
};

namespace {

constexpr QByteArrayView Avant_Q = "&features=Rank&q=";

void Ajoute_Bloc(QByteArray& png, const char* type, const QByteArray& donnees) {
    // A PNG chunk is its data length as 4 big-endian bytes, then the type and the data, then the
    // CRC-32 of type plus data, again big-endian.
    const auto n = static_cast<quint32>(donnees.size());
    for (int d = 24; d >= 0; d -= 8)
        png += static_cast<char>((n >> d) & 0xFF);
    QByteArray bloc = QByteArray(type) + donnees;
    png += bloc;
    const auto crc = static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(bloc.constData()), static_cast<uInt>(bloc.size())));
    for (int d = 24; d >= 0; d -= 8)
        png += static_cast<char>((crc >> d) & 0xFF);
}

// An RGB picture as PNG; pixel(x, y) gives 0xRRGGBB.
QByteArray Png(int largeur, int hauteur, const std::function<quint32(int, int)>& pixel) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    for (const quint32 v : {static_cast<quint32>(largeur), static_cast<quint32>(hauteur)})
        for (int d = 24; d >= 0; d -= 8)
            ihdr += static_cast<char>((v >> d) & 0xFF);
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, no interlace
    Ajoute_Bloc(png, "IHDR", ihdr);
    QByteArray lignes;
    for (int y = 0; y < hauteur; ++y) {
        // Each scanline starts with filter byte 0 (none), followed by 3 bytes a pixel, so a
        // 62-wide row is 187 bytes.
        lignes += '\0';
        for (int x = 0; x < largeur; ++x) {
            const quint32 c = pixel(x, y);
            lignes += static_cast<char>((c >> 16) & 0xFF);
            lignes += static_cast<char>((c >> 8) & 0xFF);
            lignes += static_cast<char>(c & 0xFF);
        }
    }
    // compressBound gives a buffer large enough for any input; compress then sets taille to the
    // real length, which the truncate keeps.
    uLongf taille = compressBound(static_cast<uLong>(lignes.size()));
    QByteArray z(static_cast<qsizetype>(taille), '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &taille,
             reinterpret_cast<const Bytef*>(lignes.constData()), static_cast<uLong>(lignes.size()));
    z.truncate(static_cast<qsizetype>(taille));
    Ajoute_Bloc(png, "IDAT", z);
    Ajoute_Bloc(png, "IEND", {});
    return png;
}

Reponse_Script Reponse_Image(const QByteArray& png) {
    return Reponse_Script(200, png, "image/png");
}

QByteArray Hote_De(const QByteArray& adresse) {
    return QUrl(QString::fromLatin1(adresse)).host().toLatin1();
}

} // namespace

QByteArray Standin_PageRank::Image_Fleche() {
    // A blue arrow pointing right, 11 x 9.
    return Png(11, 9, [](int x, int y) -> quint32 {
        // d is the distance from the middle row 4. A row spans x = 2 to 10 - 2d, so row 4 fills
        // 2..10 and rows 0 and 8 fill only x = 2, making a triangle whose point is at (10, 4).
        const int d = y < 4 ? 4 - y : y - 4;
        return x >= 2 && x <= 10 - 2 * d ? 0x3355CC : 0xFFFFFF;
    });
}

QByteArray Standin_PageRank::Image_PageRank(int pagerank) {
    // The toolbar's bar: 60 x 8 inside a grey frame, green up to the PageRank; a light grey
    // bar for -1, a light red one for -2.
    return Png(62, 10, [pagerank](int x, int y) -> quint32 {
        if (x == 0 || y == 0 || x == 61 || y == 9)
            return 0x808080;
        // PageRank_Refuse is tested before the general negative case, so it alone gets light grey
        // and every other negative value gets light red.
        if (pagerank == PageRank_Refuse)
            return 0xDDDDDD;
        if (pagerank < 0)
            return 0xF0C0C0;
        // Green up to column 6 * pagerank: PageRank 3 fills columns 1 to 18, 10 fills all 60 inner
        // columns, and 0 fills none, since column 0 is the frame.
        return x <= pagerank * 6 ? 0x33AA33 : 0xFFFFFF;
    });
}

int Standin_PageRank::PageRank_Demo(const QByteArray& adresse) {
    // qHash returns an unsigned value, so the remainder lies in 0..10, and with the fixed seed 0
    // the same address always gets the same value.
    return static_cast<int>(qHash(adresse, 0) % 11);
}

QByteArray Standin_PageRank::Requete_Q(const Vue_Requete& v) {
    const qsizetype i = v.requete.indexOf(Avant_Q);
    // Takes the rest of the string, so any parameter after q becomes part of the query; no match
    // gives an empty query.
    return i < 0 ? QByteArray() : v.requete.mid(i + Avant_Q.size());
}

Reponse_Script Standin_PageRank::Etat::repond(const Vue_Requete& v) {
    const QByteArray q = Requete_Q(v);
    std::optional<int> valeur;
    {
        std::lock_guard g(verrou);
        // Every request is recorded first, even one that a forced answer then bypasses or that the
        // checksum check refuses. A forced answer skips the path and checksum checks below.
        requetes.push_back(v);
        if (reponse)
            return *reponse;
        const QByteArray adresse = q.startsWith("info:") ? q.mid(5) : q;
        if (auto it = valeurs.find(adresse); it != valeurs.end())
            valeur = it->second;
        else
            valeur = regle ? regle(adresse) : PageRank_Demo(adresse);
    }
    const qsizetype ch = v.requete.indexOf("&ch=");
    const qsizetype fin = v.requete.indexOf('&', ch + 1);
    // The checksum runs from after "&ch=" to the next '&'. No "&ch=" gives an empty sum, which
    // cannot match, since the expected one starts with '6'.
    const QByteArray somme = ch < 0 ? QByteArray() : v.requete.mid(ch + 4, fin - ch - 4);
    if (v.chemin != "/tbr" || q.isEmpty() || somme != "6" + ToolbarChecksum(q))
        return Reponse_Script(403, "<html>Forbidden</html>");
    if (!valeur)
        return Reponse_Script(200, "", "text/html");
    return Reponse_Script(200, "Rank_1:1:" + QByteArray::number(*valeur) + "\n", "text/html");
}

// One request a connection, closed after the answer: all the client needs.
void Standin_PageRank::Etat::sert(int client) {
    // A two-second receive timeout keeps a silent client from holding the only serving thread.
    timeval delai{2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    QByteArray recu;
    char tampon[4096];
    // Reads only the head, up to the blank line or 64 KiB; any body is ignored, and a timeout or
    // closed connection drops the request unanswered.
    while (!recu.contains("\r\n\r\n") && recu.size() < 64 * 1024) {
        const ssize_t n = recv(client, tampon, sizeof tampon, 0);
        if (n <= 0)
            return;
        recu.append(tampon, n);
    }
    const QList<QByteArray> lignes = recu.left(recu.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> debut = lignes.value(0).trimmed().split(' ');
    Vue_Requete v;
    v.methode = debut.value(0);
    v.cible = debut.value(1);
    const qsizetype i = v.cible.indexOf('?');
    v.chemin = i < 0 ? v.cible : v.cible.left(i);
    v.requete = i < 0 ? QByteArray() : v.cible.mid(i + 1);
    for (qsizetype k = 1; k < lignes.size(); ++k) {
        const qsizetype d = lignes[k].indexOf(':');
        if (d > 0)
            v.entetes.emplace_back(lignes[k].left(d), lignes[k].mid(d + 1).trimmed());
    }
    v.hote = v.entete("Host");
    const Reponse_Script r = repond(v);
    // Only the status, content type and body of the Reponse_Script are written; its headers, delay
    // and gzip flag are not used here.
    QByteArray texte = "HTTP/1.1 " + QByteArray::number(r.statut) +
                       " Stand-in\r\nContent-Type: " + r.type_contenu +
                       "\r\nContent-Length: " + QByteArray::number(r.corps.size()) +
                       "\r\nConnection: close\r\n\r\n" + r.corps;
    for (qsizetype envoye = 0; envoye < texte.size();) {
        const ssize_t n = send(client, texte.constData() + envoye,
                               static_cast<size_t>(texte.size() - envoye), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        envoye += n;
    }
}

void Standin_PageRank::Etat::ecoute() {
    while (!arret) {
        pollfd p{prise, POLLIN, 0};
        // The 50 ms poll timeout bounds how long the loop takes to see arret, so the destructor's
        // join returns soon after any request in progress.
        if (poll(&p, 1, 50) <= 0)
            continue;
        const int client = accept(prise, nullptr, nullptr);
        if (client < 0)
            continue;
        sert(client);
        close(client);
    }
}

Standin_PageRank::Standin_PageRank(Standin& s) : e_(std::make_unique<Etat>()) {
    e_->base = s.base();
    e_->prise = socket(AF_INET, SOCK_STREAM, 0);
    // The port left at 0 by the zero initialisation lets the system choose a free port, which
    // getsockname then reads back.
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    if (e_->prise < 0 || bind(e_->prise, reinterpret_cast<sockaddr*>(&adresse), taille) != 0 ||
        listen(e_->prise, 16) != 0 ||
        getsockname(e_->prise, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
        if (e_->prise >= 0)
            close(e_->prise);
        throw std::runtime_error("stand-in: the toolbar service cannot listen on 127.0.0.1");
    }
    e_->port = ntohs(adresse.sin_port);
    // The thread holds a raw Etat pointer; this works because the destructor joins the thread
    // before e_ is freed.
    e_->fil = std::thread([e = e_.get()] { e->ecoute(); });

    const QByteArray chemin =
        QUrl(QString::fromLatin1(Adresse_Fleche_PageRank())).path().toLatin1();
    s.route(chemin, Reponse_Image(Image_Fleche()));
    // One picture for each value from -2 to 10, 13 routes in all, each at the path of its address
    // on the maker's server.
    for (int pr = -2; pr <= 10; ++pr) {
        const QByteArray c =
            QUrl(QString::fromLatin1(Adresse_Image_PageRank(pr))).path().toLatin1();
        s.route(c, Reponse_Image(Image_PageRank(pr)));
    }
}

Standin_PageRank::~Standin_PageRank() {
    // Sets arret before joining so the loop exits; the socket is closed only after the join, so
    // ecoute never polls a closed descriptor.
    e_->arret = true;
    e_->fil.join();
    close(e_->prise);
}

int Standin_PageRank::port() const {
    return e_->port;
}

void Standin_PageRank::pagerank(const QByteArray& adresse, std::optional<int> valeur) {
    std::lock_guard g(e_->verrou);
    e_->valeurs[adresse] = valeur;
}

void Standin_PageRank::regle(Regle r) {
    std::lock_guard g(e_->verrou);
    e_->regle = std::move(r);
}

void Standin_PageRank::reponse(std::optional<Reponse_Script> r) {
    std::lock_guard g(e_->verrou);
    e_->reponse = std::move(r);
}

std::vector<Vue_Requete> Standin_PageRank::requetes() const {
    std::lock_guard g(e_->verrou);
    return e_->requetes;
}

void Standin_PageRank::vide_requetes() {
    std::lock_guard g(e_->verrou);
    e_->requetes.clear();
}

std::vector<Remplacement_Hote> Standin_PageRank::remplacements() const {
    std::vector<Remplacement_Hote> r;
    if (auto t = Hotes::Lit(Hote_Toolbar(), "127.0.0.1:" + QByteArray::number(e_->port)))
        r.push_back(*t);
    if (auto i = Hotes::Lit(Hote_De(Serveur_Images_PageRank()), e_->base))
        r.push_back(*i);
    return r;
}

void Standin_PageRank::ecrit_hosts(const QString& dossier) const {
    TableauAnsiString t;
    t.Charge(dossier + QStringLiteral("hosts.csv"));
    const std::pair<QByteArray, QByteArray> lignes[] = {
        {Hote_Toolbar(), "127.0.0.1:" + QByteArray::number(e_->port)},
        {Hote_De(Serveur_Images_PageRank()), e_->base}};
    for (const auto& [hote, vers] : lignes) {
        Ligne l;
        l[0] = hote;
        l[1] = vers;
        t.Ajoute(l);
    }
    t.Sauve();
}

} // namespace vantrel::test
