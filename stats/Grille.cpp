/*
 * Builds what the statistics grid shows and how it answers the user: row backgrounds, each
 * column's cell, sorting on a header click, the first-letter jump, the floating URL panel, and the
 * grid and card sizes. Rows are Ligne_Stat cells of bytes read through the Stat_ indices.
 * Clic_Entete alone rewrites its inputs, reordering the rows and the sort state and returning the
 * selected row with the row to show at the top; the other functions only read.
 */
#include "stats/Grille.h"

#include "store/Texte.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantrel {

namespace {

Image_Cellule Marqueur(QByteArrayView num_url) {
    // Only a single digit picks an image, Link0 plus the digit; "12" or an empty cell gets none.
    if (num_url.size() == 1 && num_url[0] >= '0' && num_url[0] <= '9')
        return static_cast<Image_Cellule>(static_cast<int>(Image_Cellule::Link0) +
                                          (num_url[0] - '0'));
    return Image_Cellule::Aucune;
}

QString Majuscule_Initiale(QString s) {
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// Value of a cell for the numeric sorts: empty -1, unreadable 0.
double Valeur_Tri(QByteArrayView cellule) {
    if (cellule.isEmpty())
        return -1;
    bool ok = false;
    const double v = cellule.toByteArray().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Ranks that keep the order and the equalities of the keys, so that the exchange sort can
// run on integers.
template <typename Inferieur, typename Egal>
std::vector<int> Rangs(int n, Inferieur inferieur, Egal egal) {
    std::vector<int> ordre(static_cast<size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 0);
    // Equal keys share a rank and the next distinct key takes the next one: keys 5, 3, 5 give
    // ranks 1, 0, 1.
    std::stable_sort(ordre.begin(), ordre.end(), inferieur);
    std::vector<int> rang(static_cast<size_t>(n));
    int r = 0;
    for (size_t i = 0; i < ordre.size(); ++i) {
        if (i > 0 && !egal(ordre[i - 1], ordre[i]))
            ++r;
        rang[static_cast<size_t>(ordre[i])] = r;
    }
    return rang;
}

// The 53 accented capitals and small letters folded by the first-letter search.
const QByteArray& Accents() {
    // Both tables must keep 53 bytes in matching order: the byte at index i in the ANSI code page
    // folds to byte i of Sans_Accents.
    static const QByteArray a =
        Vers_Ansi(QString::fromUtf8("ÀÁÂÃÄÅàáâãäåÒÓÔÕÖØòóôõöøÈÉÊËèéêëÇçÌÍÎÏìíîïÙÚÛÜùúûüÿÑñ"));
    return a;
}
const QByteArray& Sans_Accents() {
    static const QByteArray a("AAAAAAaaaaaaOOOOOOooooooEEEEeeeeCcIIIIiiiiUUUUuuuuyNn");
    return a;
}

} // namespace

Couleur Couleur_Ligne(int r, const Ligne_Stat& ligne, bool colorier, int mot_selectionne) {
    Couleur c = r % 2 == 0 ? Fond_Ivoire : Fond_Bleu_Pale;
    if (colorier) {
        // An unreadable position counts as 9999 and takes the beyond-100 colour; positions 51 to
        // 100 keep the alternating background.
        const int p = Vers_Entier(ligne[Stat_Position], 9999);
        if (p <= 3)
            c = Fond_Top_3;
        else if (p <= 10)
            c = Fond_Top_10;
        else if (p <= 20)
            c = Fond_Top_20;
        else if (p <= 50)
            c = Fond_Top_50;
        else if (p > 100)
            c = Fond_Au_Dela_100;
    }
    // The selected keyword wins over any band, matched on the decimal text of its number.
    if (ligne[Stat_Numero] == QByteArray::number(mot_selectionne))
        c = Couleur_Selection;
    return c;
}

QString Groupe_Milliers(QByteArrayView resultats) {
    bool ok = false;
    const double v = resultats.toByteArray().toDouble(&ok);
    // Empty, unreadable or below 1 gives an empty cell; huge values are clamped before the
    // unsigned conversion.
    if (!ok || !std::isfinite(v) || v < 1)
        return {};
    const quint64 n = v >= 1.8e19 ? std::numeric_limits<quint64>::max() : static_cast<quint64>(v);
    const quint64 groupes[4] = {n / 1000000000ull, n / 1000000 % 1000, n / 1000 % 1000, n % 1000};
    QString t;
    // Leading zero groups are skipped and later ones padded to three digits: 1234567 gives 0, 1,
    // 234, 567 and so "1.234.567"; the first group keeps every digit above the billions.
    for (const quint64 g : groupes) {
        if (t.isEmpty()) {
            if (g != 0)
                t = QString::number(g);
        } else
            t += QLatin1Char('.') + QString::number(g).rightJustified(3, QLatin1Char('0'));
    }
    return t;
}

Contenu_Cellule Cellule_Evolution(qint64 d, bool inconnue, bool pour_mille) {
    Contenu_Cellule c;
    // The cell shows the magnitude, the sign being told by colour and arrow; an unknown evolution
    // shows "?" with the up arrow in the neutral colour.
    const qint64 a = d < 0 ? -d : d;
    c.texte = pour_mille ? Format_Pour_Mille(a) : QString::number(a);
    c.x_texte = 32;
    c.x_image = 12;
    if (inconnue) {
        c.texte = QStringLiteral("?");
        c.couleur_texte = Evolution_Neutre;
        c.image = Image_Cellule::PetitUp;
    } else if (d > 0) {
        c.couleur_texte = Evolution_Hausse;
        c.image = Image_Cellule::PetitUp;
    } else if (d < 0) {
        c.couleur_texte = Evolution_Baisse;
        c.image = Image_Cellule::PetitDown;
    } else {
        c.couleur_texte = Evolution_Neutre;
        c.image = Image_Cellule::PetitEgal;
    }
    return c;
}

Contenu_Cellule Cellule_Grille(int colonne, const Ligne_Stat& ligne) {
    Contenu_Cellule c;
    // A row with an empty keyword draws blank in every column, as do columns outside 1 to 7.
    if (ligne[Stat_Mot].isEmpty())
        return c;
    switch (colonne) {
    case 1:
        c.texte = Vers_Unicode(ligne[Stat_Mot]);
        c.x_texte = 7;
        break;
    case 2:
        c.x_texte = 7;
        c.image = Marqueur(ligne[Stat_Num_Url]);
        c.x_image = 11;
        break;
    case 3: {
        const int p = Vers_Entier(ligne[Stat_Position], 0);
        // 1001 or more means not found and shows "-"; the star appears when the position equals
        // the best, gold when the record flag is 1.
        c.texte = p < 1001 ? Vers_Unicode(ligne[Stat_Position]) : QStringLiteral("-");
        c.x_texte = 10;
        if (p == Vers_Entier(ligne[Stat_Meilleur], 0)) {
            c.image = Vers_Entier(ligne[Stat_Record], 0) == 1 ? Image_Cellule::Star
                                                              : Image_Cellule::Silver_Star;
            c.x_image = 42;
        }
        break;
    }
    case 4: {
        const int e = Vers_Entier(ligne[Stat_Evolution], 0);
        c = Cellule_Evolution(e, e == Evolution_Inconnue);
        break;
    }
    case 5:
        c.texte = Vers_Entier(ligne[Stat_Meilleur], 0) < 1001 ? Vers_Unicode(ligne[Stat_Meilleur])
                                                              : QStringLiteral("-");
        c.x_texte = 10;
        break;
    case 6: {
        c.texte = Groupe_Milliers(ligne[Stat_Resultats]);
        c.taille_police = 8;
        const int a = 3 * static_cast<int>(c.texte.count(QLatin1Char('.')));
        // Right-aligns by estimate, 6 pixels a character and 3 back for each dot: "1.234.567"
        // starts at 73 + 6 − 54 = 25.
        c.x_texte = 73 + a - 6 * static_cast<int>(c.texte.size());
        break;
    }
    case 7:
        // The stored number counts from 0, the column from 1.
        c.texte = QString::number(static_cast<qint64>(Vers_Entier(ligne[Stat_Numero], 0)) + 1);
        c.x_texte = 7;
        break;
    default:
        break;
    }
    return c;
}

Resultat_Clic_Entete Clic_Entete(std::vector<Ligne_Stat>& lignes, Etat_Tri& etat, int tag,
                                 int mot_selectionne, const QCollator& collateur) {
    Resultat_Clic_Entete res;
    if (tag < 0 || tag >= Colonnes_Stats)
        return res;
    // Each click flips that column's own direction, and only that column keeps an arrow in
    // affiche.
    etat.sens[static_cast<size_t>(tag)] = -etat.sens[static_cast<size_t>(tag)];
    const int sens = etat.sens[static_cast<size_t>(tag)];
    etat.affiche.fill(0);
    etat.affiche[static_cast<size_t>(tag)] = sens;
    res.sens = sens;

    const int n = static_cast<int>(lignes.size());
    std::vector<int> rang;
    // The keyword column sorts by the collator on the Unicode text, every other column numerically
    // through Valeur_Tri.
    if (tag == Stat_Mot) {
        std::vector<QString> textes(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            textes[static_cast<size_t>(i)] = Vers_Unicode(lignes[static_cast<size_t>(i)][Stat_Mot]);
        rang = Rangs(
            n,
            [&](int a, int b) {
                return collateur.compare(textes[static_cast<size_t>(a)],
                                         textes[static_cast<size_t>(b)]) < 0;
            },
            [&](int a, int b) {
                return collateur.compare(textes[static_cast<size_t>(a)],
                                         textes[static_cast<size_t>(b)]) == 0;
            });
    } else {
        std::vector<double> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[static_cast<size_t>(i)] =
                Valeur_Tri(lignes[static_cast<size_t>(i)][static_cast<size_t>(tag)]);
        rang = Rangs(
            n, [&](int a, int b) { return v[static_cast<size_t>(a)] < v[static_cast<size_t>(b)]; },
            [&](int a, int b) { return v[static_cast<size_t>(a)] == v[static_cast<size_t>(b)]; });
    }

    // The exchange sort itself, on positions holding row numbers.
    std::vector<int> place(static_cast<size_t>(n));
    std::iota(place.begin(), place.end(), 0);
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const int ri = rang[static_cast<size_t>(place[static_cast<size_t>(i)])];
            const int rj = rang[static_cast<size_t>(place[static_cast<size_t>(j)])];
            // A negative direction swaps when the later row ranks higher, giving descending order,
            // otherwise ascending; each position is compared with every later one, n(n−1)/2
            // comparisons.
            if (sens < 0 ? ri < rj : ri > rj)
                std::swap(place[static_cast<size_t>(i)], place[static_cast<size_t>(j)]);
        }
    }
    std::vector<Ligne_Stat> triees(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        triees[static_cast<size_t>(i)] =
            std::move(lignes[static_cast<size_t>(place[static_cast<size_t>(i)])]);
    // Rows are moved out of the old vector, not copied, before it is replaced.
    lignes = std::move(triees);

    const QByteArray numero = QByteArray::number(mot_selectionne);
    int v = 0;
    // If the selected keyword is not among the rows, the current row stays 0.
    for (int i = 0; i < n; ++i)
        if (Vers_Entier(lignes[static_cast<size_t>(i)][Stat_Numero], -1) == mot_selectionne) {
            v = i;
            break;
        }
    res.ligne_courante = v;
    // With more than 5 rows the top row is 5 above the selected one (selected 12 gives 7), or the
    // selected row itself among the first 5; fewer than 5 rows start at 0, and exactly 5 keeps the
    // default of Resultat_Clic_Entete.
    if (n > 5 && v > 4)
        res.ligne_haut = v - 5;
    else if (n > 5)
        res.ligne_haut = v;
    else if (n < 5)
        res.ligne_haut = 0;
    return res;
}

int Recherche_Lettre(const std::vector<Ligne_Stat>& lignes, int courante, const QString& touche,
                     const QLocale& locale) {
    const QByteArray k = Vers_Ansi(locale.toUpper(touche));
    if (k.isEmpty())
        return courante;
    const QByteArray& accents = Accents();
    const QByteArray& sans = Sans_Accents();
    auto premiere = [&](const Ligne_Stat& l) -> int {
        const QByteArray m = Vers_Ansi(locale.toUpper(Vers_Unicode(l[Stat_Mot])));
        if (m.isEmpty())
            return -1;
        // The first letter is uppercased in the locale, then folded when accented, so a small or
        // capital É both match E.
        const qsizetype i = accents.indexOf(m[0]);
        return static_cast<unsigned char>(i >= 0 ? sans[i] : m[0]);
    };
    const int cible = static_cast<unsigned char>(k[0]);
    const int n = static_cast<int>(lignes.size());
    // The search starts after the current row and wraps from the top, which can land back on the
    // current row; no match keeps it.
    for (int i = courante + 1; i < n; ++i)
        if (premiere(lignes[static_cast<size_t>(i)]) == cible)
            return i;
    for (int i = 0; i < n; ++i)
        if (premiere(lignes[static_cast<size_t>(i)]) == cible)
            return i;
    return courante;
}

int Ligne_Panneau_Url(const std::vector<Ligne_Stat>& lignes, int x, int y, int ligne_haut) {
    if (x < Url_Colonne_Gauche || x > Url_Colonne_Droite || y < 0)
        return -1;
    // Rows are 20 pixels high: y 45 with top row 3 gives row 5, which must exist and have a URL.
    const int r = ligne_haut + y / 20;
    if (r < 0 || r >= static_cast<int>(lignes.size()) ||
        lignes[static_cast<size_t>(r)][Stat_Url].isEmpty())
        return -1;
    return r;
}

Textes_Panneau_Url Panneau_Url(const Ligne_Stat& ligne, const Traduction& t) {
    Textes_Panneau_Url p;
    p.actuel = Majuscule_Initiale(Traduit(t, "actual")) + QStringLiteral(" : ") +
               Vers_Unicode(ligne[Stat_Url]);
    if (!ligne[Stat_Url_Precedente].isEmpty()) {
        p.precedent = Majuscule_Initiale(Traduit(t, "previous")) + QStringLiteral(" : ") +
                      Vers_Unicode(ligne[Stat_Url_Precedente]);
        // The previous URL line and the r curve appear only when a previous URL exists.
        p.montre_courbe_r = true;
    }
    p.marqueur = Marqueur(ligne[Stat_Num_Url]);
    return p;
}

Place_Panneau_Url Place_Panneau(const Textes_Panneau_Url& textes, int x, int y, int gauche_stats,
                                int largeur_courbe) {
    Place_Panneau_Url p;
    const int car = static_cast<int>(std::max(textes.actuel.size(), textes.precedent.size()));
    p.largeur = 6 * car + 80;
    // The width is 6 pixels per character of the longer line plus 80; 40 characters give 320, and
    // the panel then starts 212 − 32 = 180 left of the pointer in stats coordinates.
    p.gauche = x + gauche_stats - (p.largeur / 3) * 2 + 32;
    p.haut = y + 58;
    p.gauche_courbes = p.largeur - largeur_courbe - 5;
    return p;
}

Taille_Grille Taille_De_Grille(int hauteur_panelmain, int lignes) {
    Taille_Grille t;
    const int dispo = hauteur_panelmain - 364;
    // 20 pixels a row, capped at the height left after 364; the width 603 applies once the rows
    // exceed that height.
    t.hauteur = std::min(dispo, 20 * lignes);
    t.largeur = 20 * lignes > dispo ? 603 : 585;
    return t;
}

Position_Cartes Montre_Carte(int k) {
    // The opposite of Origine_De_Carte plus 4 on x, so that card k scrolls into view: card 51
    // gives (−696, −350).
    return {4 - 700 * (k / 50), -350 * (k % 50)};
}

} // namespace vantrel
