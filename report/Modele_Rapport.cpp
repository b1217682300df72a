/*
 * Builds the default report template and the conversion notes as Windows-1252 lines, joins lines
 * with CR LF, splits text at any kind of line end, and writes the template into the program folder
 * when no file of that name is there. Each line of the two tables is written in UTF-8 here and
 * goes through Vers_Ansi. The template's closing lines (a link and the body and HTML end tags) are
 * appended after the table. Coupe_Lignes followed by Joint_Lignes turns any mix of line ends into
 * CR LF.
 */
#include "report/Modele_Rapport.h"

#include "i18n/Liens.h"
#include "store/Texte.h"

#include <QFile>
#include <QSaveFile>

namespace vantrel {

// The name is joined to the program folder both when the template is written here and when the
// report reads it.
const char* const Fichier_Modele = "templatereport.htm";

namespace {

// Written in UTF-8 here, stored in Windows-1252 like every file of the program.
constexpr const char* Modele[] = {
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
    "<HTML>",
    "<HEAD>",
    "\t<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1252\">",
    "</HEAD>",
    "<BODY>",
    "<H2>Rapport de positionnement du site <!--report_site--> ",
    "</H2>",
    "<P>Date du rapport : <!--report_date--><BR>Recherche en <!--report_langue--> sur le site",
    "<!--report_google--><BR>Intervalle des r&eacute;sultats : <!--report_date_deb--> au",
    "<!--report_date_fin--><BR><U><B>Url trouv&eacute;es :</B></U><BR><!--report_url_trouve-->",
    "<BR><U><B>Records :</B></U><BR>",
    "<img src=\"./star.png\"> Un nouveau record a été établie ce jour<BR>",
    "<img src=\"./silver_star.png\"> Le record a été égalé",
    "</P>",
    "<TABLE WIDTH=586 BORDER=1 CELLPADDING=2 CELLSPACING=0>",
    "\t<TR>",
    "\t\t<TD WIDTH=245>",
    "\t\t\t<P ALIGN=CENTER><FONT SIZE=2>Mot clef</FONT></P>",
    "\t\t</TD>",
    "\t\t<TD WIDTH=36>",
    "\t\t\t<P ALIGN=CENTER><FONT SIZE=2>Url</FONT></P>",
    "\t\t</TD>",
    "\t\t<TD WIDTH=64>",
    "\t\t\t<P ALIGN=CENTER><FONT SIZE=2>Actuel</FONT></P>",
    "\t\t</TD>",
    "\t\t<TD WIDTH=64>",
    "\t\t\t<P ALIGN=CENTER><FONT SIZE=2>Evolution</FONT></P>",
    "\t\t</TD>",
    "\t\t<TD WIDTH=64>",
    "\t\t\t<P ALIGN=CENTER><FONT SIZE=2>Meilleur</FONT></P>",
    "\t\t</TD>",
    "\t\t<TD WIDTH=73>",
    "\t\t\t<P ALIGN=CENTER><FONT SIZE=2>R&eacute;sultats</FONT></P>",
    "\t\t</TD>",
    "\t\t<TD WIDTH=26>",
    "\t\t\t<P ALIGN=CENTER><FONT SIZE=2>N&deg;</FONT></P>",
    "\t\t</TD>",
    "\t</TR>",
    "</TABLE>",
    "<IMG SRC=\"tableau.png\" NAME=\"images2\" ALIGN=BOTTOM WIDTH=<!--report_largeur--> "
    "HEIGHT=<!--report_hauteur--> BORDER=0>",
    "",
    "<p><BR><BR><U><B>Explications</B></U>",
    "<BR><B>Mot",
    "clef :</B> mot clef recherch&eacute; dans Google<BR><B>Url :</B> url",
    "trouv&eacute; par Google<BR><B>Actuel :</B> position du",
    "jour<BR><B>Evolution :</B> &eacute;volution par rapport &agrave; la",
    "veille (ou derni&egrave;re recherche)<BR><B>Meilleur :</B> mot clef",
    "recherch&eacute; dans Google<BR><B>R&eacute;sultats :</B> nombre de",
    "r&eacute;sultats de Google pour ce mots clef<BR><B>N&deg;:</B>",
    "Nnum&eacute;ro du mot clef recherch&eacute;</P>",
    "<H3>Graphiques d'&eacute;volution de ces mots clefs</H3>",
    "<P><!--report_motclef--><!--report_image--></P>",
    "<HR>",
};

// Written beside each report as "convert_pdf_doc_rtf_odt.txt" by the report code.
constexpr const char* Conversion[] = {
    "Convertir le rapport en Pdf, Doc, ",
    "Rtf ou Odt",
    "==============================================",
    "Avec OpenOffice Writer :",
    "Ouvrir report.htm avec swritter.",
    "Fichier > Exporter au format PDF pour un fichier Pdf,",
    "ou Fichier > Enregistrer sous, puis choisir le type Doc, Rtf ou Odt.",
    "==============================================",
    "Avec Microsoft Word :",
    "Ouvrir report.htm avec word.",
    "Fichier > Enregistrer sous, puis choisir le type Doc, Rtf ou Pdf.",
    "==============================================",
    "Télécharger OpenOffice gratuitement :",
    "http://www.openoffice.org/fr/Telecharger/",
};

} // namespace

// Each table line is converted from UTF-8 to Windows-1252; the closing lines are appended after
// the converted ones, without conversion.
QByteArrayList Lignes_Modele_Defaut() {
    QByteArrayList l;
    for (const char* t : Modele)
        l << Vers_Ansi(QString::fromUtf8(t));
    // The maker's link: its page for the program, named by the product.
    l << "<P>G&eacute;n&eacute;r&eacute; par <A HREF=\"" + Site_Vantrel() +
             "/?logiciel_de_referencement_gratuit\">";
    l << "Vantrel</A></P>";
    l << "</BODY>";
    l << "</HTML>";
    return l;
}

QByteArrayList Lignes_Conversion() {
    QByteArrayList l;
    for (const char* t : Conversion)
        l << Vers_Ansi(QString::fromUtf8(t));
    return l;
}

// Every line, the last one included, gets its CR LF: {"a", "b"} gives "a\r\nb\r\n", and an empty
// list gives an empty array.
QByteArray Joint_Lignes(const QByteArrayList& lignes) {
    QByteArray o;
    for (const QByteArray& l : lignes)
        o += l + "\r\n";
    return o;
}

// A line ends at each CR or LF, a CR LF pair counting as one end; empty lines between ends are
// kept and a final end adds no empty line. Example "a\r\n\nb": "a" at the CR (the LF skipped), ""
// at the lone LF, then "b" as the last line without an end.
QByteArrayList Coupe_Lignes(QByteArrayView texte) {
    QByteArrayList l;
    qsizetype debut = 0;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = texte[i];
        if (c != '\r' && c != '\n')
            continue;
        l << texte.sliced(debut, i - debut).toByteArray();
        // Without this skip, a CR LF pair would be read as two ends and give an extra empty line.
        if (c == '\r' && i + 1 < n && texte[i + 1] == '\n')
            ++i;
        debut = i + 1;
    }
    if (debut < n)
        l << texte.sliced(debut).toByteArray();
    return l;
}

// An existing file counts as success whatever its content, so a user's edited template is never
// replaced.
bool Ecrit_Modele_Manquant(const QString& dossier_programme) {
    const QString chemin = dossier_programme + QLatin1String(Fichier_Modele);
    if (QFile::exists(chemin))
        return true;
    // QSaveFile puts the file in place only on commit, so a failed write leaves no partial
    // template.
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(Joint_Lignes(Lignes_Modele_Defaut()));
    return f.commit();
}

} // namespace vantrel
