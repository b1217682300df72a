/*
 * Builds the left column's controls on the page and keeps their layout and captions in step with
 * the interface language. Every caption and switch text is registered with Libelles, whose
 * callback sets the text and calls Dispose, which places the captions and the controls that follow
 * them. pret_ keeps Dispose idle until the constructor has made every widget. The interval buttons
 * and the two date pickers are linked: pressing a button sets the start date and records the date
 * pair, and a later hand edit away from that pair unpresses every button. Clicks are passed on as
 * the class's signals.
 */
#include "vues/Colonne_Gauche.h"

#include "store/Horloge.h"
#include "vues/Dessin_Stats.h"
#include "vues/Libelles.h"
#include "vues/TBascule.h"
#include "vues/UrlBox.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTextCharFormat>

namespace vantrel {

namespace {

// Captions of the column: the date row's two, the interval row's and the curve row's.
struct Etiquette_Def {
    const char* nom;
    const char* cle;
    const char* defaut; // nullptr: the statistics texts' French default
};
// Indexes into Etiquettes and, in the same order, into etiquettes_, which cree_etiquettes fills by
// walking that table.
enum { E_Du, E_Au, E_Intervalle, E_Moyenne };
constexpr std::array<Etiquette_Def, 4> Etiquettes = {{{"Label3", "from", "Du"},
                                                      {"Label4", "to", "au"},
                                                      {"Label18", "interval", "Intervalle"},
                                                      {"Label24", "Average", nullptr}}};

// The curve switches: name, caption key, prefix, design left and width, pressed at start.
struct Interrupteur_Def {
    // avant is put before the translated caption, so the 7-day and 30-day switches share the key
    // "days" and differ only by their number; largeur is the smallest width Dispose gives the
    // switch.
    const char* nom;
    const char* cle;
    const char* defaut;
    const char* avant;
    int largeur;
    bool presse;
};
constexpr std::array<Interrupteur_Def, 3> Moyennes = {
    {{"panel_moy", "daily", "Quotidien", "", 72, true},
     {"panel_moy7", "days", nullptr, "7 ", 62, false},
     {"panel_moy30", "days", nullptr, "30 ", 66, false}}};

// Object names of the interval buttons in index order; index i is what Intervalle_Choisi reports.
constexpr std::array<const char*, Nb_Intervalles> Noms_Intervalles = {"Pan_1j", "Pan_7j", "Pan_1m",
                                                                      "Pan_3m", "Pan_1a", "Pan_3a"};

constexpr int Gauche_Boutons = 70; // design left of `Pan_1j` and `panel_moy`
// Top y of the date, interval, curve and Analytics rows.
constexpr int Haut_Dates = 106;
constexpr int Haut_Intervalles = 137;
constexpr int Haut_Moyennes = 162;
constexpr int Haut_Analytics = 190;

const QColor Vert_Titre(0, 128, 0);
const QColor Violet(128, 0, 128);

constexpr int Marge = 4; // left of the captions
constexpr int Ecart = 3; // between a caption and its control

// Pixel width of a switch's current text in its own font.
int Largeur_Texte(const TPanneau* p) {
    return QFontMetrics(p->font()).horizontalAdvance(p->texte());
}

// The pickers' calendars: navy days, a green title on the page's ivory, days of the
// neighbouring months in purple; `fond` behind the month.
void Habille_Calendrier(QCalendarWidget* c, const QColor& fond) {
    const QColor ivoire = Vers_QColor(Fond_Ivoire);
    const QColor marine = Vers_QColor(Marine);
    // The navigation bar is reached by its object name; the month and year buttons take the green
    // title colour on ivory.
    c->setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: %1; }"
                                    "QWidget#qt_calendar_navigationbar QToolButton { color: %2; "
                                    "background-color: %1; }")
                         .arg(ivoire.name(), Vert_Titre.name()));
    // The calendar's only item view is its grid of days.
    if (auto* vue = c->findChild<QAbstractItemView*>()) {
        QPalette pal = vue->palette();
        pal.setColor(QPalette::Base, fond);
        pal.setColor(QPalette::AlternateBase, ivoire); // the row of day names
        pal.setColor(QPalette::Text, marine);
        // The calendar draws the days of the months around in the disabled text colour.
        pal.setColor(QPalette::Disabled, QPalette::Text, Violet);
        pal.setColor(QPalette::Highlight, marine);
        vue->setPalette(pal);
    }
    // Every weekday, weekend included, gets the same navy format.
    QTextCharFormat jours;
    jours.setForeground(marine);
    for (int j = Qt::Monday; j <= Qt::Sunday; ++j)
        c->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(j), jours);
}

// A null default means the French text kept by the statistics texts under the same key.
QString Defaut(const char* cle, const char* defaut) {
    return defaut ? QString::fromUtf8(defaut) : Texte_Francais(cle);
}

} // namespace

// pret_ is set only after every widget exists, so a Dispose call from a caption callback before
// this point returns at once; the Dispose call that follows does the layout.
Colonne_Gauche::Colonne_Gauche(QWidget* page, Libelles& lib) : QObject(page), lib_(lib) {
    urlbox = new UrlBox(page);
    urlbox->setObjectName(QStringLiteral("UrlBox"));
    urlbox->setGeometry(120, 6, 225, 21);
    cree_etiquettes(page);
    cree_dates(page);
    cree_intervalles(page);
    cree_courbes(page);
    masquemclef = new QCheckBox(page);
    masquemclef->setObjectName(QStringLiteral("masquemclef"));
    // The checkbox stays hidden, but its clicks are still wired to Masque_Change.
    masquemclef->hide();
    lib.Texte(masquemclef, QStringLiteral("Masque"),
              QStringLiteral("Masquer les mots clés sur les graphiques"));
    connect(masquemclef, &QCheckBox::clicked, this, &Colonne_Gauche::Masque_Change);
    pret_ = true;
    Dispose();
}

// Makes one label per table entry, pushed in table order. Its language callback resizes the label
// to the new text and lays out the column again, so a longer translation pushes the controls after
// it to the right.
void Colonne_Gauche::cree_etiquettes(QWidget* page) {
    Libelles& lib = lib_;
    for (const Etiquette_Def& d : Etiquettes) {
        auto* l = new QLabel(page);
        l->setObjectName(QString::fromLatin1(d.nom));
        l->setFont(Police_Stats(8));
        l->setTextFormat(Qt::PlainText);
        etiquettes_.push_back(l);
        lib.Enregistre(
            QString::fromLatin1(d.cle), Defaut(d.cle, d.defaut),
            [this, l](const QString& t) {
                l->setText(t);
                l->adjustSize();
                Dispose();
            },
            l);
    }
}

void Colonne_Gauche::cree_dates(QWidget* page) {
    Libelles& lib = lib_;
    date_avant = new QDateEdit(page);
    date_avant->setObjectName(QStringLiteral("Date_avant"));
    date_apres = new QDateEdit(page);
    date_apres->setObjectName(QStringLiteral("Date_apres"));
    // Both pickers start on today's date, and each edit reaches Dates_Modifiees.
    for (QDateEdit* d : {date_avant, date_apres}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setFont(Police_Stats(8));
        QPalette pal = d->palette();
        pal.setColor(QPalette::Base, Vers_QColor(Fond_Panneau));
        d->setPalette(pal);
        d->setDate(Horloge::Aujourdhui());
        connect(d, &QDateEdit::dateChanged, this, &Colonne_Gauche::Dates_Modifiees);
    }
    // Months and days named in the interface language.
    lib.Dates(date_avant);
    lib.Dates(date_apres);
    // The start picker's month is drawn on ivory and the end picker's on sky blue.
    Habille_Calendrier(date_avant->calendarWidget(), Vers_QColor(Fond_Ivoire));
    Habille_Calendrier(date_apres->calendarWidget(), Vers_QColor(Bleu_Ciel));
    panel_changedate = new TPanneau(QStringLiteral("OK"), page, TPanneau::Genre::Survol);
    panel_changedate->setObjectName(QStringLiteral("Panel_changedate"));
    panel_changedate->resize(30, 21);
    // OK shows itself sunken and asks the page to reload with the chosen dates.
    connect(panel_changedate, &TPanneau::clique, this, [this] {
        panel_changedate->setBiseau(TPanneau::Biseau::Creux);
        emit Dates_Choisies();
    });
}

void Colonne_Gauche::cree_intervalles(QWidget* page) {
    for (int i = 0; i < Nb_Intervalles; ++i) {
        auto* p = new TBascule({}, page);
        p->setObjectName(QString::fromLatin1(Noms_Intervalles[static_cast<size_t>(i)]));
        // Their widths allow 6 pixels a character: a small face keeps captions on one line.
        QFont f = Police_Stats(8);
        f.setPixelSize(10);
        f.setStretch(QFont::SemiCondensed);
        p->setFont(f);
        // The filter sets the interval's full name as the hint on hover.
        p->installEventFilter(this);
        // Each button reports only its own index; the receiver decides what the press does.
        connect(p, &TPanneau::clique, this, [this, i] { emit Intervalle_Choisi(i); });
        pans[static_cast<size_t>(i)] = p;
    }
    // Captions follow the language; "day" stands for the whole set of unit words.
    lib_.Enregistre(
        QStringLiteral("day"), Texte_Francais("day"),
        [this](const QString&) { Libelle_Intervalles(Intervalle_Presse()); }, pans[0]);
}

void Colonne_Gauche::cree_courbes(QWidget* page) {
    Libelles& lib = lib_;
    // Filled in table order, so slots 0, 1 and 2 become the daily, 7-day and 30-day switches.
    std::array<TPanneau*, Moyennes.size()> moyennes{};
    for (size_t k = 0; k < Moyennes.size(); ++k) {
        const Interrupteur_Def& d = Moyennes[k];
        auto* p = new TBascule({}, page);
        p->setObjectName(QString::fromLatin1(d.nom));
        p->setFont(Police_Stats(8));
        // Only the daily switch starts pressed.
        p->setActif(d.presse);
        connect(p, &TPanneau::clique, this, &Colonne_Gauche::Courbes_Changees);
        lib.Enregistre(
            QString::fromLatin1(d.cle), Defaut(d.cle, d.defaut),
            [this, p, avant = QString::fromLatin1(d.avant)](const QString& t) {
                p->setTexte(avant + t);
                Dispose();
            },
            p);
        moyennes[k] = p;
    }
    panel_moy = moyennes[0];
    panel_moy7 = moyennes[1];
    panel_moy30 = moyennes[2];

    // Analytics has a fixed place and width; Dispose never moves it.
    panel_anal = new TBascule(QStringLiteral("     Analytics"), page);
    panel_anal->setObjectName(QStringLiteral("Panel_anal"));
    panel_anal->setFont(Police_Stats(8));
    panel_anal->setGeometry(4, Haut_Analytics, 110, 22);
    lib.Bulle(panel_anal, QStringLiteral("unique visitors"));
    connect(panel_anal, &TPanneau::clique, this, &Colonne_Gauche::Courbes_Changees);
}

// Example: captions 60 and 50 pixels wide give max(70, 4 + 60 + 3) = 70, while a 90-pixel
// translation gives 97 and shifts the curve switches right.
int Colonne_Gauche::Gauche_Rangees() const {
    // The interval and curve buttons start after the longer of their row captions.
    const int etiquettes = std::max(etiquettes_[E_Intervalle]->sizeHint().width(),
                                    etiquettes_[E_Moyenne]->sizeHint().width());
    return std::max(Gauche_Boutons, Marge + etiquettes + Ecart);
}

void Colonne_Gauche::Dispose() {
    if (!pret_)
        return;
    // Places caption e at x, centred vertically in a row of the given height, and returns the x
    // where the next control starts. Example: a caption 14 pixels high in a 21-pixel row sits 3
    // pixels below the row's top.
    auto etiquette = [this](int e, int x, int haut, int hauteur) {
        QLabel* l = etiquettes_[static_cast<size_t>(e)];
        const QSize t = l->sizeHint();
        l->setGeometry(x, haut + (hauteur - t.height()) / 2, t.width(), t.height());
        return x + t.width() + Ecart;
    };
    // Date row: "du" date "au" date OK, each after the previous one.
    constexpr int Largeur_Date = 94;
    constexpr int Hauteur_Date = 21;
    int x = etiquette(E_Du, Marge, Haut_Dates, Hauteur_Date);
    // The start picker keeps an x of at least 24, even after a very short caption.
    date_avant->setGeometry(std::max(x, 24), Haut_Dates, Largeur_Date, Hauteur_Date);
    // The "to" caption starts two gaps after the start picker's right edge.
    x = etiquette(E_Au, date_avant->geometry().right() + 1 + 2 * Ecart, Haut_Dates, Hauteur_Date);
    date_apres->setGeometry(x, Haut_Dates, Largeur_Date, Hauteur_Date);
    panel_changedate->move(date_apres->geometry().right() + 1 + Ecart, Haut_Dates);

    etiquette(E_Intervalle, Marge, Haut_Intervalles, 20);
    etiquette(E_Moyenne, Marge, Haut_Moyennes, 20);
    x = Gauche_Rangees();
    const std::array<TPanneau*, Moyennes.size()> moyennes = {panel_moy, panel_moy7, panel_moy30};
    // Each curve switch is at least its design width and at least 8 pixels wider than its text.
    // Example: a 70-pixel text on the 7-day switch gives 78. The switches follow one another 2
    // pixels apart.
    for (size_t k = 0; k < moyennes.size(); ++k) {
        TPanneau* p = moyennes[k];
        const int largeur = std::max(Moyennes[k].largeur, Largeur_Texte(p) + 8);
        p->setGeometry(x, Haut_Moyennes, largeur, 20);
        x += largeur + 2;
    }
    // The interval buttons are laid out again, with the pressed one showing its unit.
    Libelle_Intervalles(Intervalle_Presse());
}

Interrupteurs Colonne_Gauche::Inter() const {
    // Order: daily, 7-day, 30-day, Analytics.
    return {panel_moy->actif(), panel_moy7->actif(), panel_moy30->actif(), panel_anal->actif()};
}

int Colonne_Gauche::Intervalle_Presse() const {
    std::array<bool, Nb_Intervalles> presses{};
    for (size_t i = 0; i < pans.size(); ++i)
        presses[i] = pans[i]->actif();
    return Bouton_Presse(presses);
}

// setDate may emit dateChanged and so run Dates_Modifiees against the previous pair, which can
// unpress every button; the pressed states set just after decide the outcome. The pair is recorded
// last, once the start date holds its new value.
void Colonne_Gauche::Presse_Intervalle(int id, QDate aujourdhui) {
    date_avant->setDate(Debut_Periode(id, aujourdhui));
    for (int i = 0; i < Nb_Intervalles; ++i)
        pans[static_cast<size_t>(i)]->setActif(i == id);
    dates_du_bouton_ = {date_avant->date(), date_apres->date()};
    Libelle_Intervalles(id);
}

void Colonne_Gauche::Dates_Modifiees() {
    // Dates picked by hand are no longer the interval of the pressed button.
    if (Intervalle_Presse() < 0 ||
        std::pair(date_avant->date(), date_apres->date()) == dates_du_bouton_)
        return;
    for (TPanneau* p : pans)
        p->setActif(false);
    Libelle_Intervalles(-1);
}

// The caption, left and width of each button come from Boutons_Intervalles, starting at
// Gauche_Boutons, with the texts looked up by key in the current language.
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
    // Hovering a button names its interval in full in its hint; the row itself stays as it
    // is, so that no button moves under the pointer.
    if (e->type() == QEvent::Enter) {
        for (int i = 0; i < Nb_Intervalles; ++i)
            if (o == pans[static_cast<size_t>(i)]) {
                const auto b = Boutons_Intervalles(i, Gauche_Boutons, [this](const char* cle) {
                    return lib_.Texte_De(QString::fromLatin1(cle));
                });
                pans[static_cast<size_t>(i)]->setToolTip(
                    b[static_cast<size_t>(i)].legende.trimmed());
            }
    }
    // The event is passed on, never consumed.
    return QObject::eventFilter(o, e);
}

} // namespace vantrel
