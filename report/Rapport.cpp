#include "Rapport.h"

#include "C_URL.h"
#include "Compression.h"
#include "Erreurs.h"
#include "Hotes.h"
#include "Modele_Rapport.h"
#include "Pompe.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace vantrel {

namespace {

constexpr int Delai_Fixe_ms = 100 * 1000;
constexpr int Delai_Carte_ms = 1000 * 1000;

char minuscule(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

QByteArray Date_Texte(QDate d) {
    return d.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

// The window keeps answering between files: a report's pictures are many.
void Supprime(const QString& dossier, const QStringList& filtres) {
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
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
        throw ErreurFichier(chemin, f.errorString());
}

} // namespace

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

QString Dossier_Rapport(const QString& dossier_programme, QByteArrayView site) {
    return dossier_programme + QStringLiteral("report/") + Vers_Unicode(Nom_Dossier_Rapport(site)) +
           QLatin1Char('/');
}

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

QByteArray Remplace_Sans_Casse(const QByteArray& texte, QByteArrayView marqueur,
                               QByteArrayView par) {
    const qsizetype m = marqueur.size();
    if (m == 0)
        return texte;
    QByteArray bas = texte;
    for (char& c : bas)
        c = minuscule(c);
    QByteArray cle = marqueur.toByteArray();
    for (char& c : cle)
        c = minuscule(c);
    QByteArray o;
    qsizetype debut = 0;
    for (qsizetype i = bas.indexOf(cle); i >= 0; i = bas.indexOf(cle, i + m)) {
        o += QByteArrayView(texte).sliced(debut, i - debut);
        o += par;
        debut = i + m;
    }
    if (debut == 0)
        return texte;
    o += QByteArrayView(texte).sliced(debut);
    return o;
}

int Langue_Rapport(const C_URL& sites, int ligne, const QString& langue_interface) {
    bool ok = false;
    const int i = sites.Cellule(ligne, 1).trimmed().toInt(&ok);
    return ok ? i : Langue_Defaut(langue_interface);
}

QByteArray Libelle_Langue_Google(int langue) {
    if (langue < 0 || langue >= static_cast<int>(Langues_Google.size()))
        return {};
    return Vers_Ansi(QString::fromUtf8(Langues_Google[langue]));
}

QByteArray Google_Du_Rapport(int langue) {
    return Hote_Google(langue) + Chemin_Google(langue);
}

QByteArray Entete_Rapport(const QByteArray& modele, const Parametres_Rapport& p) {
    QByteArray t = modele;
    t = Remplace_Sans_Casse(t, "<!--report_site-->", Echappe_Html(Nom_Dossier_Rapport(p.site)));
    t = Remplace_Sans_Casse(t, "<!--report_date-->", Date_Texte(p.aujourdhui));
    t = Remplace_Sans_Casse(t, "<!--report_langue-->", Libelle_Langue_Google(p.langue));
    t = Remplace_Sans_Casse(t, "<!--report_google-->", Google_Du_Rapport(p.langue));
    t = Remplace_Sans_Casse(t, "<!--report_date_deb-->", Date_Texte(p.debut));
    t = Remplace_Sans_Casse(t, "<!--report_date_fin-->", Date_Texte(p.fin));
    for (int i = 0; i < p.urls.size(); ++i)
        t = Remplace_Sans_Casse(t, "<!--report_url_trouve-->",
                                "<img src=\"./link" + QByteArray::number(i) + ".png\">&nbsp;" +
                                    Echappe_Html(p.urls[i]) + "<BR><!--report_url_trouve-->");
    t = Remplace_Sans_Casse(t, "<!--report_largeur-->", QByteArray::number(p.largeur_grille - 17));
    t = Remplace_Sans_Casse(t, "<!--report_hauteur-->",
                            QByteArray::number(static_cast<qsizetype>(p.mots.size()) * 20));
    return t;
}

QByteArray Ajoute_Graphique(const QByteArray& texte, int j, QByteArrayView mot) {
    const QByteArray m = Echappe_Html(mot);
    QByteArray t = Remplace_Sans_Casse(texte, "<!--report_motclef-->", "<h2>" + m + "</h2>");
    return Remplace_Sans_Casse(t, "<!--report_image-->",
                               "<img src=\"" + QByteArray::number(j) +
                                   ".png\" width=\"610\" height=\"325\" alt=\"" + m +
                                   "\"/><BR><!--report_motclef--><!--report_image-->");
}

QString Ecrit_Rapport(const Parametres_Rapport& p, Dessin_Rapport& d, const Options_Rapport& o) {
    d.Statut("report making");
    // Everything that can refuse the report is tried before the first file changes.
    const QString chemin_modele = p.dossier_programme + QLatin1String(Fichier_Modele);
    QFile fm(chemin_modele);
    if (!fm.open(QIODevice::ReadOnly))
        throw ErreurFichier(chemin_modele, fm.errorString());
    const QByteArray modele = Joint_Lignes(Coupe_Lignes(fm.readAll()));
    fm.close();

    const QString dossier = Dossier_Rapport(p.dossier_programme, p.site);
    if (!QDir().mkpath(dossier))
        throw ErreurFichier(dossier, QStringLiteral("cannot create the folder"));
    {
        QTemporaryFile essai(dossier + QStringLiteral("essai_XXXXXX"));
        if (!essai.open())
            throw ErreurFichier(dossier, essai.errorString());
    }
    Supprime(dossier, {QStringLiteral("*.png")});

    QByteArray texte = Entete_Rapport(modele, p);

    Compression c(o.paralleles, o.sans_optimiseur        ? QString()
                                : o.optimiseur.isEmpty() ? Compression::Programme_Defaut()
                                                         : o.optimiseur);
    c.Supprime_Bmp = true;
    try {
        for (const char* nom : {"link0", "link1", "link2", "link3", "link4", "link5", "link6",
                                "link7", "link8", "link9", "silver_star", "star"}) {
            const QString bmp = dossier + QLatin1String(nom) + QStringLiteral(".bmp");
            d.Image_Fixe(nom, bmp);
            c.Ajoute(bmp, Delai_Fixe_ms);
            Pompe::Traite();
        }
        for (int j = 0; j < p.mots.size(); ++j) {
            const QString bmp = dossier + QString::number(j) + QStringLiteral(".bmp");
            d.Carte(j, bmp);
            texte = Ajoute_Graphique(texte, j, p.mots[j]);
            c.Ajoute(bmp, Delai_Carte_ms);
            Pompe::Traite();
        }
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
    } catch (...) {
        Supprime(dossier, {QStringLiteral("*.bmp")});
        throw;
    }
    if (o.pause_finale_ms > 0)
        Pompe::Pause(o.pause_finale_ms);
    d.Statut("report made");
    Supprime(dossier, {QStringLiteral("Thumbs.db"), QStringLiteral("*.bmp")});
    return dossier;
}

} // namespace vantrel
