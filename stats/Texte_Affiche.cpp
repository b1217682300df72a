/*
 * Turns result-page markup into display text in one left-to-right pass: each opening tag is
 * skipped up to its '>', leaving a space unless En_Ligne finds an inline tag name, and each
 * '&name;' or '&#n;' reference that Reference resolves is replaced by its character. Reference
 * looks named entities up in the table that Entites builds once, and parses numeric ones. A final
 * simplified() trims the ends and folds every run of white space, including the spaces left for
 * tags, into one.
 */
#include "stats/Texte_Affiche.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

namespace vantrel {

namespace {

// Named references: those of Latin-1, and the typographic ones result pages use.
const QHash<QString, char32_t>& Entites() {
    // Built on the first call and kept for the program's life; keys are case-sensitive, so "OElig"
    // and "oelig" stay distinct.
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t = {
            {"amp", '&'},       {"lt", '<'},       {"gt", '>'},        {"quot", '"'},
            {"apos", '\''},     {"nbsp", 0xA0},    {"hellip", 0x2026}, {"ndash", 0x2013},
            {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"sbquo", 0x201A},
            {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bdquo", 0x201E},  {"bull", 0x2022},
            {"euro", 0x20AC},   {"trade", 0x2122}, {"oelig", 0x153},   {"OElig", 0x152},
            {"thinsp", 0x2009}, {"ensp", 0x2002},  {"emsp", 0x2003},   {"middot", 0xB7}};
        // Latin-1 names in code point order from U+00A1.
        static const char* const latin1[] = {
            "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
            "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",
            "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   nullptr,  "cedil",
            "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
            "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
            "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",
            "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash",
            "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave",
            "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave",
            "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
            "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
            "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // A null slot still advances c, so every later name stays on its own code point: the 23rd
        // slot, U+00B7, gets no name here and keeps the one from the table above.
        char32_t c = 0xA1;
        for (const char* nom : latin1) {
            if (nom)
                t.insert(QString::fromLatin1(nom), c);
            ++c;
        }
        return t;
    }();
    return table;
}

// The character a reference stands for ("amp", "#233", "#xE9"), 0 when it stands for none.
char32_t Reference(QStringView nom) {
    // Numeric form: "#233" parses 233 in base 10 and "#xE9" parses E9 in base 16, both giving
    // U+00E9. A lone "#" or "#x" leaves nothing to parse, so toUInt fails. Zero is refused as
    // well, because 0 is the value that means none.
    if (nom.startsWith(u'#')) {
        const bool hexa = nom.size() > 1 && (nom[1] == u'x' || nom[1] == u'X');
        bool ok = false;
        const uint v = nom.mid(hexa ? 2 : 1).toUInt(&ok, hexa ? 16 : 10);
        // Surrogates and code points beyond Unicode are not characters.
        if (!ok || v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return 0;
        return v;
    }
    // Named form: a name absent from the table yields 0, the same none.
    return Entites().value(nom.toString(), 0);
}

// Tags that mark up words without breaking the line (name after '<' or '</').
bool En_Ligne(QStringView balise) {
    static const QStringList noms = {"a",    "abbr",   "b",    "big",  "cite", "code", "em",
                                     "font", "i",      "mark", "nobr", "q",    "s",    "small",
                                     "span", "strong", "sub",  "sup",  "u",    "wbr"};
    if (balise.startsWith(u'/'))
        balise = balise.mid(1);
    qsizetype fin = 0;
    // The name ends at the first character that is not a letter or digit, so "br/" gives "br" and
    // "span class=x" gives "span". "!--" gives an empty name, which is not inline and so separates
    // words.
    while (fin < balise.size() && balise[fin].isLetterOrNumber())
        ++fin;
    const QString nom = balise.left(fin).toString().toLower();
    return noms.contains(nom);
}

bool Ouvre_Balise(QChar c) {
    return c.isLetter() || c == u'/' || c == u'!' || c == u'?';
}

} // namespace

QString Texte_Affiche(const QString& balisage) {
    QString brut;
    brut.reserve(balisage.size());
    const qsizetype n = balisage.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = balisage[i];
        // The next character is checked first, so "a < b" keeps its '<' as text.
        if (c == u'<' && i + 1 < n && Ouvre_Balise(balisage[i + 1])) {
            const qsizetype fin = balisage.indexOf(u'>', i + 1);
            // With no closing '>', the rest of the markup is dropped, this tag included.
            if (fin < 0)
                break;
            // A tag separates words where it breaks a line or a block; inline tags such as <b>
            // may sit inside a word.
            if (!En_Ligne(QStringView(balisage).mid(i + 1, fin - i - 1)))
                brut += u' ';
            i = fin;
            continue;
        }
        if (c == u'&') {
            const qsizetype fin = balisage.indexOf(u';', i + 1);
            // The name between '&' and ';' must be 1 to 9 characters long. "&hellip;" has fin - i
            // = 7 and passes, while a ';' far ahead is not taken as the end of a reference.
            if (fin > i + 1 && fin - i <= 10) {
                if (const char32_t r = Reference(QStringView(balisage).mid(i + 1, fin - i - 1))) {
                    // fromUcs4 gives a surrogate pair for code points above U+FFFF.
                    brut += QString::fromUcs4(&r, 1);
                    i = fin;
                    continue;
                }
            }
        }
        // An unresolved '&' falls through to here and is kept, and the loop resumes at the next
        // character, so an unknown reference stays as written.
        brut += c;
    }
    return brut.simplified();
}

} // namespace vantrel
