#include "Standin_Flux.h"

#include "news/Adresses_News.h"
#include "platform/Hotes.h"
#include "store/TableauAnsiString.h"

#include <QLocale>
#include <QUrl>

namespace vantrel::test {

QByteArray Date_Rss(const QDateTime& moment) {
    // The C locale keeps day and month names in English whatever the system locale, and toUTC
    // makes the literal GMT suffix true for a moment given in local time.
    return QLocale::c()
        .toString(moment.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
        .toLatin1();
}

QByteArray Corps_Rss(const QByteArray& titre_canal, const std::vector<Item_Flux>& items) {
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<rss version=\"2.0\">\n<channel>\n<title>" +
                   titre_canal +
                   "</title>\n<link>http://nouvelles.test/</link>\n"
                   "<description>Nouvelles</description>\n";
    for (const Item_Flux& i : items) {
        b += "<item>\n\t<title>" + i.titre + "</title>\n\t<link>" + i.lien + "</link>\n";
        // An item with an empty date gets no pubDate element at all, rather than an empty one.
        if (!i.date.isEmpty())
            b += "\t<pubDate>" + i.date + "</pubDate>\n";
        b += "\t<description>Texte</description>\n</item>\n";
    }
    return b + "</channel>\n</rss>\n";
}

std::vector<Item_Flux> Items_Numerotes(int n, const QDateTime& maintenant, int ecart_minutes) {
    std::vector<Item_Flux> items;
    // Item k is (k + 1) * ecart_minutes old: with n = 3 and the default 30, the items are 30, 60
    // and 90 minutes before maintenant. The 60LL keeps the product in 64 bits.
    for (int k = 0; k < n; ++k)
        items.push_back({"Nouvelle " + QByteArray::number(k),
                         "http://nouvelles.test/" + QByteArray::number(k),
                         Date_Rss(maintenant.addSecs(-60LL * ecart_minutes * (k + 1)))});
    return items;
}

Reponse_Script Reponse_Rss(QByteArray corps) {
    return Reponse_Script(200, std::move(corps), "application/rss+xml");
}

QByteArray Chemin_De(const QByteArray& adresse) {
    const QUrl u(QString::fromUtf8(adresse));
    // FullyEncoded keeps percent-escapes in the path, so the route key carries them as they appear
    // in the address.
    return u.path(QUrl::FullyEncoded).toUtf8();
}

void Sert_Flux(Standin& s, const QByteArray& adresse, Reponse_Script r) {
    s.route(Chemin_De(adresse), std::move(r));
}

void Sert_Flux(Standin& s, const QByteArray& adresse,
               std::function<Reponse_Script(const Vue_Requete&)> f) {
    s.route(Chemin_De(adresse), std::move(f));
}

void Ecrit_Hosts_Flux(const QString& dossier, const Standin& s) {
    TableauAnsiString t;
    t.Charge(dossier + QStringLiteral("hosts.csv"));
    QList<QByteArray> hotes;
    for (const QByteArray& a :
         {Adresse_Page_News(), Adresse_Forum(), Adresse_Flux_News(), Adresse_Flux_Blog(),
          Adresse_Accueil_Anglais(), Adresse_Flux_Anglais(), Adresse_Forum_Espagnol(),
          Adresse_Flux_Espagnol()}) {
        // Several addresses share a host, so each host gets one row, and an address whose host
        // QUrl cannot read is skipped.
        const QByteArray h = QUrl(QString::fromUtf8(a)).host().toUtf8();
        if (!h.isEmpty() && !hotes.contains(h))
            hotes.append(h);
    }
    for (const QByteArray& h : hotes) {
        Ligne l;
        l[0] = h;
        l[1] = s.base();
        t.Ajoute(l);
    }
    t.Sauve();
}

namespace {

Reponse_Script flux_demo(const QByteArray& canal, const QList<QByteArray>& titres,
                         int ecart_minutes) {
    const QDateTime maintenant = QDateTime::currentDateTimeUtc();
    std::vector<Item_Flux> items;
    for (qsizetype k = 0; k < titres.size(); ++k)
        items.push_back({titres[k], "http://nouvelles.test/" + canal + '/' + QByteArray::number(k),
                         Date_Rss(maintenant.addSecs(-60LL * (7 + ecart_minutes * k)))});
    return Reponse_Rss(Corps_Rss(canal, items));
}

} // namespace

void Installe_Flux_Demo(Standin& s) {
    // A lambda rather than a fixed answer, so each request gets dates computed from the current
    // clock.
    Sert_Flux(s, Adresse_Flux_News(), [](const Vue_Requete&) {
        Reponse_Script r = flux_demo(
            "forum",
            {"[Forum] Bienvenue sur le forum Webmaster", "[SEO] Suivre ses positions chaque jour",
             "Les nouveaut\xc3\xa9s de la version 3.1", "[Aide] Configurer un proxy",
             "Rapport HTML : vos pages en images", "[Forum] Choisir ses mots cl\xc3\xa9s",
             "Statistiques sur trois ans", "[Analytics] Visites par mot cl\xc3\xa9",
             "Le PageRank dans le navigateur", "[Forum] Partager un rapport",
             "Onzi\xc3\xa8me nouvelle (jamais montr\xc3\xa9\x65)", "Douzi\xc3\xa8me nouvelle"},
            50);
        // The forum feed goes out gzip-encoded, so a client must inflate it.
        r.gzip = true;
        return r;
    });
    // The blog moved: its old address answers with a redirect.
    const QByteArray ancien = Chemin_De(Adresse_Flux_Blog());
    // The Location is a bare path on the same host, so following the redirect lands on the route
    // registered just below.
    const QByteArray nouveau = ancien + ".nouveau";
    s.route(ancien, [nouveau](const Vue_Requete&) {
        Reponse_Script r(301, "<html>Moved</html>");
        r.entetes.emplace_back("Location", nouveau);
        return r;
    });
    s.route(nouveau, [](const Vue_Requete&) {
        return flux_demo("veille",
                         {"Google change ses pages de r\xc3\xa9sultats",
                          "[Veille] Les liens sponsoris\xc3\xa9s en 2009",
                          "Le r\xc3\xa9\x66\xc3\xa9rencement local", "Bing arrive en France",
                          "Dix conseils pour vos titres",
                          "[Veille] Les annuaires ont-ils un avenir ?"},
                         180);
    });
    Sert_Flux(s, Adresse_Flux_Anglais(), [](const Vue_Requete&) {
        Reponse_Script r = flux_demo("directory",
                                     {"[Directory] New sites this week", "Submitting your site",
                                      "How categories are chosen", "Ten years of listings"},
                                     300);
        // Each answer of the English feed is held for two seconds.
        r.delai_ms = 2000;
        return r;
    });
    Sert_Flux(s, Adresse_Flux_Espagnol(), [](const Vue_Requete&) {
        return flux_demo(
            "foro", {"[Foro] Bienvenidos", "Posicionamiento en buscadores", "Redes sociales y SEO"},
            90);
    });
}

} // namespace vantrel::test
