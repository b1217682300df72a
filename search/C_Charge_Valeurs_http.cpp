/*
 * Fetches one search result page by the direct, proxied or browser route and reads it: the
 * no-match test, the announced result count, up to Max_Entrees entries of address, title and
 * extract, and the rank of the first address holding a pattern. Requete_Google resets the failure
 * fields, picks the route from Options and sorts any failure into Cause. Analyse_Page then walks
 * the page with the shared Decoupe splitter, whose numbered marker slots come from class_split.
 * Each kept address, title and extract passes through one Budget_Entrees per page.
 */
#include "search/C_Charge_Valeurs_http.h"

#include "platform/Pompe.h"
#include "search/C_proxy.h"
#include "search/Requete_Google.h"
#include "search/c_Concurrence.h"
#include "store/Texte.h"

namespace vantrel {
namespace {

// Entry addresses that are Google's own (maps, its web host) or product listings.
constexpr const char* Exclues[] = {"https://maps.google", "http://maps.google",
                                   "https://www.google", "http://www.google", "/products/catalog"};

// Count marker pairs (opening slot, closing slot), tried in this order.
constexpr int Paires_Nombre[][2] = {{20, 21}, {22, 23}, {24, 25}, {26, 27}, {28, 29}};

// Length of a well-formed UTF-8 sequence starting at i, 0 when there is none.
int sequence_utf8(QByteArrayView s, qsizetype i) {
    const auto o = [&](qsizetype k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = o(i);
    int n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    // The lead byte gives the length and its payload bits, and 0xC0, 0xC1 and bytes above 0xF4
    // start no sequence. Example: C3 A9 gives n = 2 and cp = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, min = 0x80, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, min = 0x800, cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, min = 0x10000, cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (int k = 1; k < n; ++k) {
        if ((o(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (o(i + k) & 0x3F);
    }
    // Overlong forms (cp below min), values above U+10FFFF and surrogates are refused, so each
    // character has only one accepted encoding.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// UTF-8 sequences become their Windows-1252 character; other bytes stay as they are, so
// that an address already in the page's code page is not spoilt.
QByteArray utf8_vers_ansi(QByteArrayView s) {
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        const int n = static_cast<unsigned char>(s[i]) < 0x80 ? 0 : sequence_utf8(s, i);
        // A byte that starts no valid sequence, such as a lone 0xE9 followed by an ASCII letter,
        // is copied unchanged.
        if (n == 0) {
            out.append(s[i]);
            ++i;
            continue;
        }
        out += Vers_Ansi(QString::fromUtf8(s.sliced(i, n)));
        i += n;
    }
    return out;
}

} // namespace

bool Adresse_Exclue(QByteArrayView adresse) {
    for (const char* e : Exclues)
        if (adresse.contains(QByteArrayView(e)))
            return true;
    return false;
}

// Charges the kept size to reste_, and Borne keeps reste_ from going below zero; once it is 0,
// every later text comes back empty. Example: with 100 bytes left, a 150-byte title is cut to at
// most 100 and leaves 0.
QByteArray Budget_Entrees::Garde(QByteArray t) {
    t = Borne(std::move(t), reste_);
    reste_ -= t.size();
    return t;
}

QByteArray Borne(QByteArray t, qsizetype n) {
    if (t.size() <= n)
        return t;
    // Not inside a UTF-8 sequence when the page is UTF-8.
    qsizetype f = n;
    // Steps back over at most three continuation bytes, so the cut falls on a lead byte. Example:
    // n = 5 on bytes E2 82 AC at positions 4 to 6. t[5] is a continuation and t[4] is not, so the
    // text is cut to 4 and the whole sequence goes.
    for (int k = 0; k < 3 && f > 0 && (static_cast<unsigned char>(t[f]) & 0xC0) == 0x80; ++k)
        --f;
    t.truncate(f);
    t.squeeze();
    return t;
}

QByteArray C_Charge_Valeurs_http::Requete_Google(QByteArrayView mot, int langue, int par_page,
                                                 int debut) {
    const Options_Requete o = Options ? Options() : Options_Requete{};
    URL_Requete = Adresse_Google(mot, langue, par_page, debut, o.pws);
    Erreur_Chargement = false;
    Cause = Cause_Echec::Aucune;
    Statut_Echec = 0;
    Detail_Echec.clear();
    // Stop cuts the fetch under way; one pressed before this page is the run's to notice.
    Client.Arrete = false;
    coupe_ = false;
    const QByteArray page = o.UseIe ? Charge_IE(URL_Requete) : Charge_Direct(URL_Requete);
    // Set only when the fetch failed while the stop flag was up, so Chargement_Annule can tell a
    // stop from another failure.
    coupe_ = Erreur_Chargement && Client.Arrete;
    // A consent or captcha page, or an empty one, would read as "not found".
    if (!Erreur_Chargement && !Est_Page_Resultats(page)) {
        Erreur_Chargement = true;
        Cause = Cause_Echec::Pas_Resultats;
        return {};
    }
    // A failed route that set no cause, such as the browser route, is reported as Autre.
    if (Erreur_Chargement && Cause == Cause_Echec::Aucune)
        Cause = Cause_Echec::Autre;
    return page;
}

QByteArray C_Charge_Valeurs_http::Charge_Direct(const QByteArray& adresse) {
    Erreur_Chargement = false;
    const Options_Requete o = Options ? Options() : Options_Requete{};
    if (o.UseProxy) {
        // Without a proxy list the answer is the same "bad" as when every proxy failed, so both
        // end as Cause_Echec::Proxies.
        const QByteArray r = Proxies ? Proxies->Charge_Direct_Proxy(adresse) : QByteArray("bad");
        if (r == "bad") {
            Erreur_Chargement = true;
            Cause = Cause_Echec::Proxies;
            return {};
        }
        return r;
    }
    Pompe::Pause(1);
    const Reponse_Http r = Client.Get(adresse);
    Pompe::Pause(1);
    if (!r.ok) {
        Erreur_Chargement = true;
        // The tests run in this order, so a time-out is Delai whatever else the response carries.
        // Statut_Http needs a status of 400 or more and no transport fault flag, and everything
        // else is Autre.
        Cause = r.expire          ? Cause_Echec::Delai
                : r.refuse        ? Cause_Echec::Refus
                : r.injoignable   ? Cause_Echec::Injoignable
                : r.statut >= 400 ? Cause_Echec::Statut_Http
                                  : Cause_Echec::Autre;
        Statut_Echec = r.statut;
        Detail_Echec = r.erreur;
        Memo1 << "302";
        return {};
    }
    return Vers_Texte_Ansi(r);
}

QByteArray C_Charge_Valeurs_http::Charge_IE(const QByteArray& adresse) {
    // Without the built-in browser the direct route stands in (with its own markers).
    if (!Navigateur)
        return Charge_Direct(adresse);
    Erreur_Chargement = false;
    return Navigateur(adresse);
}

Route_Marqueurs C_Charge_Valeurs_http::Route_Courante() const {
    const Options_Requete o = Options ? Options() : Options_Requete{};
    // Needs both the setting and a browser, as in Charge_IE's fallback, so the markers fit the
    // route actually taken.
    return o.UseIe && Navigateur ? Route_Marqueurs::IE9 : Route_Marqueurs::Direct;
}

void C_Charge_Valeurs_http::Annule_Chargement() {
    // Only raises the flag. Client_Google::Get reads it through its abandon callback and refuses
    // later requests until Requete_Google clears it.
    Client.Arrete = true;
}

bool C_Charge_Valeurs_http::Chargement_Annule() const {
    return coupe_;
}

bool C_Charge_Valeurs_http::Est_Page_Resultats(QByteArrayView page) const {
    if (Aucun_Resultat(page))
        return true;
    class_split marqueurs;
    marqueurs.Remplit(Route_Courante());
    const auto contient = [&](int slot) {
        const auto& m = marqueurs.Marqueurs[static_cast<size_t>(slot)];
        return m && !m->isEmpty() && page.contains(QByteArrayView(*m));
    };
    if (contient(0))
        return true;
    for (const auto& paire : Paires_Nombre) {
        if (contient(paire[0]))
            return true;
    }
    return false;
}

bool C_Charge_Valeurs_http::Aucun_Resultat(QByteArrayView page) const {
    return page.contains(
               QByteArrayView("Aucun document ne correspond aux termes de recherche sp\xE9"
                              "cifi\xE9s")) ||
           page.contains(QByteArrayView("- did not match any documents"));
}

// Keeps the last run of digits, letting the separator characters below join digits, and stores it
// in Nb_Resultats. Example: "1&nbsp;230" gives 1230, while "1 230" with a plain space gives 230.
QByteArray C_Charge_Valeurs_http::Nettoie_Nombre(QByteArrayView texte) {
    QByteArray t = texte.toByteArray();
    // Removed first so its digits 160 are not read as part of the count.
    t.replace("&#160;", "");
    QByteArray d;
    bool relance = true;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            if (relance)
                d.clear();
            d.append(c);
            relance = false;
        } else if (c == '&' || c == ',' || c == ';' || c == 'b' || c == 'n' || c == 'p' ||
                   c == 's') {
            // separators inside "1&nbsp;230" or "1,230": the number goes on
        } else {
            relance = true;
        }
    }
    bool ok = false;
    const qulonglong v = d.toULongLong(&ok);
    // No digits, or a run too long for an unsigned 64-bit value, gives "0".
    Nb_Resultats = ok ? QByteArray::number(v) : QByteArray("0");
    return Nb_Resultats;
}

// Percent-decodes the address, turns any UTF-8 it then holds into Windows-1252, and unwraps a
// redirect link /url?q=<target>&amp;sa=U&... to its target.
QByteArray C_Charge_Valeurs_http::Nettoie_URL(QByteArrayView adresse) const {
    QByteArray octets;
    octets.reserve(adresse.size());
    for (qsizetype i = 0; i < adresse.size(); ++i) {
        // A % needs two hex digits after it, or else it is kept as a plain byte. Example: "%C3%A9"
        // gives the bytes C3 A9, which utf8_vers_ansi then makes one character.
        if (adresse[i] == '%' && i + 2 < adresse.size() && Valeur_Hex(adresse[i + 1]) >= 0 &&
            Valeur_Hex(adresse[i + 2]) >= 0) {
            octets.append(
                static_cast<char>(Valeur_Hex(adresse[i + 1]) * 16 + Valeur_Hex(adresse[i + 2])));
            i += 2;
        } else {
            octets.append(adresse[i]);
        }
    }
    QByteArray a = utf8_vers_ansi(octets);
    static constexpr QByteArrayView debut("/url?q=");
    static constexpr QByteArrayView fin("&amp;sa=U&");
    if (a.startsWith(debut)) {
        const qsizetype f = QByteArrayView(a).indexOf(fin, debut.size());
        if (f >= 0)
            return a.mid(debut.size(), f - debut.size());
    }
    return a;
}

int C_Charge_Valeurs_http::Analyse_Page(QByteArrayView page, QByteArrayView motif,
                                        QByteArrayView mot, int debut) {
    class_split& d = Decoupe;

    d.Copie(page);
    Nb_Resultats.clear();
    // The first pair whose opening marker occurs is the only one used; the pairs after it are not
    // tried.
    for (const auto& paire : Paires_Nombre) {
        if (!d.Trouve(paire[0], 0))
            continue;
        // An opening marker without its closing one gives no count.
        if (d.Trouve(paire[1], d.Apres))
            Nettoie_Nombre(d.Texte_Avant());
        break;
    }

    d.Copie(page);
    int n = 0;
    Budget_Entrees budget;
    const auto garde = [&budget](QByteArray t) { return budget.Garde(std::move(t)); };
    // Each round takes the text before slot 2 as the address, the text before slot 3 as the title
    // and the text before slot 6 as the extract, then looks for the next slot 0.
    if (d.Trouve(0, 0)) {
        while (n < Max_Entrees) {
            // A round ends at its first failed search, and so does the walk.
            if (!d.Trouve(1, d.Apres) || !d.Trouve(2, d.Apres))
                break;
            QByteArray r = d.Texte_Avant().toByteArray();
            // An excluded entry takes no index: n stays the same, and the next round searches for
            // slot 1 after this entry's slot 3.
            if (Adresse_Exclue(r)) {
                if (!d.Trouve(3, d.Apres))
                    break;
                continue;
            }
            const qsizetype guillemet = r.indexOf("\" ");
            if (guillemet >= 0)
                r.truncate(guillemet);
            URLs[n] = garde(Nettoie_URL(r));
            if (!d.Trouve(3, d.Apres))
                break;
            Titres[n] = garde(d.Texte_Avant().toByteArray());
            if (!d.Trouve(4, d.Apres) || !d.Trouve(5, d.Apres) || !d.Trouve(6, d.Apres))
                break;
            Extraits[n] = garde(d.Texte_Avant().toByteArray());
            const bool suite = d.Trouve(0, d.Apres);
            ++n;
            if (!suite)
                break;
        }
    }
    // Only the first Nb_Entrees slots of URLs, Titres and Extraits belong to this page.
    Nb_Entrees = n;

    if (motif.isEmpty())
        return 0;
    for (int j = 0; j < n; ++j) {
        // The first address holding the pattern wins. Example: the fourth entry (j = 3) of the
        // page starting at 10 gives rank 14.
        if (!QByteArrayView(URLs[j]).contains(motif))
            continue;
        URL_Trouvee = URLs[j];
        // Competitors are recorded only for a page showing the site, each entry with its own rank,
        // the site's entry included.
        if (Concurrence)
            for (int k = 0; k < n; ++k)
                Concurrence->Ajoute_Concurrent(debut + k + 1, URLs[k], Titres[k], Extraits[k], mot);
        return debut + j + 1;
    }
    return 0;
}

} // namespace vantrel
