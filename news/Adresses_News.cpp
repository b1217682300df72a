/*
 * Returns build-time address constants, each function wrapping one macro as a QByteArray literal.
 * The built-in defaults apply only when VANTREL_NEWS_PAGE is not defined.
 */
#include "news/Adresses_News.h"

#ifndef VANTREL_NEWS_PAGE
// Only VANTREL_NEWS_PAGE is tested, so a build that defines it must define all nine macros or
// these functions do not compile.
#define VANTREL_NEWS_PAGE "https://www.vantrel.example/actualites/"
#define VANTREL_NEWS_FORUM "https://www.vantrel.example/forum/"
#define VANTREL_NEWS_FEED "https://www.vantrel.example/actualites/rss.xml"
#define VANTREL_NEWS_BLOG_FEED "https://www.vantrel.example/blog/rss.xml"
#define VANTREL_NEWS_EN_PAGE "https://www.vantrel.example/en/"
#define VANTREL_NEWS_EN_FEED "https://www.vantrel.example/en/news/rss.xml"
#define VANTREL_NEWS_ES_PAGE "https://www.foro-seo.example/"
#define VANTREL_NEWS_ES_FEED "https://www.foro-seo.example/rss.xml"
#define VANTREL_NEWS_SAMPLE_SITE "http://www.votre-site.example/"
#endif

namespace vantrel {

QByteArray Adresse_Page_News() {
    return QByteArrayLiteral(VANTREL_NEWS_PAGE);
}

QByteArray Adresse_Forum() {
    return QByteArrayLiteral(VANTREL_NEWS_FORUM);
}

QByteArray Adresse_Flux_News() {
    return QByteArrayLiteral(VANTREL_NEWS_FEED);
}

QByteArray Adresse_Flux_Blog() {
    return QByteArrayLiteral(VANTREL_NEWS_BLOG_FEED);
}

QByteArray Adresse_Accueil_Anglais() {
    return QByteArrayLiteral(VANTREL_NEWS_EN_PAGE);
}

QByteArray Adresse_Flux_Anglais() {
    return QByteArrayLiteral(VANTREL_NEWS_EN_FEED);
}

QByteArray Adresse_Forum_Espagnol() {
    return QByteArrayLiteral(VANTREL_NEWS_ES_PAGE);
}

QByteArray Adresse_Flux_Espagnol() {
    return QByteArrayLiteral(VANTREL_NEWS_ES_FEED);
}

QByteArray Adresse_Site_Exemple() {
    return QByteArrayLiteral(VANTREL_NEWS_SAMPLE_SITE);
}

} // namespace vantrel
