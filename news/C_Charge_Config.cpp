#include "news/C_Charge_Config.h"

#include "store/Fichiers_Donnees.h"

#include "news/Adresses_News.h"
#include "store/Texte.h"

#include <QFileInfo>
#include <QSaveFile>

namespace vantrel {

namespace {

// The value lines are padded so that a distributor can type over them in place.
QByteArray complete(QByteArray v, qsizetype largeur) {
    // Shorter values are padded with spaces up to the width; a longer value is kept whole, never
    // cut.
    if (v.size() < largeur)
        v.append(largeur - v.size(), ' ');
    return v;
}

} // namespace

QString Fichier_Rss_Conf(const QString& dossier) {
    return Fichiers_Donnees::Chemin(dossier, Fichiers_Donnees::News);
}

QByteArray Valeur_Rss_Conf(QByteArrayView champ) {
    // DEL is a control character too.
    const auto blanc = [](char c) {
        // Every byte from 0x00 to 0x20 counts as blank, so tabs and CR are trimmed; bytes of 0x80
        // and above are kept as Windows-1252 text.
        return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) == 0x7f;
    };
    qsizetype debut = 0, fin = champ.size();
    while (debut < fin && blanc(champ[debut]))
        ++debut;
    while (fin > debut && blanc(champ[fin - 1]))
        --fin;
    return champ.sliced(debut, fin - debut).toByteArray();
}

QString Nomme_Langue_Rss(const QString& valeur) {
    if (valeur.compare(QLatin1String("FR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("francais");
    if (valeur.compare(QLatin1String("EN"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("english");
    if (valeur.compare(QLatin1String("ES"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("espanol");
    return valeur;
}

void C_Charge_Config::Charge(const QString& dossier) {
    Site.clear();
    Titre.clear();
    Page.clear();
    Flux.clear();
    Langue.clear();
    Table.Charge(Fichier_Rss_Conf(dossier));
    // The description lines start with tabs: their first field is empty.
    Site = Valeur_Rss_Conf(Table.Cellule(1, 0));
    Titre = Valeur_Rss_Conf(Table.Cellule(3, 0));
    Page = Valeur_Rss_Conf(Table.Cellule(5, 0));
    Flux = Valeur_Rss_Conf(Table.Cellule(7, 0));
    const QByteArray langue = Valeur_Rss_Conf(Table.Cellule(9, 0));
    const QString nom = Nomme_Langue_Rss(QString::fromLatin1(langue));
    // Only a renamed code is converted back: "en" becomes "english", while any other value keeps
    // its own bytes.
    Langue = nom == QString::fromLatin1(langue) ? langue : nom.toLatin1();
}

void C_Charge_Config::Applique_Defauts() {
    // Without a feed of its own (a first start reads the file before writing it) the feed is
    // the maker's, with the title and page of the default file: its column has a heading.
    if (Flux.isEmpty()) {
        Flux = Adresse_Flux_News();
        if (Titre.isEmpty())
            Titre = "Forum Webmaster";
        if (Page.isEmpty())
            Page = Adresse_Forum();
    }
    // Compared without case, so a file still holding the sample address in any case points at the
    // maker's forum instead.
    if (!Site.isEmpty() && Egal_Sans_Casse(Site, Adresse_Site_Exemple()))
        Site = Adresse_Forum();
}

QByteArray C_Charge_Config::Contenu_Defaut(const QByteArray& langue) {
    static const char* const commentaire[] = {
        "Ce fichier configure le cadre d'actualit\xe9s de Vantrel : un distributeur peut le "
        "remplacer pour y montrer ses propres nouvelles.",
        "Ligne 2 : la page ouverte par le navigateur interne ; ligne 4 : le titre du flux ; "
        "ligne 6 : la page ouverte par un clic sur ce titre ; ligne 8 : l'adresse du flux RSS ; "
        "ligne 10 : la langue (francais, english, espanol, ou FR, EN, ES).",
        "Vantrel est gratuit : vous pouvez le copier et le distribuer librement, sans le "
        "modifier et sans le vendre, avec ce fichier adapt\xe9 \xe0 votre site.",
        "Attention, pour fonctionner, les configurations des URL et des titres doivent rester "
        "sur les lignes 2, 4, 6, 8 et 10",
    };
    QByteArrayList l;
    // Joined with CR LF, the list gives ten lines of labels and values, with values padded to 149
    // bytes and the language unpadded. They are followed by a line of 141 spaces, an empty line,
    // the four comment lines, another empty line and the closing line.
    l << "\t\t\tURL du site (affich\xe9 dans le navigateur interne de Vantrel) "
      << complete(Adresse_Page_News(), 149)
      << "\t\t\tTitre du flux rss (affich\xe9 dans le cadre RSS)  :"
      << complete("Forum Webmaster", 149) << "\t\t\tAdresse de la page (blog ou forum)"
      << complete(Adresse_Forum(), 149) << "\t\t\tURL du flux RSS (affich\xe9 dans le cadre RSS)"
      << complete(Adresse_Flux_News(), 149) << "\t\t\tLangue du logiciel" << langue
      << QByteArray(141, ' ') << QByteArray();
    for (const char* c : commentaire)
        l << c;
    l << QByteArray() << "Bon positionnements ;)";
    return l.join("\r\n") + "\r\n";
}

bool C_Charge_Config::Ecrit_Defaut(const QString& dossier, const QByteArray& langue) {
    const QString chemin = Fichier_Rss_Conf(dossier);
    // A dangling link or a folder of that name counts as present: nothing is replaced.
    if (QFileInfo(chemin).exists() || QFileInfo(chemin).isSymLink())
        return true;
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed or
    // cancelled write leaves no partial file behind.
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray octets = Contenu_Defaut(langue);
    if (f.write(octets) != octets.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// Exact, case-sensitive match on the names Charge produces; "francais" and any unknown language
// get the French blog feed.
Source_Flux Second_Flux(const QByteArray& langue) {
    if (langue == "english")
        return {"free directory", Adresse_Accueil_Anglais(), Adresse_Flux_Anglais()};
    if (langue == "espanol")
        return {"Foro SEO y Redes Sociales", Adresse_Forum_Espagnol(), Adresse_Flux_Espagnol()};
    return {"Veille r\xe9"
            "f\xe9rencement",
            Adresse_Page_News(), Adresse_Flux_Blog()};
}

} // namespace vantrel
