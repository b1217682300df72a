#pragma once
// The maker's news pages and feeds, set when the program is built.
#include <QByteArray>

namespace vantrel {

// The French news page: the default site address, opened first by the built-in browser.
QByteArray Adresse_Page_News();
QByteArray Adresse_Forum();
// The French news feed: the default configured feed.
QByteArray Adresse_Flux_News();
// The French SEO blog feed: the second feed for French and any other language.
QByteArray Adresse_Flux_Blog();
QByteArray Adresse_Accueil_Anglais();
QByteArray Adresse_Flux_Anglais();
// The Spanish partner forum and its feed.
QByteArray Adresse_Forum_Espagnol();
QByteArray Adresse_Flux_Espagnol();
// The sample site address an early version shipped in "rss_conf.txt".
QByteArray Adresse_Site_Exemple();

} // namespace vantrel
