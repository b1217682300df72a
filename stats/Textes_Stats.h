#pragma once
// Texts of the statistics views looked up by key in the interface language; until a
// language is applied the French texts stand.
#include <QString>
#include <functional>

namespace vantrel {

// The current language's text for a key ("Best", "positions sum", ...).
using Traduction = std::function<QString(const char* cle)>;

// The French text of a key used by the statistics views; the key itself when unknown.
QString Texte_Francais(const char* cle);

// The lookup, falling back to the French text when none is given.
inline QString Traduit(const Traduction& t, const char* cle) {
    return t ? t(cle) : Texte_Francais(cle);
}

} // namespace vantrel
