/*
 * Checks Texte_Affiche, which turns HTML markup into plain display text. Tags vanish, line breaks
 * and block tags become a space, character references are decoded, and blanks collapse to single
 * spaces with none at either end.
 */
#include "stats/Texte_Affiche.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(Texte_Affiche, BalisesEtReferences) {
    struct Cas {
        const char* nom;
        const char* balisage; // UTF-8
        const char* texte;
    };
    // The edge cases are these. A '<' that opens no tag stays as text, and a tag cut off at the
    // end is dropped. Unknown references, and those for zero, a surrogate or a value past Unicode,
    // stay as written. A decoded '<' is not read again as markup.
    const Cas cas[] = {
        {"titre de résultat", "<b>changer chaîne vélo</b></a>", "changer chaîne vélo"},
        {"mot en gras dans un mot", "v<b>élo</b>s de route", "vélos de route"},
        {"saut de ligne", "première ligne<br>seconde<br/>troisième",
         "première ligne seconde troisième"},
        {"blocs", "<div>un</div><p>deux</p>", "un deux"},
        {"attributs avec >", "<a href=\"/url?q=x\" class=\"l\">Lien</a> ici", "Lien ici"},
        {"références nommées", "Tom &amp; Jerry &lt;3 &quot;ok&quot; &eacute;t&eacute;",
         "Tom & Jerry <3 \"ok\" été"},
        {"références numériques", "v&#233;lo &#xE9;t&#XE9; &#8230;", "vélo été …"},
        {"entité décodée non relue", "&lt;b&gt;gras&lt;/b&gt;", "<b>gras</b>"},
        {"espace insécable et blancs", "a&nbsp;b \t\n  c  ", "a b c"},
        {"'<' qui n'ouvre pas de balise", "3 < 5 et 2 <= 4", "3 < 5 et 2 <= 4"},
        {"balise coupée en fin", "texte coupé <b cla", "texte coupé"},
        {"référence inconnue", "AT&T &foo; &amp", "AT&T &foo; &amp"},
        {"référence hors Unicode", "&#1114112; &#0; &#xD800;", "&#1114112; &#0; &#xD800;"},
        {"commentaire", "a<!-- note -->b", "a b"},
        {"vide", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Texte_Affiche(QString::fromUtf8(c.balisage)).toStdString(), std::string(c.texte));
    }
}
