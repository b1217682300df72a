/*
 * Produces the help on how a site's address pattern is matched. Two fixed texts, French and
 * English, share one shape: a title, an introduction, four pattern cases and a conclusion. They
 * are rendered either as RTF bytes, with non-ASCII bytes escaped after conversion to the
 * single-byte code, or as escaped HTML. The RTF files are written either by replacing both in the
 * "lang" folder or by creating only the missing ones in the program folder. Both writers go
 * through QSaveFile, so a failed write leaves any earlier file as it was.
 */
#include "i18n/Exemple.h"

#include "i18n/Langues.h"
#include "store/Texte.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace vantrel {

namespace {

// One pattern and its explanation, both as UTF-8 literals.
struct Cas {
    const char* motif;
    const char* explication;
};

// The array fixes exactly four cases, and both renderers loop over all of them.
struct Texte_Exemple {
    const char* titre;
    const char* introduction;
    std::array<Cas, 4> cas;
    const char* conclusion;
};

// Must keep the same shape and order as Anglais, since both go through the same renderers.
const Texte_Exemple Francais = {
    "Motif d'adresse d'un site",
    "Vantrel considère qu'un résultat de recherche est une page de votre site lorsque son "
    "adresse contient le motif saisi, caractère pour caractère (majuscules et minuscules "
    "comptent). Quatre façons de l'écrire :",
    {{
        {"http://blog.site.test",
         "Avec le protocole : les pages dont l'adresse commence ainsi, ici toutes les pages de "
         "l'hôte blog.site.test."},
        {"site.test",
         "Un domaine seul : toutes les pages du domaine et de ses sous-domaines (www.site.test, "
         "blog.site.test...), ainsi que toute autre adresse qui contiendrait ces caractères."},
        {"blog.site.test/news",
         "Un hôte suivi d'un chemin : les pages situées sous ce chemin, par exemple "
         "blog.site.test/news/2024.html."},
        {"http://www.site.test/page.html",
         "L'adresse complète d'une page : cette page seule (et les adresses plus longues qui "
         "commencent par elle)."},
    }},
    "Le premier résultat dont l'adresse contient le motif donne la position du mot clé.",
};

const Texte_Exemple Anglais = {
    "Address pattern of a site",
    "Vantrel counts a search result as a page of your site when the result's address "
    "contains the pattern you typed, character for character (upper and lower case matter). "
    "Four ways to write it:",
    {{
        {"http://blog.site.test",
         "With the scheme: the pages whose address begins with it, here every page of the host "
         "blog.site.test."},
        {"site.test",
         "A bare domain: every page of the domain and of its sub-domains (www.site.test, "
         "blog.site.test...), and any other address that happens to contain these characters."},
        {"blog.site.test/news", "A host with a path: the pages under that path, for example "
                                "blog.site.test/news/2024.html."},
        {"http://www.site.test/page.html",
         "The full address of a page: that page alone (and longer addresses that begin with "
         "it)."},
    }},
    "The first result whose address contains the pattern gives the keyword's position.",
};

const Texte_Exemple& texte(bool francais) {
    return francais ? Francais : Anglais;
}

// RTF escapes: control characters of the format, and every byte above ASCII as \'hh.
QByteArray rtf(const char* utf8) {
    QByteArray out;
    // Converts to the single-byte code first, so each byte is one character. Examples: '{' becomes
    // \{, a backslash becomes two, and byte 0xE9 becomes \'e9.
    for (const char c : Vers_Ansi(QString::fromUtf8(utf8))) {
        const auto o = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out.append('\\');
            out.append(c);
        } else if (o >= 0x80) {
            out.append("\\'");
            out.append(QByteArray::number(o, 16).rightJustified(2, '0'));
        } else {
            out.append(c);
        }
    }
    return out;
}

// Escapes <, >, & and quotes, so a pattern shows as typed.
QString html(const char* utf8) {
    return QString::fromUtf8(utf8).toHtmlEscaped();
}

// QSaveFile writes to a temporary file and only commit replaces the target. A short write cancels,
// so the old file survives. Every failure returns without a word.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return;
    if (f.write(octets) != octets.size()) {
        f.cancelWriting();
        return;
    }
    f.commit();
}

QString nom(bool francais) {
    return francais ? QStringLiteral("exemple_fr.rtf") : QStringLiteral("exemple_en.rtf");
}

} // namespace

bool Exemple_Francais(const QString& langue) {
    return langue.compare(QLatin1String("francais"), Qt::CaseInsensitive) == 0;
}

QByteArray Rtf_Exemple(bool francais) {
    const Texte_Exemple& t = texte(francais);
    // The header declares code page 1252 so that the \'hh escapes from rtf() read as intended.
    // Font 0 is for prose, font 1 is the monospaced font for patterns, and colour 1 is used by the
    // title.
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                   "{\\fonttbl{\\f0\\fswiss Tahoma;}{\\f1\\fmodern Courier New;}}"
                   "{\\colortbl ;\\red0\\green0\\blue79;}\r\n"
                   "\\viewkind4\\uc1\\pard\\sa120\\f0\\fs20\r\n";
    r += "{\\b\\fs24\\cf1 " + rtf(t.titre) + "}\\par\r\n";
    r += rtf(t.introduction) + "\\par\r\n";
    for (const Cas& c : t.cas) {
        // Patterns are indented 360 twips in bold monospace. Their explanations go in 720 twips,
        // with more space after each.
        r += "\\pard\\li360\\sa60{\\f1\\b " + rtf(c.motif) + "}\\par\r\n";
        r += "\\pard\\li720\\sa120 " + rtf(c.explication) + "\\par\r\n";
    }
    r += "\\pard\\sa120 " + rtf(t.conclusion) + "\\par\r\n}\r\n";
    return r;
}

QString Html_Exemple(bool francais) {
    const Texte_Exemple& t = texte(francais);
    // Mirrors the RTF layout. #00004f is the same colour as \red0\green0\blue79 in the RTF table.
    QString h = QStringLiteral("<html><body style=\"font-family: Tahoma, sans-serif;\">");
    h += QStringLiteral("<h3 style=\"color: #00004f;\">") + html(t.titre) + QStringLiteral("</h3>");
    h += QStringLiteral("<p>") + html(t.introduction) + QStringLiteral("</p><dl>");
    for (const Cas& c : t.cas) {
        h += QStringLiteral("<dt><b><code>") + html(c.motif) + QStringLiteral("</code></b></dt>");
        h += QStringLiteral("<dd>") + html(c.explication) + QStringLiteral("</dd>");
    }
    h += QStringLiteral("</dl><p>") + html(t.conclusion) + QStringLiteral("</p></body></html>");
    return h;
}

// Both files are rewritten whatever the language. The path returned is the one matching the
// language even when its write failed, and a mkpath failure is not checked either.
QString Ecrit_Exemples_Lang(const QString& dossier, const QString& langue) {
    const QString lang = Dossier_Langues(dossier);
    QDir().mkpath(lang);
    ecrit(lang + nom(false), Rtf_Exemple(false));
    ecrit(lang + nom(true), Rtf_Exemple(true));
    return lang + nom(Exemple_Francais(langue));
}

// exists() is false for a dangling link, so the isSymLink test keeps a broken link from being
// written through. dossier must end with '/', since the names are appended directly.
void Ecrit_Exemples_Manquants(const QString& dossier) {
    for (const bool francais : {false, true}) {
        const QString chemin = dossier + nom(francais);
        if (!QFileInfo(chemin).exists() && !QFileInfo(chemin).isSymLink())
            ecrit(chemin, Rtf_Exemple(francais));
    }
}

} // namespace vantrel
