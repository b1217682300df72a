/*
 * Makes a site's HTML report: the template is read and the folder checked before any file changes,
 * the header markers are filled, each picture is drawn through Dessin_Rapport and handed as a BMP
 * to Compression, then "report.htm", the grid picture and the conversion notes are written and BMP
 * leftovers removed. Marker replacement folds only ASCII letters and refuses, before building it,
 * a text that would pass Taille_Max_Rapport. Ecrit_Rapport calls lit_modele, prepare_dossier,
 * Entete_Rapport, then ecrit_fichiers; an exception while writing deletes the BMP files and is
 * rethrown. Pompe::Traite runs between pictures so the window keeps answering.
 */
#include "report/Rapport.h"

#include "platform/Hotes.h"
#include "platform/Pompe.h"
#include "report/Compression.h"
#include "report/Modele_Rapport.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <vector>

namespace vantrel {

namespace {

// Passed with each fixed picture (links, stars, grid) to Compression::Ajoute; keyword cards get
// Delai_Carte_ms.
constexpr int Delai_Fixe_ms = 100 * 1000;
constexpr int Delai_Carte_ms = 1000 * 1000;

// Only A to Z are folded: Windows-1252 bytes above 0x7F stay as they are, so accented letters
// match only in the same case.
char minuscule(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Two-digit day and month: 5 March 2024 gives "05/03/2024"; an invalid date gives an empty text.
QByteArray Date_Texte(QDate d) {
    return d.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

// The window keeps answering between files: a report's pictures are many.
void Supprime(const QString& dossier, const QStringList& filtres) {
    // Hidden and system files are listed too, so a hidden "Thumbs.db" matches; a file that cannot
    // be removed is passed over.
    QDir d(dossier);
    int n = 0;
    for (const QString& f : d.entryList(filtres, QDir::Files | QDir::Hidden | QDir::System)) {
        d.remove(f);
        if (++n % 16 == 0)
            Pompe::Traite();
    }
}

// A file of the report, written whole or not at all.
void Ecrit_Fichier(const QString& chemin, const QByteArray& octets) {
    // A short write counts as a failure; commit replaces the target only when everything before
    // succeeded.
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
        throw ErreurFichier(chemin, f.errorString());
}

} // namespace

// Each reserved character becomes "_": "a/b:c" gives "a_b_c", and ".." gives "_".
QByteArray Nom_Dossier_Rapport(QByteArrayView site) {
    QByteArray n = site.toByteArray();
    for (char& c : n)
        if (c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            c = '_';
    bool points = true;
    for (char c : n)
        points = points && c == '.';
    // "", ".", ".." and the like would name the "report" folder or the one above it.
    if (points)
        return "_";
    return n;
}

// Slots 0 to ligne each take a name in turn, empty slots skipped except the asked one, so a later
// slot yields to earlier ones: slot 0 "a/b" takes "a_b", slot 2 "a:b" then gets "a_b_3".
QByteArray Nom_Dossier_Site(const C_URL& sites, int ligne) {
    std::vector<QByteArray> pris;
    QByteArray nom;
    for (int i = 0; i <= ligne && i < Nb_Sites; ++i) {
        const QByteArray site = sites.Lit(i, 0);
        if (site.isEmpty() && i != ligne)
            continue;
        nom = Nom_Dossier_Rapport(site);
        // Repeated while still taken: if "a_b_3" is also taken the name becomes "a_b_3_3".
        while (std::find(pris.begin(), pris.end(), nom) != pris.end())
            nom += '_' + QByteArray::number(i + 1);
        pris.push_back(nom);
    }
    return nom;
}

// No uniqueness here; Ecrit_Rapport uses this only when nom_dossier is empty.
QString Dossier_Rapport(const QString& dossier_programme, QByteArrayView site) {
    return dossier_programme + QStringLiteral("report/") + Vers_Unicode(Nom_Dossier_Rapport(site)) +
           QLatin1Char('/');
}

// Single quotes pass unchanged; the text goes into element text and into double-quoted attributes
// such as alt.
QByteArray Echappe_Html(QByteArrayView texte) {
    QByteArray o;
    o.reserve(texte.size());
    for (char c : texte) {
        switch (c) {
        case '&':
            o += "&amp;";
            break;
        case '<':
            o += "&lt;";
            break;
        case '>':
            o += "&gt;";
            break;
        case '"':
            o += "&quot;";
            break;
        default:
            o += c;
        }
    }
    return o;
}

namespace {

// Remplace_Sans_Casse, refusing (before building it) a result longer than taille_max.
QByteArray remplace(const QByteArray& texte, QByteArrayView marqueur, QByteArrayView par,
                    qsizetype taille_max) {
    const qsizetype m = marqueur.size();
    // An empty marker would match at every position, so the text comes back unchanged.
    if (m == 0)
        return texte;
    QByteArray bas = texte;
    for (char& c : bas)
        c = minuscule(c);
    QByteArray cle = marqueur.toByteArray();
    for (char& c : cle)
        c = minuscule(c);
    // The text grows only when par is longer than the marker; comparing the count with a quotient
    // avoids multiplying. Text 1000 bytes, marker 20, par 30, limit 64 MB: growth 10 each, so more
    // than 6710786 occurrences is refused.
    if (taille_max > 0 && par.size() > m) {
        qsizetype n = 0;
        for (qsizetype i = bas.indexOf(cle); i >= 0; i = bas.indexOf(cle, i + m))
            ++n;
        if (n > (taille_max - texte.size()) / (par.size() - m))
            throw ErreurFichier(QStringLiteral("report.htm"),
                                QStringLiteral("the report would pass %1 MB: the template "
                                               "repeats its markers too often")
                                    .arg(taille_max / (1024 * 1024)));
    }
    QByteArray o;
    qsizetype debut = 0;
    // The search resumes after the match in the original's lowercase copy, so text inserted by par
    // is never searched; "aaa" with marker "aa" matches once.
    for (qsizetype i = bas.indexOf(cle); i >= 0; i = bas.indexOf(cle, i + m)) {
        o += QByteArrayView(texte).sliced(debut, i - debut);
        o += par;
        debut = i + m;
    }
    // No occurrence: the text is returned as it is.
    if (debut == 0)
        return texte;
    o += QByteArrayView(texte).sliced(debut);
    return o;
}

} // namespace

// Limit 0 turns the size check off.
QByteArray Remplace_Sans_Casse(const QByteArray& texte, QByteArrayView marqueur,
                               QByteArrayView par) {
    return remplace(texte, marqueur, par, 0);
}

int Langue_Rapport(const C_URL& sites, int ligne, const QString& langue_interface) {
    bool ok = false;
    // Any integer text in the cell is taken as it is; anything else falls back to the interface
    // language's default.
    const int i = sites.Cellule(ligne, 1).trimmed().toInt(&ok);
    return ok ? i : Langue_Defaut(langue_interface);
}

// Out of range gives an empty label, so the marker is simply removed.
QByteArray Libelle_Langue_Google(int langue) {
    if (langue < 0 || langue >= static_cast<int>(Langues_Google.size()))
        return {};
    return Vers_Ansi(QString::fromUtf8(Langues_Google[langue]));
}

QByteArray Google_Du_Rapport(int langue) {
    return Hote_Google(langue) + Chemin_Google(langue);
}

QByteArray Entete_Rapport(const QByteArray& modele, const Parametres_Rapport& p) {
    // Shadows the public function so every replacement below checks the size limit.
    const auto Remplace_Sans_Casse = [](const QByteArray& t, QByteArrayView m, QByteArrayView par) {
        return remplace(t, m, par, Taille_Max_Rapport);
    };
    QByteArray t = modele;
    t = Remplace_Sans_Casse(
        t, "<!--report_site-->",
        Echappe_Html(p.nom_dossier.isEmpty() ? Nom_Dossier_Rapport(p.site) : p.nom_dossier));
    t = Remplace_Sans_Casse(t, "<!--report_date-->", Date_Texte(p.aujourdhui));
    t = Remplace_Sans_Casse(t, "<!--report_langue-->", Libelle_Langue_Google(p.langue));
    t = Remplace_Sans_Casse(t, "<!--report_google-->", Google_Du_Rapport(p.langue));
    t = Remplace_Sans_Casse(t, "<!--report_date_deb-->", Date_Texte(p.debut));
    t = Remplace_Sans_Casse(t, "<!--report_date_fin-->", Date_Texte(p.fin));
    // Each URL is written followed by the marker again, so URLs stack in order and the marker
    // stays: two URLs give the link0 line, the link1 line, then the marker.
    for (int i = 0; i < p.urls.size(); ++i)
        t = Remplace_Sans_Casse(t, "<!--report_url_trouve-->",
                                "<img src=\"./link" + QByteArray::number(i) + ".png\">&nbsp;" +
                                    Echappe_Html(p.urls[i]) + "<BR><!--report_url_trouve-->");
    // Example: grid 603 px wide and no table width gives 586.
    t = Remplace_Sans_Casse(
        t, "<!--report_largeur-->",
        QByteArray::number(p.largeur_tableau > 0 ? p.largeur_tableau : p.largeur_grille - 17));
    // 20 pixels per keyword row: 12 keywords give a height of 240.
    t = Remplace_Sans_Casse(t, "<!--report_hauteur-->",
                            QByteArray::number(static_cast<qsizetype>(p.mots.size()) * 20));
    return t;
}

// Both markers are written again after the image, so the next call adds its heading and picture
// after this one; for j 0 the page gets "<h2>mot</h2>", then the image "0.png".
QByteArray Ajoute_Graphique(const QByteArray& texte, int j, QByteArrayView mot) {
    const QByteArray m = Echappe_Html(mot);
    QByteArray t =
        remplace(texte, "<!--report_motclef-->", "<h2>" + m + "</h2>", Taille_Max_Rapport);
    return remplace(t, "<!--report_image-->",
                    "<img src=\"" + QByteArray::number(j) +
                        ".png\" width=\"610\" height=\"325\" alt=\"" + m +
                        "\"/><BR><!--report_motclef--><!--report_image-->",
                    Taille_Max_Rapport);
}

namespace {

// The template, whole; refused (a pipe, a device, too large) before any file changes.
QByteArray lit_modele(const QString& chemin_modele) {
    // A pipe or a device would block the read for ever, the folder locked meanwhile.
    const QFileInfo info_modele(chemin_modele);
    // Checked before opening: a missing template passes here and fails at open with the system's
    // message.
    if (info_modele.exists() && !info_modele.isFile())
        throw ErreurFichier(chemin_modele, QStringLiteral("not a regular file; remove it and "
                                                          "the default template is written"));
    // A size taken from the file's metadata may be wrong for some files, so the read below is
    // bounded and checked again.
    if (info_modele.size() > Taille_Max_Rapport)
        throw ErreurFichier(
            chemin_modele,
            QStringLiteral("larger than %1 MB").arg(Taille_Max_Rapport / (1024 * 1024)));
    QFile fm(chemin_modele);
    if (!fm.open(QIODevice::ReadOnly))
        throw ErreurFichier(chemin_modele, fm.errorString());
    // At most one byte more than the limit is read; turning lone LFs into CR LF can make the text
    // longer, hence the check after joining.
    const QByteArray modele = Joint_Lignes(Coupe_Lignes(fm.read(Taille_Max_Rapport + 1)));
    fm.close();
    if (modele.size() > Taille_Max_Rapport)
        throw ErreurFichier(
            chemin_modele,
            QStringLiteral("larger than %1 MB").arg(Taille_Max_Rapport / (1024 * 1024)));
    return modele;
}

// The report's folder, made inside "report" and writable, its old pictures removed.
QString prepare_dossier(const Parametres_Rapport& p) {
    // Uses nom_dossier when the caller gave one (the unique slot name), else the site's own name.
    const QString racine = p.dossier_programme + QStringLiteral("report/");
    const QString dossier = p.nom_dossier.isEmpty()
                                ? Dossier_Rapport(p.dossier_programme, p.site)
                                : racine + Vers_Unicode(p.nom_dossier) + QLatin1Char('/');
    if (!QDir().mkpath(dossier))
        throw ErreurFichier(dossier, QStringLiteral("cannot create the folder"));
    // A link at report/<site> would have the pictures deleted and written wherever it leads.
    const QString reel = QFileInfo(dossier).canonicalFilePath();
    const QString reel_racine = QFileInfo(racine).canonicalFilePath();
    // The real parent must be the real "report" folder, so a folder reached through a link
    // elsewhere is refused before anything is deleted.
    if (reel.isEmpty() || reel_racine.isEmpty() || QFileInfo(dossier.chopped(1)).isSymLink() ||
        QFileInfo(reel).dir().canonicalPath() != reel_racine)
        throw ErreurFichier(dossier, QStringLiteral("leads outside the \"report\" folder "
                                                    "(a link?); nothing was written. Remove it "
                                                    "and a folder of its own is made"));
    {
        // QTemporaryFile removes its file when it goes out of scope; opening it proves the folder
        // takes new files.
        QTemporaryFile essai(dossier + QStringLiteral("essai_XXXXXX"));
        if (!essai.open())
            throw ErreurFichier(dossier, essai.errorString());
    }
    // Old PNGs go only after every check has passed.
    Supprime(dossier, {QStringLiteral("*.png")});
    return dossier;
}

// The pictures and the pages, each picture handed to the optimiser as soon as it is drawn.
void ecrit_fichiers(const Parametres_Rapport& p, Dessin_Rapport& d, Compression& c,
                    const QString& dossier, QByteArray texte) {
    // Twelve fixed pictures, each drawn as BMP and handed at once to the optimiser.
    for (const char* nom : {"link0", "link1", "link2", "link3", "link4", "link5", "link6", "link7",
                            "link8", "link9", "silver_star", "star"}) {
        const QString bmp = dossier + QLatin1String(nom) + QStringLiteral(".bmp");
        d.Image_Fixe(nom, bmp);
        c.Ajoute(bmp, Delai_Fixe_ms);
        Pompe::Traite();
    }
    for (int j = 0; j < p.mots.size(); ++j) {
        const QString bmp = dossier + QString::number(j) + QStringLiteral(".bmp");
        // The card for row j is drawn before the page gets its heading and image for that row, in
        // grid order.
        d.Carte(j, bmp);
        texte = Ajoute_Graphique(texte, j, p.mots[j]);
        c.Ajoute(bmp, Delai_Carte_ms);
        Pompe::Traite();
    }
    // The page is complete once every keyword is added; the grid picture is drawn after it.
    Ecrit_Fichier(dossier + QStringLiteral("report.htm"), texte);
    const QString tableau = dossier + QStringLiteral("tableau.bmp");
    d.Tableau(tableau);
    c.Ajoute(tableau, Delai_Fixe_ms);
    Pompe::Traite();
    // What the optimiser could not do is written directly.
    for (const QString& bmp : c.Attend())
        if (!d.Png_Direct(bmp, Png_De(bmp)))
            throw ErreurFichier(Png_De(bmp), QStringLiteral("cannot write the picture"));
    Ecrit_Fichier(dossier + QStringLiteral("convert_pdf_doc_rtf_odt.txt"),
                  Joint_Lignes(Lignes_Conversion()));
}

} // namespace

// Template and folder errors come out of lit_modele and prepare_dossier before any file is
// changed; later errors can leave some pictures written.
QString Ecrit_Rapport(const Parametres_Rapport& p, Dessin_Rapport& d, const Options_Rapport& o) {
    d.Statut("report making");
    // Everything that can refuse the report is tried before the first file changes.
    const QByteArray modele = lit_modele(p.dossier_programme + QLatin1String(Fichier_Modele));
    const QString dossier = prepare_dossier(p);
    QByteArray texte = Entete_Rapport(modele, p);

    // No optimiser when sans_optimiseur is set, the default program when none is named, else the
    // one named.
    Compression c(o.paralleles, o.sans_optimiseur        ? QString()
                                : o.optimiseur.isEmpty() ? Compression::Programme_Defaut()
                                                         : o.optimiseur);
    c.Supprime_Bmp = true;
    c.Delai_Max_ms = o.delai_optimiseur_ms;
    c.Budget_ms = o.budget_optimiseurs_ms;
    try {
        ecrit_fichiers(p, d, c, dossier, std::move(texte));
    } catch (...) {
        Supprime(dossier, {QStringLiteral("*.bmp")});
        throw;
    }
    if (o.pause_finale_ms > 0)
        Pompe::Pause(o.pause_finale_ms);
    d.Statut("report made");
    // Thumbs.db and any BMP still in the folder are removed after the final pause.
    Supprime(dossier, {QStringLiteral("Thumbs.db"), QStringLiteral("*.bmp")});
    return dossier;
}

} // namespace vantrel
