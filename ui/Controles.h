#pragma once
// Pages described as data: one row per control (object name, text key, French default,
// parent, kind, place), built in order by one helper; the page then finds each control by
// its name. The caption of a row with a key follows the interface language. A table naming
// an unknown parent, a name twice, or a page asking for a name the table lacks (or of another
// kind) throws Table_Controles_Fausse, in every build: the window cannot be created and every
// window test fails.
#include <QHash>
#include <QRect>
#include <QString>
#include <QWidget>
#include <span>
#include <stdexcept>

namespace vantrel {

class Libelles;

enum class Genre_Controle {
    Groupe,       // QGroupBox, the text is its title; children stack in it
    Colonne,      // QWidget stacking its children, no frame
    Grille,       // QWidget whose children take the cells (ligne, colonne) of a grid
    Zone,         // QWidget whose children stand at their own places
    Defile,       // scroll area, scrolling vertically only
    Case,         // check box whose caption wraps (TCase)
    Commande,     // panel used as a button, raised at rest (TPanneau)
    Image,        // panel used as a picture button: the text is its hint (TPanneau)
    Panneau,      // panel used as a button, framed on hover only (TPanneau)
    Libelle,      // label, wraps
    Note,         // grey explanation label, wraps
    Lien,         // underlined label that reacts to a click
    Saisie,       // line edit; the text is its placeholder
    Mot_De_Passe, // line edit showing stars
    Liste,        // combo box
    Memo,         // multi-line edit; the text is its placeholder
    Curseur,      // horizontal slider
    Fleche_Haut,  // arrow button
    Fleche_Bas,   // arrow button
    Bouton,       // small tool button with a text
    Jauge,        // progress bar
    Cadre,        // framed panel
};

struct Controle {
    const char* nom;      // object name, unique in the page
    const char* cle;      // text key; nullptr: the French text is the same in every language
    const char* francais; // French default (UTF-8)
    const char* parent;   // object name of the row (or of a root) it stands in
    Genre_Controle genre;
    // In a stacking parent, rows sharing a line >= 0 stand side by side on one line; in a
    // parent with a grid, (ligne, colonne) is the cell.
    int ligne = -1;
    int colonne = 0;
    // In a parent without a layout, the geometry (labels placed so do not wrap).
    QRect place = {};
    // In a parent with a grid, how many columns the control spans.
    int etendue = 1;
};

struct Table_Controles_Fausse : std::logic_error {
    using std::logic_error::logic_error;
};

class Controles {
public:
    // Builds the rows in order. racines: the widgets named by the rows' parents that already
    // exist (their layout, if any, receives the rows).
    Controles(std::span<const Controle> lignes, Libelles& textes,
              std::initializer_list<QWidget*> racines);

    // The control of a row (never null).
    QWidget* operator[](const char* nom) const;
    // The control of a row, of the kind the caller expects (never null).
    template <typename T> T* a(const char* nom) const {
        auto* w = qobject_cast<T*>((*this)[nom]);
        if (!w)
            throw Table_Controles_Fausse(std::string("control of another kind: ") + nom);
        return w;
    }

private:
    QHash<QString, QWidget*> w_;
};

} // namespace vantrel
