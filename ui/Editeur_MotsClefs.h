#pragma once
// The keyword editor of a site tab (Panel_mot_clef): one line per keyword of the site with
// its edit box, depth slider, depth label and latest-position label, then a trailing line
// for a new keyword. Every line is tagged with its keyword row; the trailing line's tag is
// always the row count, so typing there appends a row.
#include <QByteArray>
#include <QWidget>
#include <vector>

class QLineEdit;
class QSlider;
class QLabel;
class QScrollArea;

namespace vantrel {

class C_MotClef;
class Recherche;

class Editeur_MotsClefs : public QWidget {
    Q_OBJECT
public:
    Editeur_MotsClefs(C_MotClef& mots, const Recherche& historique, QWidget* parent = nullptr);

    struct Ligne_Editeur {
        QLineEdit* edit = nullptr;
        QSlider* curseur = nullptr;
        QLabel* profondeur = nullptr;
        QLabel* position = nullptr;
        int mot = 0; // keyword row (the tag)
    };

    // Rebuilds every line for the site pattern (empty pattern: only the trailing line).
    void Construit_Editeur(const QByteArray& motif);
    // Destroys every line.
    void Detruit();

    // The scroll box holding the editor, scrolled when new lines are added.
    void setBoite(QScrollArea* boite) { boite_ = boite; }
    // Lines shown, the trailing new-keyword line included.
    int Nb_Lignes() const { return static_cast<int>(lignes_.size()); }
    // Keyword rows examined by the last build.
    int Nb_Vus() const { return nb_vus_; }
    const Ligne_Editeur& Ligne(int l) const { return lignes_[static_cast<size_t>(l)]; }
    // Line of a keyword row, -1 when it has none.
    int Ligne_Du_Mot(int mot) const;
    const QByteArray& Motif() const { return motif_; }
    // Moves the slider of a keyword row (the automatic adjustment); the slider change stores it.
    void Place_Curseur(int mot, int index);

    // The last-value column read again from the history (after a run, after an erase).
    void Rafraichit_Positions();

    static QString Texte_Position(int position);

signals:
    // The keywords table changed in memory.
    void Modifie();
    // A keyword was typed while the site has no address: the text was refused.
    void Adresse_Manquante();

private:
    void ajoute_ligne(int mot, const QByteArray& texte, int index, int position);
    void texte_change(QLineEdit* e);
    void curseur_change(QSlider* s, int index);
    int ligne_de(const QObject* controle) const;
    void retaille();

    C_MotClef& mots_;
    const Recherche& historique_;
    QScrollArea* boite_ = nullptr;
    QByteArray motif_;
    std::vector<Ligne_Editeur> lignes_;
    int nb_vus_ = 0;
};

} // namespace vantrel
