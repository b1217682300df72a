/*
 * Builds the left column of a statistics page on the page widget it is given: an address box, date
 * captions, two date editors with an OK panel, six interval toggles, three average-curve switches,
 * an Analytics switch and a hidden checkbox. The object is a child of the page and reports choices
 * through its signals, while Inter gives the switch states in one value. Interval captions and
 * positions are computed by Boutons_Intervalles for one highlighted button. Hovering previews them
 * through eventFilter, and language changes redo them for the pressed button.
 */
#include "Colonne_Gauche.h"

#include "Dessin_Stats.h"
#include "Horloge.h"
#include "Libelles.h"
#include "TPanneau.h"
#include "UrlBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>

namespace vantrel {

namespace {

// Captions of the column, by row: the date row, the interval row and the curve row.
struct Etiquette_Def {
    // Key looked up in Libelles.
    const char* cle;
    // Y position of the caption.
    const char* defaut; // nullptr: the statistics texts' French default
    int haut;
};
// Indexes into Etiquettes, in the same order.
enum { E_Du, E_Au, E_Intervalle, E_Moyenne };
// "Average" has no literal default, so its French text comes from Texte_Francais.
constexpr std::array<Etiquette_Def, 4> Etiquettes = {{{"from", "Du", 110},
                                                      {"to", "au", 110},
                                                      {"interval", "Intervalle", 140},
                                                      {"Average", nullptr, 165}}};

// The curve switches: name, caption key, prefix, design left and width, pressed at start.
struct Interrupteur_Def {
    const char* nom;
    const char* cle;
    const char* defaut;
    const char* avant;
    int largeur;
    bool presse;
};
// The 7- and 30-day switches share the key "days" and differ by prefix, so their caption is "7 "
// or "30 " plus that word. Starting at x = 70 with 2-pixel gaps, the switches sit at 70, 144 and
// 208.
constexpr std::array<Interrupteur_Def, 3> Moyennes = {
    {{"panel_moy", "daily", "Quotidien", "", 72, true},
     {"panel_moy7", "days", nullptr, "7 ", 62, false},
     {"panel_moy30", "days", nullptr, "30 ", 66, false}}};

constexpr std::array<const char*, Nb_Intervalles> Noms_Intervalles = {"Pan_1j", "Pan_7j", "Pan_1m",
                                                                      "Pan_3m", "Pan_1a", "Pan_3a"};

constexpr int Gauche_Boutons = 70; // design left of `Pan_1j` and `panel_moy`
constexpr int Haut_Dates = 106;
constexpr int Haut_Intervalles = 137;
constexpr int Haut_Moyennes = 162;
constexpr int Haut_Analytics = 190;

// Uses the literal default when there is one, otherwise the French statistics text for the key.
QString Defaut(const char* cle, const char* defaut) {
    return defaut ? QString::fromUtf8(defaut) : Texte_Francais(cle);
}

} // namespace

// Every widget is created with the page as its parent.
Colonne_Gauche::Colonne_Gauche(QWidget* page, Libelles& lib)
    : QObject(page), page_(page), lib_(lib) {
    urlbox = new UrlBox(page);
    urlbox->setObjectName(QStringLiteral("UrlBox"));
    urlbox->setGeometry(120, 6, 225, 21);

    for (const Etiquette_Def& d : Etiquettes) {
        auto* l = new QLabel(page);
        l->setFont(Police_Stats(8));
        l->move(4, d.haut);
        lib.Texte(l, QString::fromLatin1(d.cle), Defaut(d.cle, d.defaut));
        etiquettes_.push_back(l);
    }
    // Moves the "au" caption between the two date editors, which start at 24 and 142.
    etiquettes_[E_Au]->move(124, Etiquettes[E_Au].haut);

    date_avant = new QDateEdit(page);
    date_avant->setObjectName(QStringLiteral("Date_avant"));
    date_apres = new QDateEdit(page);
    date_apres->setObjectName(QStringLiteral("Date_apres"));
    for (QDateEdit* d : {date_avant, date_apres}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setFont(Police_Stats(8));
        QPalette pal = d->palette();
        pal.setColor(QPalette::Base, Vers_QColor(16710389));
        d->setPalette(pal);
        // Both dates start at today.
        d->setDate(Horloge::Aujourdhui());
    }
    date_avant->setGeometry(24, Haut_Dates, 94, 21);
    date_apres->setGeometry(142, Haut_Dates, 94, 21);
    panel_changedate = new TPanneau(QStringLiteral("OK"), page, TPanneau::Genre::Survol);
    panel_changedate->setObjectName(QStringLiteral("Panel_changedate"));
    panel_changedate->setGeometry(240, Haut_Dates, 30, 21);
    // OK shows a sunken bevel, then asks for the chosen dates.
    connect(panel_changedate, &TPanneau::clique, this, [this] {
        panel_changedate->setBiseau(TPanneau::Biseau::Creux);
        emit Dates_Choisies();
    });

    for (int i = 0; i < Nb_Intervalles; ++i) {
        auto* p = new TPanneau({}, page, TPanneau::Genre::Bascule);
        p->setObjectName(QString::fromLatin1(Noms_Intervalles[static_cast<size_t>(i)]));
        // Their widths allow 6 pixels a character: a small face keeps captions on one line.
        QFont f = Police_Stats(8);
        f.setPixelSize(10);
        f.setStretch(QFont::SemiCondensed);
        p->setFont(f);
        // Filtered for the hover preview in eventFilter.
        p->installEventFilter(this);
        // A click only emits the index; Presse_Intervalle sets the pressed state and the start
        // date.
        connect(p, &TPanneau::clique, this, [this, i] { emit Intervalle_Choisi(i); });
        pans[static_cast<size_t>(i)] = p;
    }
    // Captions follow the language; "day" stands for the whole set of unit words.
    lib.Enregistre(
        QStringLiteral("day"), Texte_Francais("day"),
        [this](const QString&) { Libelle_Intervalles(Intervalle_Presse()); }, pans[0]);

    std::array<TPanneau*, Moyennes.size()> moyennes{};
    int x = Gauche_Boutons;
    for (size_t k = 0; k < Moyennes.size(); ++k) {
        const Interrupteur_Def& d = Moyennes[k];
        auto* p = new TPanneau({}, page, TPanneau::Genre::Bascule);
        p->setObjectName(QString::fromLatin1(d.nom));
        p->setFont(Police_Stats(8));
        p->setGeometry(x, Haut_Moyennes, d.largeur, 20);
        // Only the daily curve is on at start.
        p->setActif(d.presse);
        x += d.largeur + 2;
        connect(p, &TPanneau::clique, this, &Colonne_Gauche::Courbes_Changees);
        lib.Enregistre(
            QString::fromLatin1(d.cle), Defaut(d.cle, d.defaut),
            [p, avant = QString::fromLatin1(d.avant)](const QString& t) { p->setTexte(avant + t); },
            p);
        moyennes[k] = p;
    }
    panel_moy = moyennes[0];
    panel_moy7 = moyennes[1];
    panel_moy30 = moyennes[2];

    panel_anal = new TPanneau(QStringLiteral("     Analytics"), page, TPanneau::Genre::Bascule);
    panel_anal->setObjectName(QStringLiteral("Panel_anal"));
    panel_anal->setFont(Police_Stats(8));
    panel_anal->setGeometry(4, Haut_Analytics, 110, 22);
    panel_anal->setAlignement(Qt::AlignLeft | Qt::AlignVCenter);
    panel_anal->setToolTip(QStringLiteral("unique visitors"));
    connect(panel_anal, &TPanneau::clique, this, &Colonne_Gauche::Courbes_Changees);

    masquemclef = new QCheckBox(page);
    masquemclef->setObjectName(QStringLiteral("masquemclef"));
    masquemclef->hide();
    lib.Texte(masquemclef, QStringLiteral("Masque"),
              QStringLiteral("Masquer les mots clés sur les graphiques"));
    connect(masquemclef, &QCheckBox::clicked, this, &Colonne_Gauche::Masque_Change);
}

// The states are given in the order daily, 7 days, 30 days, Analytics.
Interrupteurs Colonne_Gauche::Inter() const {
    return {panel_moy->actif(), panel_moy7->actif(), panel_moy30->actif(), panel_anal->actif()};
}

// Passes the six pressed states to Bouton_Presse; eventFilter treats a negative result as no
// button pressed.
int Colonne_Gauche::Intervalle_Presse() const {
    std::array<bool, Nb_Intervalles> presses{};
    for (size_t i = 0; i < pans.size(); ++i)
        presses[i] = pans[i]->actif();
    return Bouton_Presse(presses);
}

// Sets only the start date; the end date is left as it is. Exactly one button, id, ends up active.
void Colonne_Gauche::Presse_Intervalle(int id, QDate aujourdhui) {
    date_avant->setDate(Debut_Periode(id, aujourdhui));
    for (int i = 0; i < Nb_Intervalles; ++i)
        pans[static_cast<size_t>(i)]->setActif(i == id);
    Libelle_Intervalles(id);
}

// Captions and left positions come from Boutons_Intervalles, starting at x = 70, for the button
// index eclaire; all six sit on y = 137 with height 20.
void Colonne_Gauche::Libelle_Intervalles(int eclaire) {
    const auto b = Boutons_Intervalles(eclaire, Gauche_Boutons, [this](const char* cle) {
        return lib_.Texte_De(QString::fromLatin1(cle));
    });
    for (size_t i = 0; i < pans.size(); ++i) {
        pans[i]->setTexte(b[i].legende);
        pans[i]->setGeometry(b[i].gauche, Haut_Intervalles, b[i].largeur, 20);
    }
}

bool Colonne_Gauche::eventFilter(QObject* o, QEvent* e) {
    // Entering a button previews the captions for it, and leaving restores those of the pressed
    // one.
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        for (int i = 0; i < Nb_Intervalles; ++i)
            if (o == pans[static_cast<size_t>(i)]) {
                const int eclaire = e->type() == QEvent::Enter ? i : Intervalle_Presse();
                // Leaving with no button pressed keeps the captions.
                if (eclaire >= 0)
                    Libelle_Intervalles(eclaire);
            }
    }
    return QObject::eventFilter(o, e);
}

} // namespace vantrel
