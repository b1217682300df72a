/*
 * Describes the search API providers: two built in, plus rows the user adds as tab-separated lines
 * of api.csv, each checked by refus before it is accepted. A provider is a request template whose
 * brace marks Requete_Api fills. It also holds dotted JSON paths by which Lit_Reponse_Api finds
 * the entries array, each entry's link, title, extract and position, and the result count. Entries
 * with no link or an excluded link are dropped, and the rest go through one Budget_Entrees and are
 * sorted by position when all have one. Rang_Api then ranks the site as Analyse_Page does for a
 * page.
 */
#include "search/Fournisseur_Api.h"

#include "store/Fichiers_Donnees.h"

#include "platform/Hotes.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/Requete_Google.h"
#include "store/Erreurs.h"
#include "store/Texte.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vantrel {
namespace {

// The only marks a template may hold; refus rejects any other brace.
constexpr const char* Marques[] = {"{q}",   "{host}",  "{hl}",   "{gl}",
                                   "{num}", "{start}", "{page}", "{key}"};

// The first built-in puts everything, key included, in its GET address. The second POSTs the JSON
// body of Corps_Api and sends the key in a header.
std::vector<Fournisseur_Api> integres() {
    Fournisseur_Api serpapi;
    serpapi.nom = "serpapi";
    serpapi.methode = "GET";
    serpapi.adresse = "https://serpapi.com/search.json?engine=google&q={q}&google_domain={host}"
                      "&hl={hl}&gl={gl}&num={num}&start={start}&api_key={key}";
    serpapi.entrees = "organic_results";
    serpapi.lien = "link";
    serpapi.titre = "title";
    serpapi.extrait = "snippet";
    serpapi.position = "position";
    serpapi.nombre = "search_information.total_results";
    serpapi.integre = true;

    Fournisseur_Api serper;
    serper.nom = "serper";
    serper.methode = "POST";
    serper.adresse = "https://google.serper.dev/search";
    serper.entete = "X-API-KEY: {key}";
    serper.entrees = "organic";
    serper.lien = "link";
    serper.titre = "title";
    serper.extrait = "snippet";
    serper.position = "position";
    serper.nombre = "searchInformation.totalResults";
    serper.integre = true;
    return {serpapi, serper};
}

// The braces of a template that name no known value.
QByteArray marque_inconnue(QByteArrayView t) {
    // Returns the first unknown mark, or the text from an unclosed brace to the end; empty when
    // all marks are known. Example: "a{q}b{x}" gives "{x}".
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != '{')
            continue;
        const qsizetype f = t.indexOf('}', i);
        if (f < 0)
            return t.sliced(i).toByteArray();
        const QByteArrayView m = t.sliced(i, f - i + 1);
        if (std::none_of(std::begin(Marques), std::end(Marques),
                         [&](const char* k) { return m == QByteArrayView(k); }))
            return m.toByteArray();
        i = f;
    }
    return {};
}

// An empty path passes here, since refus tests the required ones for emptiness itself. A non-empty
// path must have no empty part, so "a..b", ".a" and "a." are refused.
bool chemin_valide(QByteArrayView c) {
    if (c.isEmpty())
        return true;
    for (const QByteArray& s : c.toByteArray().split('.'))
        if (s.isEmpty())
            return false;
    return true;
}

// A loopback host may take a key over plain HTTP: nothing leaves the machine.
bool boucle_locale(QByteArrayView adresse) {
    const qsizetype d = adresse.indexOf("://");
    QByteArrayView reste = adresse.sliced(d + 3);
    qsizetype f = 0;
    while (f < reste.size() && reste[f] != '/' && reste[f] != '?' && reste[f] != '#')
        ++f;
    QByteArray hote = reste.first(f).toByteArray().toLower();
    // A bracketed IPv6 host is loopback only as [::1]. It returns here because the port cut below
    // would split such a host at its last colon.
    if (hote.startsWith('[')) {
        return hote.startsWith("[::1]");
    }
    const qsizetype p = hote.lastIndexOf(':');
    if (p >= 0)
        hote.truncate(p);
    return hote == "localhost" || hote == "127.0.0.1" || hote.startsWith("127.");
}

bool nom_valide(QByteArrayView n) {
    if (n.isEmpty() || n.size() > 40)
        return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// Why a user row is refused; empty when it is good.
QString refus(const Fournisseur_Api& f, const std::vector<Fournisseur_Api>& deja) {
    // Checks run in a fixed order, and only the first failure is reported.
    if (!nom_valide(f.nom))
        return QStringLiteral("the name must be 1 to 40 letters, digits, '-', '_' or '.'");
    // Names are compared without case against the built-ins and every row accepted earlier, so the
    // first row with a given name wins.
    for (const Fournisseur_Api& d : deja) {
        if (Egal_Sans_Casse(d.nom, f.nom))
            return d.integre ? QStringLiteral("\"%1\" is a built-in provider: choose another name")
                                   .arg(QString::fromLatin1(f.nom))
                             : QStringLiteral("\"%1\" is already defined on an earlier line")
                                   .arg(QString::fromLatin1(f.nom));
    }
    if (f.methode != "GET" && f.methode != "POST")
        return QStringLiteral("the method must be GET or POST");
    if (!f.adresse.startsWith("https://") && !f.adresse.startsWith("http://"))
        return QStringLiteral("the address must begin with https:// or http://");
    for (const QByteArray* t : {&f.adresse, &f.entete}) {
        const QByteArray m = marque_inconnue(*t);
        if (!m.isEmpty())
            return QStringLiteral("unknown placeholder %1").arg(QString::fromLatin1(m));
    }
    // A POST provider may leave {q} out, since Requete_Api puts the keyword in its JSON body.
    if (!f.adresse.contains("{q}") && f.methode == "GET")
        return QStringLiteral("the address has no {q}");
    if (!f.entete.isEmpty()) {
        const qsizetype d = f.entete.indexOf(':');
        if (d <= 0 || !nom_valide(f.entete.left(d).trimmed()))
            return QStringLiteral("the header must read \"Name: value\"");
    }
    if (f.Demande_Cle() && f.adresse.startsWith("http://") && !boucle_locale(f.adresse))
        return QStringLiteral("the key would travel in clear: use an https:// address");
    if (f.entrees.isEmpty())
        return QStringLiteral("the path of the entries array is empty");
    if (f.lien.isEmpty())
        return QStringLiteral("the path of the link is empty");
    for (const QByteArray* c : {&f.entrees, &f.lien, &f.titre, &f.extrait, &f.position, &f.nombre})
        if (!chemin_valide(*c))
            return QStringLiteral("the path \"%1\" has an empty part").arg(QString::fromLatin1(*c));
    return {};
}

// Each part of the path is an object key or, inside an array, an index; a part that does not fit
// gives Undefined. Example: "items.0.link" reads the link of the first item.
QJsonValue suit(QJsonValue v, QByteArrayView chemin) {
    for (const QByteArray& s : chemin.toByteArray().split('.')) {
        if (v.isObject()) {
            v = v.toObject().value(QString::fromUtf8(s));
        } else if (v.isArray()) {
            bool ok = false;
            const int i = s.toInt(&ok);
            if (!ok || i < 0 || i >= v.toArray().size())
                return QJsonValue(QJsonValue::Undefined);
            v = v.toArray().at(i);
        } else {
            return QJsonValue(QJsonValue::Undefined);
        }
    }
    return v;
}

// Text of a cell: Windows-1252, TAB and line breaks as spaces (a cell cannot hold them).
QByteArray cellule(const QString& t) {
    QByteArray a = Vers_Ansi(t);
    for (char& c : a)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return a;
}

QByteArray texte(const QJsonValue& v) {
    // Only a JSON string gives text, so a number or object in a title field gives an empty cell.
    return v.isString() ? cellule(v.toString()) : QByteArray();
}

std::optional<double> nombre_de(const QJsonValue& v) {
    // A position may come as a number or as a numeric string, and NaN or infinity counts as none.
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

// The count as digits: a number as it is, a text ("1,230,000", "About 1 230 000") by its
// digits; empty when there is none.
QByteArray compte(const QJsonValue& v) {
    // Negative or non-finite numbers give no count, and a fraction is rounded down. Example:
    // 1230.7 gives "1230", and the text "000" gives "0".
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < 0)
            return {};
        return QByteArray::number(std::floor(d), 'f', 0);
    }
    if (v.isString()) {
        QByteArray chiffres;
        for (const QChar c : v.toString())
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                chiffres.append(static_cast<char>(c.unicode()));
        // No leading zeros, as a number reads.
        while (chiffres.size() > 1 && chiffres.startsWith('0'))
            chiffres.remove(0, 1);
        return chiffres;
    }
    return {};
}

QByteArray json_texte(const QString& s) {
    // Serialising a one-element array and dropping its brackets gives the string as a quoted,
    // escaped JSON literal. Example: a"b becomes "a\"b".
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

} // namespace

bool Fournisseur_Api::Demande_Cle() const {
    return adresse.contains("{key}") || entete.contains("{key}");
}

const std::vector<Fournisseur_Api>& Fournisseurs_Integres() {
    static const std::vector<Fournisseur_Api> f = integres();
    return f;
}

const Fournisseur_Api* Liste_Fournisseurs::Trouve(QByteArrayView nom) const {
    for (const Fournisseur_Api& f : fournisseurs)
        if (Egal_Sans_Casse(f.nom, nom))
            return &f;
    return nullptr;
}

Liste_Fournisseurs Lit_Fournisseurs(QByteArrayView fichier) {
    Liste_Fournisseurs l;
    l.fournisseurs = Fournisseurs_Integres();
    int numero = 0;
    // Every line is counted, blank and comment lines included, so messages give the file's own
    // line numbers.
    for (QByteArray ligne : fichier.toByteArray().split('\n')) {
        ++numero;
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        if (numero == 1 && ligne.startsWith("\xEF\xBB\xBF"))
            ligne.remove(0, 3);
        if (ligne.trimmed().isEmpty() || ligne.trimmed().startsWith('#'))
            continue;
        QList<QByteArray> c = ligne.split('\t');
        // Short rows are padded to ten cells, so omitted trailing paths read as empty and are then
        // judged by refus.
        while (c.size() < 10)
            c.append(QByteArray());
        for (QByteArray& x : c)
            x = x.trimmed();
        Fournisseur_Api f;
        f.nom = c[0];
        f.methode = c[1].toUpper();
        f.adresse = c[2];
        f.entete = c[3];
        f.entrees = c[4];
        f.lien = c[5];
        f.titre = c[6];
        f.extrait = c[7];
        f.position = c[8];
        f.nombre = c[9];
        QString pourquoi = refus(f, l.fournisseurs);
        // Extra cells are reported only when refus found nothing, so its reason takes precedence.
        if (pourquoi.isEmpty() && c.size() > 10)
            pourquoi = QStringLiteral("more than 10 cells");
        if (!pourquoi.isEmpty()) {
            // A refused row is skipped with a message, and the other rows still load.
            l.erreurs << QStringLiteral("api.csv line %1: %2").arg(numero).arg(pourquoi);
            continue;
        }
        l.fournisseurs.push_back(std::move(f));
    }
    return l;
}

Liste_Fournisseurs Charge_Fournisseurs(const QString& dossier) {
    QFile f(Fichiers_Donnees::Chemin(dossier, Fichiers_Donnees::Fournisseurs));
    if (!f.exists())
        return Lit_Fournisseurs({});
    if (!f.open(QIODevice::ReadOnly))
        throw ErreurFichier(f.fileName(), f.errorString());
    // A provider table is a few lines; a file far beyond that is not one.
    constexpr qint64 Taille_Max = 1024 * 1024;
    // Only the first Taille_Max bytes are read.
    return Lit_Fournisseurs(f.read(Taille_Max));
}

QByteArray Pays_Google(int langue) {
    const QByteArray h = Hote_Google(langue);
    // The country is the last label of the host, and "com" maps to "us". Example: a host ending in
    // ".fr" gives "fr".
    const QByteArray dernier = h.mid(h.lastIndexOf('.') + 1);
    return dernier == "com" ? QByteArray("us") : dernier;
}

QByteArray Corps_Api(QByteArrayView mot, int langue, int num, int page) {
    return "{\"q\":" + json_texte(Vers_Unicode(mot)) + ",\"gl\":\"" + Pays_Google(langue) +
           "\",\"hl\":\"" + Code_Langue(langue) + "\",\"num\":" + QByteArray::number(num) +
           ",\"page\":" + QByteArray::number(page) + "}";
}

Requete_Http Requete_Api(const Fournisseur_Api& f, QByteArrayView mot, int langue, int num,
                         int start, QByteArrayView cle) {
    // Pages count from 1: start 20 with 10 per page gives page 3, and num 0 gives page 1 instead
    // of dividing by zero.
    const int page = num > 0 ? start / num + 1 : 1;
    const auto remplit = [&](QByteArray t, bool adresse) {
        t.replace("{q}", Encode_MotClef(mot));
        t.replace("{host}", Hote_Google(langue));
        t.replace("{hl}", Code_Langue(langue));
        t.replace("{gl}", Pays_Google(langue));
        t.replace("{num}", QByteArray::number(num));
        t.replace("{start}", QByteArray::number(start));
        t.replace("{page}", QByteArray::number(page));
        // The key is percent-encoded only in the address, where it sits in the query; in a header
        // it goes as it is.
        t.replace("{key}", adresse ? cle.toByteArray().toPercentEncoding() : cle.toByteArray());
        return t;
    };
    Requete_Http r;
    r.url = remplit(f.adresse, true);
    r.methode = f.methode;
    if (!f.entete.isEmpty()) {
        QByteArray e = remplit(f.entete, false);
        // One header line, whatever the key holds.
        e.replace('\r', ' ').replace('\n', ' ');
        r.entetes << e;
    }
    if (f.methode == "POST") {
        r.corps = Corps_Api(mot, langue, num, page);
        r.type_corps = "application/json";
    }
    return r;
}

Reponse_Api Lit_Reponse_Api(const Fournisseur_Api& f, const QByteArray& corps) {
    Reponse_Api r;
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(corps, &e);
    // A parse error or a null document gives this reason, with lisible left false.
    if (e.error != QJsonParseError::NoError || doc.isNull()) {
        r.raison = QStringLiteral("the answer is not JSON");
        return r;
    }
    // An array root is kept too, so a path may start with an index.
    const QJsonValue racine = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    const QJsonValue tableau = suit(racine, f.entrees);
    // The answer is readable only when the entries path reaches an array; a missing count does not
    // change that.
    if (!tableau.isArray()) {
        r.raison =
            QStringLiteral("the answer has no \"%1\" array").arg(QString::fromLatin1(f.entrees));
        return r;
    }
    r.lisible = true;
    if (!f.nombre.isEmpty())
        r.nombre = compte(suit(racine, f.nombre));

    struct Lue {
        Entree_Api e;
        std::optional<double> position;
    };
    std::vector<Lue> lues;
    Budget_Entrees budget;
    const QJsonArray items = tableau.toArray();
    // taille counts every item of the array, including those skipped below.
    r.taille = static_cast<int>(items.size());
    // Entries are reordered only when a position path is set and every kept entry has a number
    // there. A single missing position keeps the answer's own order, and stable_sort keeps ties in
    // that order.
    bool toutes_placees = !f.position.isEmpty();
    for (const QJsonValue item : items) {
        const QJsonValue lien = suit(item, f.lien);
        // An entry without its link is skipped, like a malformed entry of a page.
        if (!lien.isString() || lien.toString().trimmed().isEmpty())
            continue;
        Lue l;
        l.e.url = budget.Garde(cellule(lien.toString().trimmed()));
        if (Adresse_Exclue(l.e.url))
            continue;
        if (!f.titre.isEmpty())
            l.e.titre = budget.Garde(texte(suit(item, f.titre)));
        if (!f.extrait.isEmpty())
            l.e.extrait = budget.Garde(texte(suit(item, f.extrait)));
        if (!f.position.isEmpty())
            l.position = nombre_de(suit(item, f.position));
        toutes_placees = toutes_placees && l.position.has_value();
        lues.push_back(std::move(l));
    }
    if (toutes_placees)
        std::stable_sort(lues.begin(), lues.end(),
                         [](const Lue& a, const Lue& b) { return *a.position < *b.position; });
    r.entrees.reserve(lues.size());
    for (Lue& l : lues)
        r.entrees.push_back(std::move(l.e));
    return r;
}

int Rang_Api(const std::vector<Entree_Api>& entrees, QByteArrayView motif, int debut) {
    if (motif.isEmpty())
        return 0;
    // Only the first Max_Entrees entries are searched, as a page read by Analyse_Page holds no
    // more.
    const auto n = std::min<size_t>(entrees.size(), C_Charge_Valeurs_http::Max_Entrees);
    for (size_t j = 0; j < n; ++j)
        if (QByteArrayView(entrees[j].url).contains(motif))
            return debut + static_cast<int>(j) + 1;
    return 0;
}

QString Masque_Cle(QString texte, QByteArrayView cle) {
    if (cle.isEmpty())
        return texte;
    const QString masque = QStringLiteral("****");
    // The percent-encoded form, as the key appears in a request address, is replaced first, then
    // the key as it is.
    texte.replace(QString::fromLatin1(cle.toByteArray().toPercentEncoding()), masque);
    texte.replace(QString::fromLatin1(cle), masque);
    return texte;
}

bool Cle_Valide(QByteArrayView cle) {
    // Accepts 1 to 512 bytes, each a visible ASCII character from ! to ~; spaces, control
    // characters and bytes above 127 are refused.
    return !cle.isEmpty() && cle.size() <= 512 &&
           std::all_of(cle.begin(), cle.end(), [](char c) { return c > ' ' && c < 127; });
}

} // namespace vantrel
