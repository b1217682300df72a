/*
 * Reads and edits the sites table, one row per site slot: the pattern in cell 0, a language index
 * in cell 1 and an analytics identifier in cell 2. Each Change_ method rewrites one row and then
 * calls Vers_Liste.
 */
#include "store/C_URL.h"

#include "store/Texte.h"

namespace vantrel {

const char* const Id_Anal_Defaut = "12345678";

int Langue_Defaut(const QString& langue_distribution) {
    // The interface language's name is compared without regard to case.
    if (langue_distribution.compare(QLatin1String("espanol"), Qt::CaseInsensitive) == 0)
        return 8;
    if (langue_distribution.compare(QLatin1String("francais"), Qt::CaseInsensitive) == 0)
        return 1;
    return 0;
}

void C_URL::Attache_Sites() {
    // Only pads: a table with more rows than Nb_Sites keeps them all.
    while (Nombre() < Nb_Sites)
        Ajoute(Ligne{});
}

QByteArrayList C_URL::Elements_UrlBox() const {
    QByteArrayList items;
    for (int i = 0; i < Nb_Sites; ++i)
        items << Lit(i, 0);
    items << QByteArray("Exemple");
    // Counted over every row of the table, not only the first Nb_Sites.
    if (Nb_Sites_Configures() > 1)
        items << QByteArray("Tous");
    return items;
}

int C_URL::Nb_Sites_Configures() const {
    int n = 0;
    for (int i = 0; i < Nombre(); ++i)
        n += !Cellule(i, 0).isEmpty();
    return n;
}

int C_URL::Langue(int ligne, int defaut) const {
    return Vers_Entier(Cellule(ligne, 1), defaut);
}

QByteArray C_URL::Id_Anal(int ligne) const {
    const QByteArray id = Lit(ligne, 2);
    // An empty cell falls back to Id_Anal_Defaut.
    return id.isEmpty() ? QByteArray(Id_Anal_Defaut) : id;
}

void C_URL::Change_URL(int ligne, QByteArrayView texte) {
    Ligne l;
    l[0] = texte.toByteArray();
    // Cells 1 to 3 are carried over, so only the pattern changes.
    for (int c = 1; c <= 3; ++c)
        l[c] = Lit(ligne, c);
    Remplace(l, ligne);
    Vers_Liste();
}

void C_URL::Change_Langue(int ligne, int index) {
    Ecrit(Depuis_Entier(index), ligne, 1);
    Vers_Liste();
}

void C_URL::Change_Id_Anal(int ligne, QByteArrayView texte) {
    Ecrit(texte, ligne, 2);
    Vers_Liste();
}

} // namespace vantrel
