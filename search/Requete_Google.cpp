/*
 * Builds the address of one Google result page. The keyword is converted to Unicode and
 * percent-encoded from its UTF-8 bytes, with '+' for a space. It is then joined to the language's
 * host, path and hl code. The first page and later pages use different query layouts.
 */
#include "search/Requete_Google.h"

#include "platform/Hotes.h"
#include "store/Texte.h"

namespace vantrel {

QByteArray Encode_MotClef(QByteArrayView mot) {
    static constexpr char chiffres[] = "0123456789abcdef";
    const QByteArray utf8 = Vers_Unicode(mot).toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            QByteArrayView("*@._-$!'()").contains(ch)) {
            out.append(ch);
        } else if (b == ' ') {
            out.append('+');
        } else {
            out.append('%');
            // Each byte outside the kept set becomes '%' and then its high and low nibbles in
            // lower-case hex: é, in UTF-8 0xC3 0xA9, gives %c3%a9.
            out.append(chiffres[b >> 4]);
            out.append(chiffres[b & 15]);
        }
    }
    return out;
}

QByteArray Code_Langue(int langue) {
    static constexpr const char* codes[] = {"en", "fr", "it", "de", "pl", "jp", "nl", "pt",
                                            "es", "se", "ca", "no", "fi", "tr", "ru", "cn",
                                            "eo", "fr", "fr", "fr", "fr", "fr", "es"};
    // An index below 0, or from 23 up (the table holds 23 codes), falls back to fr.
    if (langue < 0 || langue >= static_cast<int>(std::size(codes)))
        return "fr";
    return codes[langue];
}

QByteArray Adresse_Google(QByteArrayView mot, int langue, int par_page, int debut, bool pws) {
    const QByteArray hote = Hote_Google(langue) + Chemin_Google(langue);
    const QByteArray l = Code_Langue(langue);
    const QByteArray q = Encode_MotClef(mot);
    const QByteArray n = QByteArray::number(par_page);
    QByteArray a;
    // debut 0 takes the first-page form. Any other start adds pwst=1, start=debut and sa=N: debut
    // 100 with par_page 100 asks for the second hundred.
    if (debut == 0)
        a = "http://" + hote + "/search?hl=" + l + "&as_qdr=all&q=" + q +
            "&btnG=Rechercher&meta=&num=" + n;
    else
        a = "http://" + hote + "/search?q=" + q + "&num=" + n + "&hl=" + l +
            "&as_qdr=all&pwst=1&start=" + QByteArray::number(debut) + "&sa=N";
    if (pws)
        a += "&pws=0";
    return a;
}

} // namespace vantrel
