#pragma once
// Saved and generated result pages in the direct route's markup.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace vantrel::test {

inline QByteArray Page_Sauvee(const char* nom) {
    QFile f(QStringLiteral(VANTREL_PAGES) + QLatin1Char('/') + QLatin1String(nom));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QByteArray Entree(const QByteArray& adresse, const QByteArray& titre,
                         const QByteArray& texte = "snippet") {
    return "<li class=\"g\"><h3 class=\"r\"><a href=\"/url?q=" + adresse +
           "&amp;sa=U&amp;ei=abc\" class=l>" + titre + "</a></h3><div class=\"s\">" + texte +
           "<br><div><cite>" + adresse + "</cite></div></div></li>\n";
}

// A page of n entries "http://www.rN.test/" with, at place `site` (1-based, 0: none),
// "http://blog.site.test/page.htm".
inline QByteArray Page_Generee(int n, int site = 0) {
    QByteArray p = "<html><body><div id=\"resultStats\">About 1,000 results</div><div "
                   "id=\"ires\"><ol>\n";
    for (int i = 1; i <= n; ++i)
        p += i == site ? Entree("http://blog.site.test/page.htm", "The site")
                       : Entree("http://www.r" + QByteArray::number(i) + ".test/",
                                "Result " + QByteArray::number(i));
    return p + "</ol></div></body></html>\n";
}

} // namespace vantrel::test
