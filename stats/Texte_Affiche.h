#pragma once
// Text shown for a piece of result-page markup (competitor titles and extracts): tags
// removed, character references decoded, runs of white space made one space. For display
// only: what is stored keeps the markup.
#include <QString>

namespace vantrel {

// "<b>changer cha&icirc;ne</b> v&#233;lo<br>" -> "changer chaîne vélo". A '<' that does not
// open a tag (not followed by a letter, '/', '!' or '?') is text; a tag left open at the end
// (markup cut short) is dropped; an unknown or unterminated reference stays as written.
QString Texte_Affiche(const QString& balisage);

} // namespace vantrel
