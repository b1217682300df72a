// Bodies reach the parser as Windows-1252 text whatever charset the page declares.
#include "Standin.h"
#include "platform/Http.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

TEST(Charset, DecodesByTheDeclaredCharsetIntoWindows1252) {
    struct Cas {
        const char* nom;
        QByteArray type;
        QByteArray corps;
        // The label Charset_Declare should report, lower-cased and unquoted, or empty when nothing
        // is declared.
        QByteArray declare;
        // The bytes Vers_Texte_Ansi should give, in Windows-1252.
        QByteArray attendu;
    };
    const QByteArray utf8 = "r\xc3\xa9sultats \xe2\x82\xac \xce\xa9";
    // The first two characters of utf8 map to the single bytes E9 and 80; the last has no
    // Windows-1252 form and becomes '?'.
    const QByteArray ansi = "r\xe9sultats \x80 ?";
    // The header beats a meta; an undeclared body, a Latin-1 label and an unknown label all leave
    // the bytes untouched, even the undefined byte 81. A UTF-8 byte-order mark converts the body
    // and is dropped, though nothing is reported as declared. ISO-8859-15 byte A4 becomes
    // Windows-1252 byte 80.
    const std::vector<Cas> cas = {
        {"Content-Type charset", "text/html; charset=UTF-8", utf8, "utf-8", ansi},
        {"quoted Content-Type charset", "text/html; Charset=\"utf-8\"", utf8, "utf-8", ansi},
        {"meta charset", "text/html", "<head><meta charset=\"utf-8\">" + utf8, "utf-8",
         "<head><meta charset=\"utf-8\">" + ansi},
        {"http-equiv meta", "text/html",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">" + utf8, "utf-8",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">" + ansi},
        {"header wins over meta", "text/html; charset=windows-1252",
         "<meta charset=\"utf-8\">r\xe9sultats", "windows-1252",
         "<meta charset=\"utf-8\">r\xe9sultats"},
        {"nothing declared: Windows-1252 as is", "text/html", "r\xe9sultats \x81", "",
         "r\xe9sultats \x81"},
        {"Latin-1 label read as Windows-1252", "text/html; charset=ISO-8859-1", "\x80 r\xe9sultats",
         "iso-8859-1", "\x80 r\xe9sultats"},
        {"UTF-8 byte order mark", "text/html", "\xef\xbb\xbf" + utf8, "", ansi},
        {"unknown charset kept as is", "text/html; charset=x-inconnu", "r\xe9sultats", "x-inconnu",
         "r\xe9sultats"},
        {"ISO-8859-15 euro sign", "text/html; charset=iso-8859-15", "\xa4", "iso-8859-15", "\x80"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Reponse_Http r;
        r.type_contenu = c.type;
        r.corps = c.corps;
        // The byte-order mark case shows that detection and conversion are separate: no label is
        // reported, yet the body is still converted.
        EXPECT_EQ(Charset_Declare(r), c.declare);
        // A meta declaration stays in the text; only the bytes after it change.
        EXPECT_EQ(Vers_Texte_Ansi(r), c.attendu);
    }
}

// Feeds and analytics pages: the byte-order mark, then the header, then the XML declaration,
// then UTF-8 when it is valid, else Windows-1252.
TEST(Texte_Flux, CharsetFromMarkHeaderDeclarationOrContent) {
    // The same character twice: once as UTF-8 bytes to put in bodies, once as the QString the
    // decoder should produce.
    const QByteArray e_utf8 = "\xc3\xa9";
    const QString e = QString::fromUtf8("\xc3\xa9");
    struct Cas {
        const char* nom;
        QByteArray corps, type;
        QString attendu;
    };
    // The UTF-16 body is ten little-endian bytes ending after the character, so its expected text
    // has no closing tag. An ISO-8859-1 header beats a UTF-8 declaration, which makes the lone
    // byte E9 read as é. Latin-1 and ASCII labels decode as Windows-1252, so bytes 80 and 93
    // become the euro sign and a left double quote. An unknown label falls back to UTF-8 when the
    // bytes are valid, else to Windows-1252. The result is a QString, so characters outside
    // Windows-1252 survive.
    const std::vector<Cas> cas = {
        {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>" + e_utf8 + "</t>", "",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>" + e + "</t>"},
        {"declared Windows-1252", "<?xml version='1.0' encoding='windows-1252'?><t>\xe9\x80</t>",
         "", "<?xml version='1.0' encoding='windows-1252'?><t>" + e + QChar(0x20AC) + "</t>"},
        {"undeclared valid UTF-8", "<t>" + e_utf8 + "</t>", "", "<t>" + e + "</t>"},
        {"undeclared, not UTF-8: Windows-1252", "<t>h\xf4tel \x93</t>", "",
         QString::fromUtf8("<t>h\xc3\xb4tel \xe2\x80\x9c</t>")},
        {"UTF-8 byte-order mark dropped", "\xef\xbb\xbf<t>" + e_utf8 + "</t>", "",
         "<t>" + e + "</t>"},
        {"UTF-16 byte-order mark", QByteArray("\xff\xfe<\0t\0>\0\xe9\0", 10), "", "<t>" + e},
        {"the header wins over the declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>\xe9</t>", "text/xml; charset=ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>" + e + "</t>"},
        {"Latin-1 label read as Windows-1252", "<t>\x80 \x93</t>", "text/xml; charset=ISO-8859-1",
         QString::fromUtf8("<t>\xe2\x82\xac \xe2\x80\x9c</t>")},
        {"ASCII label read as Windows-1252", "<?xml version='1.0' encoding='us-ascii'?>\xe9", "",
         "<?xml version='1.0' encoding='us-ascii'?>" + e},
        {"another declared charset", "<?xml version='1.0' encoding='KOI8-R'?>\xd0\xd2", "",
         QString::fromUtf8("<?xml version='1.0' encoding='KOI8-R'?>\xd0\xbf\xd1\x80")},
        {"unknown charset: UTF-8 when valid", "<?xml encoding='x-inconnu'?>" + e_utf8, "",
         "<?xml encoding='x-inconnu'?>" + e},
        {"unknown charset: else Windows-1252", "<?xml encoding='x-inconnu'?><t>\xe9</t>", "",
         "<?xml encoding='x-inconnu'?><t>" + e + "</t>"},
        {"characters beyond Windows-1252 kept", "<t>\xe2\x82\xac \xe4\xb8\xad</t>",
         "application/rss+xml", QString::fromUtf8("<t>\xe2\x82\xac \xe4\xb8\xad</t>")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The content type comes second; an empty one leaves the decision to the mark, the
        // declaration and the content.
        EXPECT_EQ(Texte_Flux(c.corps, c.type), c.attendu);
    }
}

TEST(Charset, FrenchResultPagesReadTheSameInEveryDeclaredForm) {
    Standin s;
    struct Cas {
        const char* nom;
        QByteArray charset;
        Declaration declaration;
    };
    const std::vector<Cas> cas = {
        {"UTF-8 in the header", "UTF-8", Declaration::Entete},
        {"UTF-8 in a meta", "UTF-8", Declaration::Meta},
        {"UTF-8 in http-equiv", "UTF-8", Declaration::Http_Equiv},
        {"Windows-1252 in the header", "windows-1252", Declaration::Entete},
        {"Windows-1252 undeclared", "windows-1252", Declaration::Aucune},
    };
    QByteArray reference;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each pass rescripts the same keyword with a new charset and way of declaring it; gzip is
        // on too, so every form also travels compressed.
        Script sc = Script::Classement(10, {});
        sc.forme = Forme_Nombre::Environ;
        sc.charset = c.charset;
        sc.declaration = c.declaration;
        sc.gzip = true;
        s.script(QStringLiteral("café"), sc);
        Requete_Http q;
        // The keyword travels percent-encoded as UTF-8, whatever charset the page uses for its
        // answer.
        q.url = s.base() + "/search?q=caf%c3%a9&num=10";
        const Reponse_Http r = Execute(q);
        ASSERT_TRUE(r.ok) << r.erreur.toStdString();
        const QByteArray texte = Vers_Texte_Ansi(r);
        // Every form must come out as Windows-1252: é as the single byte E9 in both the result
        // count and the bold keyword.
        EXPECT_TRUE(texte.contains("<div>Environ 10&nbsp;r\xe9sultats<"));
        EXPECT_TRUE(texte.contains("<b>caf\xe9</b>"));
        // Apart from the declaration itself, every form gives the same text.
        const qsizetype corps = texte.indexOf("<body>");
        if (reference.isEmpty())
            reference = texte.mid(corps);
        else
            EXPECT_EQ(texte.mid(corps), reference);
    }
}

} // namespace
