#include "i18n/C_Langue.h"

#include "store/Texte.h"

#include <QFileInfo>

namespace vantrel {

void C_Langue::Charge(const QString& chemin) {
    fichier_ = chemin;
    // The language name is the file name less its last four characters (".csv").
    const QString nom = QFileInfo(chemin).fileName();
    secours_ = Table_De_Langue(nom.size() >= 4 ? nom.chopped(4) : QString());
    try {
        Table.Charge(chemin);
    } catch (const std::exception&) {
        // An unreadable file blanks every translated text instead of stopping the window.
        Table.Vide();
    }
    // The language table is never written back.
    Table.Sauve_Auto = false;
}

void C_Langue::Charge_Texte(QByteArrayView octets) {
    Table.Charge_Texte(octets);
    Table.Sauve_Auto = false;
}

int C_Langue::rangee(QByteArrayView cle) const {
    // Forward scan: with two equal keys the first row wins.
    const int n = Table.Nombre();
    for (int i = 0; i < n; ++i)
        if (Egal_Sans_Casse(Table.Cellule(i, 0), cle))
            return i;
    return Aucune;
}

bool C_Langue::Definit(QByteArrayView cle) const {
    return rangee(cle) != Aucune;
}

QByteArray C_Langue::Texte(QByteArrayView cle) const {
    const int i = rangee(cle);
    if (i != Aucune)
        return Sauts_De_Ligne(Table.Cellule(i, 1));
    // Files written before a key was added never get it: the built-in text stands in.
    if (const std::optional<QByteArray> t = Texte_Ajoute(secours_, cle))
        return Sauts_De_Ligne(*t);
    return {};
}

QString C_Langue::LookupText(const QString& cle) const {
    return Vers_Unicode(Texte(Vers_Ansi(cle)));
}

QByteArray Sauts_De_Ligne(QByteArrayView texte) {
    QByteArray out;
    out.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] == '\\' && i + 1 < texte.size() &&
            (texte[i + 1] == 'n' || texte[i + 1] == 'N')) {
            out.append('\n');
            ++i;
        } else {
            out.append(texte[i]);
        }
    }
    return out;
}

} // namespace vantrel
