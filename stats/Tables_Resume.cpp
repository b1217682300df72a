/*
 * Builds the cells and colours of the averages table and the competitor table. Cellule_Moyenne
 * turns one aggregate row into the content of one column, with the name from Nom_Resume and the
 * values from Valeur_Resume. Remplit_Concurrents scans the competitors table for today's rows of a
 * keyword and compares their ranks with the latest earlier day. It can also write PageRanks back
 * into that table as it goes. Couleur_Concurrent, Evolution_Concurrent and Lignes_Texte_Concurrent
 * then shape each resulting row for display.
 */
#include "stats/Tables_Resume.h"

#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <unordered_map>

namespace vantrel {

namespace {

const char* const Cles_Resumes[5] = {"positions sum", "average positions", "evolution sum",
                                     "average evolution", "relative average"};

// Aggregate 4 is stored in per mille, so a cell of 125 shows as "12.5 %". The other aggregates
// show their stored text unchanged.
QString Valeur_Resume(int q, QByteArrayView cellule) {
    if (q == 4)
        return Format_Pour_Mille(Vers_Entier(cellule, 0));
    return Vers_Unicode(cellule);
}

} // namespace

QString Nom_Resume(int q, const Traduction& t) {
    if (q < 0 || q > 4)
        return {};
    return Traduit(t, Cles_Resumes[q]);
}

Couleur Couleur_Moyenne(int q, int agregat_selectionne) {
    if (q == agregat_selectionne)
        return Couleur_Selection;
    // Unselected rows alternate: odd rows are ivory, even rows pale blue.
    return q % 2 != 0 ? Fond_Ivoire : Fond_Bleu_Pale;
}

Contenu_Cellule Cellule_Moyenne(int q, int colonne, const Ligne_Agregat& agregat,
                                const Traduction& t) {
    Contenu_Cellule c;
    // An empty name cell marks an aggregate that had no point, so every column stays blank.
    if (agregat[0].isEmpty())
        return c;
    switch (colonne) {
    case 1:
        c.texte = Nom_Resume(q, t);
        c.x_texte = 7;
        break;
    case 2:
        c.texte = Valeur_Resume(q, agregat[1]);
        c.x_texte = 10;
        break;
    case 3: {
        qint64 d = Vers_Entier(agregat[2], 0);
        // A rise of the evolution aggregates is an improvement.
        if (q >= 2)
            d = -d;
        // Either sign counts as unknown, because the flip above may have negated
        // Evolution_Inconnue.
        const bool inconnue = d == Evolution_Inconnue || d == -Evolution_Inconnue;
        c = Cellule_Evolution(d, inconnue, q == 4);
        // No earlier point, no direction: "?" alone, as on the aggregate's card.
        if (inconnue)
            c.image = Image_Cellule::Aucune;
        break;
    }
    case 4:
        c.texte = Valeur_Resume(q, agregat[3]);
        c.x_texte = 10;
        break;
    default:
        break;
    }
    return c;
}

std::vector<Ligne_Concurrent> Remplit_Concurrents(TableauAnsiString& concurrents,
                                                  QByteArrayView mot, QDate aujourdhui,
                                                  const Demande_PageRank& pagerank) {
    std::vector<Ligne_Concurrent> liste;
    // Today's date in the table's "dd/mm" form, for example 5 March gives "05/03".
    const QByteArray jour = aujourdhui.toString(QStringLiteral("dd/MM")).toLatin1();
    const int n = concurrents.Nombre();
    int debut_liste = Aucune;
    // The loop stops at the first row dated today. Without one, the list is empty.
    for (int i = 0; i < n && debut_liste == Aucune; ++i)
        if (Egal_Sans_Casse(concurrents.Cellule(i, 0), jour))
            debut_liste = i;
    if (debut_liste == Aucune)
        return liste;

    // The reference day: the latest earlier day with rows for the keyword.
    QByteArray reference;
    // Walks backward from the row just before today's range. It keeps the first non-empty date
    // that is not today and whose row is for the keyword.
    for (int i = debut_liste - 1; i >= 0 && reference.isEmpty(); --i) {
        const QByteArrayView d = concurrents.Cellule(i, 0);
        if (!d.isEmpty() && !Egal_Sans_Casse(d, jour) &&
            Egal_Sans_Casse(concurrents.Cellule(i, 3), mot))
            reference = d.toByteArray();
    }
    // Ranks of the reference range by URL (the last row of a URL decides).
    std::unordered_map<QByteArray, int> rangs_reference;
    if (!reference.isEmpty()) {
        // Starts at the first row with the reference date. Rows with other dates in between are
        // skipped by the date test below.
        int debut_ref = 0;
        while (debut_ref < debut_liste &&
               !Egal_Sans_Casse(concurrents.Cellule(debut_ref, 0), reference))
            ++debut_ref;
        // Keys are case-folded URLs, so the lookup ignores case. A later row of the same URL
        // overwrites an earlier rank.
        for (int i = debut_ref; i < debut_liste; ++i)
            if (Egal_Sans_Casse(concurrents.Cellule(i, 3), mot) &&
                Egal_Sans_Casse(concurrents.Cellule(i, 0), reference))
                rangs_reference[Vers_Unicode(concurrents.Cellule(i, 2)).toCaseFolded().toUtf8()] =
                    Vers_Entier(concurrents.Cellule(i, 1), 0);
    }

    // Cleared by the first nullopt, so no further lookups happen for the rest of the list.
    bool demande = static_cast<bool>(pagerank);
    for (int i = debut_liste; i < n; ++i) {
        if (!Egal_Sans_Casse(concurrents.Cellule(i, 3), mot) ||
            !Egal_Sans_Casse(concurrents.Cellule(i, 0), jour))
            continue;
        Ligne_Concurrent l;
        l[0] = concurrents.Lit(i, 1);
        l[1] = concurrents.Lit(i, 2);
        l[3] = concurrents.Lit(i, 4);
        l[4] = concurrents.Lit(i, 5);
        l[5] = concurrents.Lit(i, 6);
        l[6] = concurrents.Lit(i, 7);
        const auto ref = rangs_reference.find(Vers_Unicode(l[1]).toCaseFolded().toUtf8());
        // Reference rank minus today's rank: rank 7 before and 4 today gives 3, a rise. A URL with
        // no reference row keeps an empty cell.
        if (ref != rangs_reference.end())
            l[2] = QByteArray::number(static_cast<qint64>(ref->second) - Vers_Entier(l[0], 0));
        // Only rows whose PageRank cell is empty are looked up. A found value goes into column 6
        // of the table, column 7 is cleared, and the row mirrors both.
        if (demande && concurrents.Cellule(i, 6).isEmpty()) {
            const std::optional<int> pr = pagerank(l[1]);
            if (pr) {
                concurrents.Ecrit(QByteArray::number(*pr), i, 6);
                concurrents.Ecrit({}, i, 7);
                l[5] = QByteArray::number(*pr);
                l[6].clear();
            } else
                demande = false;
        }
        liste.push_back(std::move(l));
    }
    return liste;
}

Couleur Couleur_Concurrent(int i, const Ligne_Concurrent& ligne, QByteArrayView position_courante,
                           int concurrent_selectionne) {
    Couleur c = i % 2 != 0 ? Fond_Ivoire : Fond_Bleu_Pale;
    // Precedence: the selected competitor wins over the current-position row, which wins over the
    // alternating background.
    if (Egal_Sans_Casse(ligne[0], position_courante))
        c = Couleur_Selection;
    if (i == concurrent_selectionne)
        c = Couleur_Concurrent_Selectionne;
    return c;
}

Contenu_Cellule Evolution_Concurrent(const Ligne_Concurrent& ligne) {
    Contenu_Cellule c;
    const int e = Vers_Entier(ligne[2], 9999);
    c.couleur_texte = Evolution_Hausse;
    c.x_texte = 32;
    c.x_image = 12;
    // An empty or unreadable evolution reads as 9999. It shows only the up picture, at x 32, with
    // no text.
    if (e == 9999) {
        c.image = Image_Cellule::PetitUp;
        c.x_image = 32;
    } else if (e > 0) {
        c.texte = QString::number(e);
        c.image = Image_Cellule::PetitUp;
    } else if (e < 0) {
        // A fall is shown as its size with the down picture.
        c.texte = QString::number(-static_cast<qint64>(e));
        c.image = Image_Cellule::PetitDown;
    } else {
        c.texte = QStringLiteral("0");
        c.image = Image_Cellule::PetitEgal;
    }
    return c;
}

QStringList Lignes_Texte_Concurrent(const QString& texte) {
    // For 150 characters whose last space within the first 100 is at index 80, the first line
    // keeps 81 characters, space included. With no such space, the first line is empty and the
    // whole text goes on the second.
    if (texte.size() <= 100)
        return {texte};
    const qsizetype espace = texte.left(100).lastIndexOf(QLatin1Char(' '));
    if (espace < 0)
        return {QString(), texte};
    return {texte.left(espace + 1), texte.mid(espace + 1)};
}

} // namespace vantrel
