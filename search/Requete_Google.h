#pragma once
// The Google web search request address for a keyword, language, page size and start.
#include <QByteArray>
#include <QByteArrayView>

namespace vantrel {

// Form-encodes a keyword stored in Windows-1252: its UTF-8 bytes, "+" for a space,
// lower-case "%xx" for every byte outside the unreserved set.
QByteArray Encode_MotClef(QByteArrayView mot);
// The "hl" code of a Google language index ("fr" for an unknown index).
QByteArray Code_Langue(int langue);
// The address of one result page (plain HTTP, the language's default host).
QByteArray Adresse_Google(QByteArrayView mot, int langue, int par_page, int debut, bool pws);

} // namespace vantrel
