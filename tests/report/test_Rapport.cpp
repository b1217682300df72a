/*
 * Tests for building a site's position report. They check the folder name made from the site, the
 * case-insensitive filling of template markers, the choice of language and search host, and the
 * default template with its conversion notes. Parametres gives one fixed set of inputs.
 * Dessin_Test stands in for the window that draws pictures and records each request. The Ecriture
 * fixture starts each test from a fresh folder that holds the default template. Through
 * Ecrit_Rapport they check the files written and removed and the refusals that come before any
 * change. They also check the handling of an external optimiser that is missing, fails, hangs or
 * lies.
 */
#include "Attente.h"
#include "Fichiers_Rapport.h"
#include "report/Modele_Rapport.h"
#include "report/Rapport.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Texte.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

TEST(Rapport, NomDuDossier) {
    const struct {
        const char* site;
        const char* nom;
    } cas[] = {
        {"abc/def:1", "abc_def_1"},
        {"www.exemple.fr", "www.exemple.fr"},
        {"a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"", "_"},
        {".", "_"},
        {"..", "_"},
        {"....", "_"},
        {"../..", ".._.."},
        {"a.b", "a.b"},
        {"&x", "&x"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(Nom_Dossier_Rapport(c.site), QByteArray(c.nom));
    }
    // The folder is the program folder plus "report/", the cleaned site name and a closing slash.
    EXPECT_EQ(Dossier_Rapport("/p/", "abc/def:1"), QStringLiteral("/p/report/abc_def_1/"));
}

TEST(Rapport, RemplacementSansCasse) {
    // Every occurrence, any case, left to right; what was put in is not searched again.
    EXPECT_EQ(Remplace_Sans_Casse("a<!--X-->b<!--x-->c", "<!--x-->", "[<!--x-->]"),
              QByteArray("a[<!--x-->]b[<!--x-->]c"));
    // The non-ASCII bytes on each side of the marker pass through unchanged.
    EXPECT_EQ(Remplace_Sans_Casse("\xC9<!--Report_Site-->\xE9", "<!--report_site-->", "s"),
              QByteArray("\xC9s\xE9"));
    EXPECT_EQ(Remplace_Sans_Casse("rien", "<!--x-->", "y"), QByteArray("rien"));
    // Echappe_Html replaces < > & and the double quote but leaves the apostrophe as it is.
    EXPECT_EQ(Echappe_Html("<b>&\"x\"</b>'"), QByteArray("&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;'"));
}

TEST(Rapport, LangueDuSite) {
    C_URL sites;
    sites.Attache_Sites();
    // Row 0 gets language index 8 stored directly. That index wins over the name passed as the
    // default.
    sites.Change_Langue(0, 8);
    sites.Ecrit("x", 1, 1);
    EXPECT_EQ(Langue_Rapport(sites, 0, "english"), 8);
    const struct {
        const char* langue;
        int index;
    } cas[] = {{"english", 0},  {"francais", 1}, {"espanol", 8},
               {"italiano", 0}, {"Francais", 1}, {"ESPANOL", 8}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        EXPECT_EQ(Langue_Rapport(sites, 1, c.langue), c.index); // unreadable cell
        EXPECT_EQ(Langue_Rapport(sites, 2, c.langue), c.index); // empty cell
    }
    EXPECT_EQ(Libelle_Langue_Google(1), Vers_Ansi(QStringLiteral("Français")));
    // Language index 10 gives a host with an /intl/ path, and 40 gives a country host.
    EXPECT_EQ(Google_Du_Rapport(10), QByteArray("www.google.com/intl/ca"));
    EXPECT_EQ(Google_Du_Rapport(40), QByteArray("www.google.fr"));
}

TEST(Rapport, ModeleParDefaut) {
    QTemporaryDir d;
    const QString dossier = d.path() + QLatin1Char('/');
    ASSERT_TRUE(Ecrit_Modele_Manquant(dossier));
    const QByteArray o = Lit_Octets(dossier + "templatereport.htm");
    const QByteArrayList l = Coupe_Lignes(o);
    ASSERT_EQ(l.size(), 58); // lines 55 and 56 hold the link
    EXPECT_TRUE(o.endsWith("</HTML>\r\n"));
    EXPECT_EQ(l[12], QByteArray("<img src=\"./star.png\"> Un nouveau record a \xE9t\xE9 "
                                "\xE9tablie ce jour<BR>"));
    EXPECT_EQ(l[40], QByteArray("<IMG SRC=\"tableau.png\" NAME=\"images2\" ALIGN=BOTTOM "
                                "WIDTH=<!--report_largeur--> HEIGHT=<!--report_hauteur--> "
                                "BORDER=0>"));
    EXPECT_EQ(l[41], QByteArray());
    EXPECT_EQ(l[52], QByteArray("<P><!--report_motclef--><!--report_image--></P>"));
    EXPECT_TRUE(l[54].contains("/?logiciel_de_referencement_gratuit\">"));
    EXPECT_EQ(l[55], QByteArray("Vantrel</A></P>"));
    // The conversion notes keep the memo's lines as they stand, its first one cut after "Doc, ".
    const QByteArrayList c = Lignes_Conversion();
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c[0], QByteArray("Convertir le rapport en Pdf, Doc, "));
    for (const char* ligne : {"Ouvrir report.htm avec swritter.", "Ouvrir report.htm avec word."})
        EXPECT_TRUE(c.contains(ligne)) << ligne;
    EXPECT_TRUE(c.last().startsWith("http://www.openoffice.org/"));
    // An existing template is the user's: never replaced.
    ASSERT_TRUE(Ecrit_Octets(dossier + "templatereport.htm", "mine"));
    ASSERT_TRUE(Ecrit_Modele_Manquant(dossier));
    EXPECT_EQ(Lit_Octets(dossier + "templatereport.htm"), QByteArray("mine"));
}

// Fixed dates keep the header text the same on every run. The site has "/" and ":" so the folder
// name is cleaned, the URLs carry "&" and "<b>" to test escaping, and the keywords include one
// with HTML and one empty.
Parametres_Rapport Parametres(const QString& dossier) {
    Parametres_Rapport p;
    p.dossier_programme = dossier;
    p.site = "abc/def:1";
    p.aujourdhui = QDate(2026, 3, 9);
    p.debut = QDate(2026, 2, 7);
    p.fin = QDate(2026, 3, 9);
    p.langue = 1;
    p.urls = {"http://abc/def:1/a?x=1&y=2", "http://abc/def:1/<b>"};
    p.largeur_grille = 603;
    p.mots = {"zèbre", "<b>&\"x\"</b>", ""};
    // Keywords are stored in the code page, as the program holds them.
    for (QByteArray& m : p.mots)
        m = Vers_Ansi(QString::fromUtf8(m));
    return p;
}

TEST(Rapport, MarqueursDeLEntete) {
    const QByteArray modele = Joint_Lignes(Lignes_Modele_Defaut());
    Parametres_Rapport p = Parametres({});
    const QByteArrayList l = Coupe_Lignes(Entete_Rapport(modele, p));
    // The site name shown in the title is the cleaned folder name, not the raw site.
    EXPECT_EQ(l[6], QByteArray("<H2>Rapport de positionnement du site abc_def_1 "));
    EXPECT_EQ(l[8], "<P>Date du rapport : 09/03/2026<BR>Recherche en " +
                        Vers_Ansi(QStringLiteral("Français")) + " sur le site");
    EXPECT_EQ(l[9], QByteArray("www.google.fr<BR>Intervalle des r&eacute;sultats : 07/02/2026 au"));
    EXPECT_EQ(l[10], QByteArray("09/03/2026<BR><U><B>Url trouv&eacute;es :</B></U><BR>"
                                "<img src=\"./link0.png\">&nbsp;http://abc/def:1/a?x=1&amp;y=2<BR>"
                                "<img src=\"./link1.png\">&nbsp;http://abc/def:1/&lt;b&gt;<BR>"
                                "<!--report_url_trouve-->"));
    // With largeur_grille 603 and three keywords the picture is 586 by 60. The second case below
    // gives 568 by 20 for 585 and one keyword, so the width is 17 less than largeur_grille in
    // both.
    EXPECT_EQ(l[40], QByteArray("<IMG SRC=\"tableau.png\" NAME=\"images2\" ALIGN=BOTTOM WIDTH=586 "
                                "HEIGHT=60 BORDER=0>"));
    // No URL found: the marker stays where the list would be.
    p.urls.clear();
    p.largeur_grille = 585;
    p.mots = {"a"};
    const QByteArrayList v = Coupe_Lignes(Entete_Rapport(modele, p));
    EXPECT_EQ(v[10], QByteArray("09/03/2026<BR><U><B>Url trouv&eacute;es :</B></U><BR>"
                                "<!--report_url_trouve-->"));
    EXPECT_TRUE(v[40].contains("WIDTH=568 HEIGHT=20 "));
    // A picture drawn to the header's columns gives its own width.
    p.largeur_tableau = 586;
    EXPECT_TRUE(Coupe_Lignes(Entete_Rapport(modele, p))[40].contains("WIDTH=586 HEIGHT=20 "));
    // Markers in any case, each as often as it appears.
    EXPECT_EQ(Entete_Rapport("<!--REPORT_DATE--> <!--Report_Date-->", p),
              QByteArray("09/03/2026 09/03/2026"));
}

TEST(Rapport, GraphiquesDesMots) {
    QByteArray t = "<P><!--report_motclef--><!--report_image--></P>";
    // Each call inserts a heading and an image before the two markers and keeps the markers at the
    // end, so the next keyword lands after it. Index n names the picture "n.png", always 610 by
    // 325.
    t = Ajoute_Graphique(t, 0, "a");
    // The keyword is escaped both in the heading and in the alt attribute.
    t = Ajoute_Graphique(t, 1, "<b>&\"x\"</b>");
    EXPECT_EQ(t, QByteArray("<P><h2>a</h2><img src=\"0.png\" width=\"610\" height=\"325\" "
                            "alt=\"a\"/><BR><h2>&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;</h2>"
                            "<img src=\"1.png\" width=\"610\" height=\"325\" "
                            "alt=\"&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;\"/><BR>"
                            "<!--report_motclef--><!--report_image--></P>"));
}

// Pictures of fixed sizes, written as a window would; counts what it was asked.
class Dessin_Test : public Dessin_Rapport {
public:
    // Names of the fixed pictures, maps and direct PNGs asked for, in the order asked, plus the
    // table count and the status keys.
    QStringList fixes, cartes, directs;
    int tableaux = 0;
    QStringList statuts;
    // Writes a 12 by 12 BMP under the path the report chose.
    void Image_Fixe(const QByteArray& nom, const QString& bmp) override {
        fixes << QString::fromLatin1(nom);
        ASSERT_TRUE(Ecrit_Octets(bmp, Bmp(12, 12)));
    }
    void Carte(int j, const QString& bmp) override {
        cartes << QString::number(j);
        // The fill shade depends on j, so each keyword's map has different bytes.
        ASSERT_TRUE(Ecrit_Octets(bmp, Bmp(610, 325, static_cast<unsigned char>(j * 40))));
    }
    void Tableau(const QString& bmp) override {
        ++tableaux;
        ASSERT_TRUE(Ecrit_Octets(bmp, Bmp(586, 60)));
    }
    bool Png_Direct(const QString& bmp, const QString& png) override {
        directs << QFileInfo(bmp).fileName();
        // A stand-in PNG header of the BMP's size is enough for what is checked here.
        const QByteArray b = Lit_Octets(bmp);
        // Sixteen bytes: the PNG signature, then an IHDR chunk length and type. The eight bytes
        // added next hold width and height.
        QByteArray o("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        o.append(8, '\0');
        // A BMP keeps width at offset 18 and height at 22 as little-endian numbers, while IHDR
        // keeps them big-endian at offsets 16 and 20. Copying them is what Taille_Png reads back.
        qToBigEndian(qFromLittleEndian<quint32>(b.constData() + 18), o.data() + 16);
        qToBigEndian(qFromLittleEndian<quint32>(b.constData() + 22), o.data() + 20);
        return Ecrit_Octets(png, o);
    }
    void Statut(const char* cle) override { statuts << QString::fromLatin1(cle); }
};

// Each test gets its own temporary program folder with the default template already written.
// rapport() is where the report of "abc/def:1" goes.
class Ecriture : public ::testing::Test {
protected:
    QTemporaryDir d;
    QString dossier = d.path() + QLatin1Char('/');
    void SetUp() override { ASSERT_TRUE(Ecrit_Modele_Manquant(dossier)); }
    QString rapport() const { return dossier + "report/abc_def_1/"; }
};

TEST_F(Ecriture, FichiersDuRapport) {
    Options_Rapport o;
    o.pause_finale_ms = 0;
    Dessin_Test d1;
    // A leftover Thumbs.db and ancien.png are placed first; the folder listing below shows neither
    // survives the run.
    ASSERT_TRUE(QDir().mkpath(rapport()) && Ecrit_Octets(rapport() + "Thumbs.db", ""));
    ASSERT_TRUE(Ecrit_Octets(rapport() + "ancien.png", "x"));
    EXPECT_EQ(Ecrit_Rapport(Parametres(dossier), d1, o), rapport());
    // Ten link pictures and the two stars are asked for in this order, each once.
    EXPECT_EQ(d1.fixes, QStringList({"link0", "link1", "link2", "link3", "link4", "link5", "link6",
                                     "link7", "link8", "link9", "silver_star", "star"}));
    // One map per keyword, the empty keyword included.
    EXPECT_EQ(d1.cartes, QStringList({"0", "1", "2"}));
    EXPECT_EQ(d1.tableaux, 1);
    EXPECT_EQ(d1.statuts, QStringList({"report making", "report made"}));
    // With default options, Png_Direct is never asked for any picture.
    EXPECT_TRUE(d1.directs.isEmpty()) << d1.directs.join(' ').toStdString();
    QStringList attendus = {
        "0.png",      "1.png",           "2.png",    "convert_pdf_doc_rtf_odt.txt",
        "report.htm", "silver_star.png", "star.png", "tableau.png"};
    for (int i = 0; i < 10; ++i)
        attendus << QStringLiteral("link%1.png").arg(i);
    attendus.sort();
    EXPECT_EQ(Contenu(rapport()), attendus);
    EXPECT_EQ(Taille_Png(rapport() + "1.png"), QSize(610, 325));
    EXPECT_EQ(Taille_Png(rapport() + "tableau.png"), QSize(586, 60));

    const QByteArray htm = Lit_Octets(rapport() + "report.htm");
    EXPECT_TRUE(htm.endsWith("</HTML>\r\n"));
    EXPECT_TRUE(htm.contains("<P><h2>" + Vers_Ansi(QString::fromUtf8("zèbre")) +
                             "</h2><img src=\"0.png\" width=\"610\" height=\"325\" alt=\"" +
                             Vers_Ansi(QString::fromUtf8("zèbre")) + "\"/><BR>"));
    // The empty keyword still gets an empty heading and picture 2.png, and the markers stay after
    // the last image.
    EXPECT_TRUE(htm.contains("<h2></h2><img src=\"2.png\" width=\"610\" height=\"325\" "
                             "alt=\"\"/><BR><!--report_motclef--><!--report_image--></P>"));
    // No raw "<b>" remains: the keyword and the URL that carry it were both escaped.
    EXPECT_FALSE(htm.contains("<b>"));
    EXPECT_EQ(Lit_Octets(rapport() + "convert_pdf_doc_rtf_odt.txt"),
              Joint_Lignes(Lignes_Conversion()));

    // A second run with fewer rows: only its own pictures are left.
    Parametres_Rapport p = Parametres(dossier);
    // One keyword this time. The 1.png and 2.png left by the first run must be removed, and 0.png
    // redrawn.
    p.mots = {"un"};
    Dessin_Test d2;
    Ecrit_Rapport(p, d2, o);
    EXPECT_FALSE(QFile::exists(rapport() + "1.png"));
    EXPECT_FALSE(QFile::exists(rapport() + "2.png"));
    EXPECT_EQ(Taille_Png(rapport() + "0.png"), QSize(610, 325));
}

// Whether no optimiser is allowed or /bin/false fails on every call, each of the 16 pictures (12
// fixed, 3 maps, 1 table) takes the direct route and no BMP is left.
TEST_F(Ecriture, SansOptimiseurChaqueImageEstEcrite) {
    for (const bool absent : {true, false}) {
        SCOPED_TRACE(absent ? "no optipng" : "optipng failing");
        Options_Rapport o;
        o.pause_finale_ms = 0;
        o.sans_optimiseur = absent;
        o.optimiseur = QStringLiteral("/bin/false");
        Dessin_Test d;
        Ecrit_Rapport(Parametres(dossier), d, o);
        EXPECT_EQ(d.directs.size(), 12 + 3 + 1);
        for (const char* f : {"0.png", "2.png", "tableau.png", "link9.png", "star.png"})
            EXPECT_TRUE(Taille_Png(rapport() + f).isValid()) << f;
        EXPECT_TRUE(QDir(rapport()).entryList({"*.bmp"}).isEmpty());
    }
}

TEST_F(Ecriture, RefusAvantToutChangement) {
    Options_Rapport o;
    o.pause_finale_ms = 0;
    // Template deleted after start-up.
    QFile::remove(dossier + "templatereport.htm");
    const QStringList avant = Contenu(dossier);
    Dessin_Test d;
    EXPECT_THROW(Ecrit_Rapport(Parametres(dossier), d, o), ErreurFichier);
    EXPECT_EQ(Contenu(dossier), avant);
    EXPECT_TRUE(d.fixes.isEmpty());

    // The report folder cannot be made: a file stands where it would be.
    ASSERT_TRUE(Ecrit_Modele_Manquant(dossier));
    ASSERT_TRUE(Ecrit_Octets(dossier + "report", "file"));
    const QStringList avant2 = Contenu(dossier);
    EXPECT_THROW(Ecrit_Rapport(Parametres(dossier), d, o), ErreurFichier);
    EXPECT_EQ(Contenu(dossier), avant2);
    EXPECT_EQ(Lit_Octets(dossier + "report"), QByteArray("file"));
}

// A fake optimiser: a shell script given its body; it notes its own pid and its children's.
QString Optimiseur(const QTemporaryDir& d, const QByteArray& corps) {
    const QString chemin = d.filePath("optipng");
    // The script appends its own pid to "pids" before running the body, so the test can later
    // check that every such process has ended.
    Ecrit_Octets(chemin,
                 "#!/bin/sh\necho $$ >> \"" + d.filePath("pids").toLocal8Bit() + "\"\n" + corps);
    // Only the owner can read, write and run it, which is enough to start it.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return chemin;
}

bool Vivant(qint64 pid) {
    // A process ended but not yet reaped by whoever adopted it counts as ended.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    // The command name in parentheses may itself contain ')', so the state letter is found two
    // bytes after the last one. For "123 (a)b) Z ..." that letter is 'Z'.
    const qsizetype p = stat.lastIndexOf(')');
    return p > 0 && stat.size() > p + 2 && stat[p + 2] != 'Z';
}

// A stopped process ends when the kernel next runs it: on a loaded machine, a little after
// the signal.
bool Fini_Dans(qint64 pid, int max_ms) {
    // Polls Vivant until it turns false or max_ms runs out.
    return Attend_Que([pid] { return !Vivant(pid); }, max_ms);
}

QList<qint64> Pids(const QTemporaryDir& d) {
    QList<qint64> l;
    // One pid per line. Blank lines, such as the one after the final newline, are skipped.
    for (const QByteArray& ligne : Lit_Octets(d.filePath("pids")).split('\n'))
        if (!ligne.isEmpty())
            l << ligne.toLongLong();
    return l;
}

TEST_F(Ecriture, HangingOptimisersAreStoppedAndTheirPicturesWrittenDirectly) {
    QTemporaryDir outils;
    // It leaves a child of its own behind as well: the whole group must end.
    const QString prog =
        Optimiseur(outils, "sleep 1000 &\necho $! >> \"" + outils.filePath("pids").toLocal8Bit() +
                               "\"\nwait\n");
    struct Cas {
        const char* nom;
        int delai_ms, budget_ms;
    };
    // Times long enough for a loaded machine to start the scripts and write their pids.
    for (const Cas& c : {Cas{"each stopped after its time", 1000, 60000},
                         Cas{"all stopped when the report's time is spent", 60000, 1500}}) {
        SCOPED_TRACE(c.nom);
        QFile::remove(outils.filePath("pids"));
        Options_Rapport o;
        o.pause_finale_ms = 0;
        o.optimiseur = prog;
        // Four scripts may run at once, so several hang together.
        o.paralleles = 4;
        o.delai_optimiseur_ms = c.delai_ms;
        o.budget_optimiseurs_ms = c.budget_ms;
        Dessin_Test d;
        Ecrit_Rapport(Parametres(dossier), d, o);
        // Every picture is written through Png_Direct once its optimiser is stopped.
        EXPECT_EQ(d.directs.size(), 12 + 3 + 1);
        for (const char* f : {"0.png", "tableau.png", "link9.png", "star.png"})
            EXPECT_TRUE(Taille_Png(rapport() + f).isValid()) << f;
        const QList<qint64> pids = Pids(outils);
        EXPECT_FALSE(pids.isEmpty());
        // Both the scripts and their sleeps must be gone within 5 s.
        for (qint64 pid : pids)
            EXPECT_TRUE(Fini_Dans(pid, 5000)) << pid;
    }
}

TEST_F(Ecriture, WhatALyingOptimiserWritesIsReplaced) {
    QTemporaryDir outils;
    // Each exits 0 as if it had worked.
    const struct {
        const char* nom;
        QByteArray corps;
    } cas[] = {
        {"garbage", "for f; do :; done\nprintf 'not a picture' > \"${f%.bmp}.png\"\n"},
        {"a PNG signature only",
         "for f; do :; done\nprintf '\\211PNG\\r\\n\\032\\n' > \"${f%.bmp}.png\"\n"},
        {"nothing at all", "exit 0\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Options_Rapport o;
        o.pause_finale_ms = 0;
        o.optimiseur = Optimiseur(outils, c.corps);
        Dessin_Test d;
        Ecrit_Rapport(Parametres(dossier), d, o);
        // Whatever the script left, each of the 16 PNGs is replaced by a direct one and every BMP
        // is removed.
        EXPECT_EQ(d.directs.size(), 12 + 3 + 1);
        EXPECT_TRUE(Taille_Png(rapport() + "1.png").isValid());
        EXPECT_TRUE(QDir(rapport()).entryList({"*.bmp"}).isEmpty());
    }
}

TEST_F(Ecriture, TemplateThatAmplifiesIsRefusedBeforeTheReportGrows) {
    // 100,000 picture markers (1.9 MB): a keyword of 1,000 letters would add 200 MB.
    ASSERT_TRUE(Ecrit_Octets(dossier + "templatereport.htm",
                             QByteArray("<!--report_image-->").repeated(100000)));
    Options_Rapport o;
    o.pause_finale_ms = 0;
    o.sans_optimiseur = true;
    Parametres_Rapport p = Parametres(dossier);
    // 100,000 markers of 19 bytes each make the 1.9 MB template. Each marker is replaced by about
    // 2 kB for this keyword, giving about 200 MB.
    p.mots = {QByteArray(1000, 'm')};
    Dessin_Test d;
    try {
        Ecrit_Rapport(p, d, o);
        ADD_FAILURE() << "written";
    } catch (const ErreurFichier& e) {
        // The refusal names the 64 MB bound on the report.
        EXPECT_TRUE(e.texte().contains("64 MB")) << e.texte().toStdString();
    }
    // Neither the report nor any BMP drawn for it is left.
    EXPECT_FALSE(QFile::exists(rapport() + "report.htm"));
    EXPECT_TRUE(QDir(rapport()).entryList({"*.bmp"}).isEmpty());

    // A template itself beyond the bound is not even read.
    QFile f(dossier + "templatereport.htm");
    // resize makes the template one byte beyond the bound without writing its content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(Taille_Max_Rapport + 1));
    f.close();
    EXPECT_THROW(Ecrit_Rapport(Parametres(dossier), d, o), ErreurFichier);
}

TEST_F(Ecriture, TemplateThatIsNoRegularFileIsRefusedAtOnce) {
    QFile::remove(dossier + "templatereport.htm");
    // Opening a FIFO to read waits for a writer. The run must refuse it from its type before
    // trying to read it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dossier + "templatereport.htm").constData(), 0600), 0);
    Options_Rapport o;
    o.pause_finale_ms = 0;
    Dessin_Test d;
    try {
        Ecrit_Rapport(Parametres(dossier), d, o);
        ADD_FAILURE() << "written";
    } catch (const ErreurFichier& e) {
        EXPECT_TRUE(e.texte().contains("not a regular file")) << e.texte().toStdString();
    }
    // The refusal comes before any picture is drawn.
    EXPECT_TRUE(d.fixes.isEmpty());
    EXPECT_TRUE(Ecrit_Modele_Manquant(dossier)) << "left as it is";
}

TEST_F(Ecriture, AReportFolderThatLeadsElsewhereIsNeverUsed) {
    QTemporaryDir dehors;
    for (const char* f : {"photo.png", "scan.bmp", "Thumbs.db"})
        ASSERT_TRUE(Ecrit_Octets(dehors.filePath(f), "keep"));
    ASSERT_TRUE(QDir().mkpath(dossier + "report"));
    QDir(dossier + "report").mkdir("autre");
    Options_Rapport o;
    o.pause_finale_ms = 0;
    o.sans_optimiseur = true;
    // Three targets for a symbolic link in place of the report folder: a folder outside, another
    // report folder and the program folder itself.
    for (const QString& cible : {dehors.path(), dossier + "report/autre", dossier}) {
        SCOPED_TRACE(cible.toStdString());
        // Removes the previous essai's link so a new one can be made under the same name.
        QFile::remove(dossier + "report/abc_def_1");
        ASSERT_TRUE(QFile::link(cible, dossier + "report/abc_def_1"));
        ASSERT_TRUE(Ecrit_Octets(cible + "/x.png", "keep"));
        Dessin_Test d;
        EXPECT_THROW(Ecrit_Rapport(Parametres(dossier), d, o), ErreurFichier);
        // Each case is refused before any picture is drawn, and the x.png in the target keeps its
        // content.
        EXPECT_TRUE(d.fixes.isEmpty());
        EXPECT_EQ(Lit_Octets(cible + "/x.png"), "keep");
    }
    // The outside folder holds exactly its own three files plus x.png.
    EXPECT_EQ(Contenu(dehors.path()), QStringList({"Thumbs.db", "photo.png", "scan.bmp", "x.png"}));
}

TEST(Rapport, SitesSharingAFolderNameGetOneEach) {
    C_URL sites;
    sites.Attache_Sites();
    const QByteArrayList motifs = {"a/b", "a:b", "..", "", "_", "a_b_2", "a|b", "c"};
    for (int i = 0; i < motifs.size(); ++i)
        sites.Remplace(Ligne{motifs[i], "1"}, i);
    // A name already taken by an earlier row gets "_" and the row number plus one. Row 1 "a:b"
    // becomes a_b_2, and row 5, whose own name a_b_2 is then taken, becomes a_b_2_6. Row 4 "_"
    // collides with ".." and becomes __5.
    const QByteArrayList attendus = {"a_b", "a_b_2", "_", "", "__5", "a_b_2_6", "a_b_7", "c"};
    for (int i = 0; i < motifs.size(); ++i) {
        // The site in row 3 is empty, so it is not checked.
        if (motifs[i].isEmpty())
            continue;
        SCOPED_TRACE(motifs[i].constData());
        EXPECT_EQ(Nom_Dossier_Site(sites, i), attendus[i]);
    }
}

} // namespace
