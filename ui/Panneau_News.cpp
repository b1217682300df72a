/*
 * Shows two RSS feeds as lists of clickable titles with their ages, in a panel that fills its
 * frame or, once expanded, a whole page with the two feeds side by side. Charge_Flux downloads
 * feed 0 and then feed 1 through Flux. Dispose turns each feed's items into slots of four widgets,
 * built on first use and placed from each column's top index haut_, so scrolling only moves
 * geometry. The Etat_News in etat_ decides which titles are new, when the sound plays, which feed
 * alternates in and when the countdown pie reloads. Four timers drive it: a start-up load that the
 * load itself stops, the countdown tick, a 13-second alternation and a 15-second refresh of the
 * ages.
 */
#include "ui/Panneau_News.h"

#include "app/C_Config_avance.h"
#include "i18n/Langues.h"
#include "platform/Hotes.h"
#include "platform/Pompe.h"
#include "store/Texte.h"
#include "ui/TApplication.h"
#include "vues/Contexte.h"
#include "vues/Couleurs.h"
#include "vues/Images.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"
#include "vues/TPie2.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSoundEffect>
#include <QTextLayout>
#include <QUrl>
#include <QWheelEvent>

namespace vantrel {

namespace {

// Colour values of the news list (0x00BBGGRR).
const QColor Bleu_Titre(0, 0, 79);    // 5177344
// Titles already read are greyed with this colour, and it is also the text colour of every age
// label.
const QColor Gris_Lu(119, 119, 119);  // 7829367
const QColor Fond_Age(245, 250, 254); // 16710389
const QColor Trait(214, 222, 234);
const QColor Pinceau_Pie(201, 209, 224); // 14733769
const QColor Stylo_Pie(210, 218, 230);   // 15129298

// The feed titles sit at this y; the header buttons are placed one pixel higher.
constexpr int Haut_Entete = 6;
// Inside an item: the title's box ends 93 pixels below the item's top, and the line under
// it comes before the next item's age (71 + 37).
constexpr int Bas_Titre = 53 + 40;
// The separator is drawn 100 pixels below the item's top, 7 pixels under the bottom of the title
// box at 93.
constexpr int Haut_Separateur = 100;
// titre_item keeps a title within this many lines and elides the last one.
constexpr int Lignes_Titre = 2;
// Feed headings start right of the countdown button, which spans x 6 to 28.
constexpr int Gauche_Titre_Flux = 36;

// The palette is written only when the colour differs, so repeated Dispose passes over unchanged
// items re-set nothing.
void couleur(QLabel* l, const QColor& c) {
    if (l->palette().color(QPalette::WindowText) == c)
        return;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// setText runs only on a change, so the 15-second refresh leaves unchanged ages alone.
void texte(QLabel* l, const QString& t) {
    if (l->text() != t)
        l->setText(t);
}

// The two pictures of the sound switch: a loudspeaker, with its waves or crossed out.
QPixmap image_son(bool on) {
    // Drawn on an 18 by 18 transparent pixmap: the speaker is a six-point polygon, followed by
    // either two arcs from -50 to +50 degrees (Qt counts in sixteenths of a degree) or a cross.
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Bleu_Titre);
    QPainterPath hp;
    hp.moveTo(2, 6.5);
    hp.lineTo(5, 6.5);
    hp.lineTo(9, 3);
    hp.lineTo(9, 15);
    hp.lineTo(5, 11.5);
    hp.lineTo(2, 11.5);
    hp.closeSubpath();
    g.drawPath(hp);
    g.setBrush(Qt::NoBrush);
    if (on) {
        g.setPen(QPen(Vert_Son, 1.4, Qt::SolidLine, Qt::RoundCap));
        g.drawArc(QRectF(6, 5.5, 6, 7), -50 * 16, 100 * 16);
        g.drawArc(QRectF(5, 3, 10, 12), -50 * 16, 100 * 16);
    } else {
        g.setPen(QPen(Rouge_Muet, 1.6, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(11.5, 6.5), QPointF(16, 11.5));
        g.drawLine(QPointF(16, 6.5), QPointF(11.5, 11.5));
    }
    return p;
}

// Placed at (2, 2) and transparent to the mouse, so the TPanneau under it still receives the
// clicks.
QLabel* image(QWidget* parent, const QPixmap& p) {
    auto* l = new QLabel(parent);
    l->setPixmap(p);
    l->setGeometry(2, 2, p.width(), p.height());
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A hover-style TPanneau, 22 pixels square and without a caption; callers give it a picture or
// child labels.
TPanneau* bouton(QWidget* parent, const char* nom) {
    auto* p = new TPanneau(QString(), parent, TPanneau::Genre::Survol);
    p->setObjectName(QString::fromLatin1(nom));
    p->resize(22, 22);
    return p;
}

// The plain-text format shows a feed title containing markup literally; the pointing cursor is
// there because eventFilter opens the feed's page on a click.
QLabel* titre_flux(QWidget* parent, const char* nom) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setTextFormat(Qt::PlainText);
    l->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Tahoma"), 11);
    f.setBold(true);
    l->setFont(f);
    couleur(l, Bleu_Titre);
    return l;
}

// The notification sound ships inside the program; a file the user replaced stays.
void ecrit_son(const QString& dossier) {
    // The wav lands in Dossier_Programme, where Dispose and SoundOffClick later point the player.
    const QString wav = dossier + QStringLiteral("raw.wav");
    // A symbolic link counts as present even when its target is missing, so it is not overwritten.
    if (QFileInfo(wav).exists() || QFileInfo(wav).isSymLink())
        return;
    QFile source(QStringLiteral(":/news/raw.wav"));
    QSaveFile f(wav);
    // QSaveFile commits only after a full copy; a failed open or a short write drops the temporary
    // file and leaves no partial raw.wav.
    if (source.open(QIODevice::ReadOnly) && f.open(QIODevice::WriteOnly) &&
        f.write(source.readAll()) == source.size())
        f.commit();
}

} // namespace

// Flux holds the two feed loaders, indices 0 and 1, both rooted in the program folder.
Panneau_News::Panneau_News(Contexte& ctx, QWidget* cadre, QWidget* page)
    : QWidget(cadre), Flux{C_Charge_RSS(0, ctx.Dossier_Programme),
                           C_Charge_RSS(1, ctx.Dossier_Programme)},
      ctx_(ctx), cadre_(cadre), page_(page) {
    setObjectName(QStringLiteral("Panel19"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fond_Panneau_News);
    setPalette(pal);
    setMouseTracking(true);
    ecrit_son(ctx_.Dossier_Programme);
    // Maintenant is the clock used for the ages and for the sound check.
    Maintenant = [] { return QDateTime::currentDateTime(); };
    // suit_cadre sets largeur_, which place_entete needs below.
    suit_cadre();
    // Filters on both the frame and the page let eventFilter follow resizes in the normal and the
    // expanded layout.
    cadre_->installEventFilter(this);
    page_->installEventFilter(this);

    cree_compte();
    cree_entete();
    lie_textes();
    place_entete();
    // Only the 15-second age refresh starts here; the load timer waits for Premier_Chargement.
    arme_minuteries();
    // A closing window does not wait for a feed.
    for (C_Charge_RSS& f : Flux)
        f.Http.Abandon = [this] { return arrete_; };
}

void Panneau_News::cree_compte() {
    Panel20 = bouton(this, "Panel20");
    Panel20->move(6, Haut_Entete - 1);
    Panel20->setToolTip(QStringLiteral("11:30"));
    // The clock face under the pie, so that the refresh button shows before the pie grows.
    QPixmap cadran(16, 16);
    cadran.fill(Qt::transparent);
    {
        QPainter g(&cadran);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(Bord_Cadran, 1));
        g.setBrush(Qt::white);
        g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    }
    image(Panel20, cadran)->move(3, 3);
    Pie_News = new TPie2(Panel20);
    Pie_News->setObjectName(QStringLiteral("Pie_News"));
    Pie_News->setGeometry(3, 3, 16, 16);
    Pie_News->setBrush(Pinceau_Pie);
    Pie_News->setPen(QPen(Stylo_Pie));
    Pie_News->setAngles(Etat_News::Angle_Depart, -269);
    Pie_News->setToolTip(QStringLiteral("11:30"));
    // The panel under it takes the clicks and shows the hint.
    Pie_News->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Panel20Click restarts the countdown and reloads both feeds.
    connect(Panel20, &TPanneau::clique, this, [this] { Panel20Click(); });
}

void Panneau_News::cree_entete() {
    Label_RSS = titre_flux(this, "Label_RSS");
    Label_RSS2 = titre_flux(this, "Label_RSS2");
    // The filter makes a heading clickable. Headings stay hidden until montre_flux or the
    // expansion shows them.
    for (QLabel* l : {Label_RSS, Label_RSS2}) {
        l->installEventFilter(this);
        l->hide();
    }

    SoundOn = bouton(this, "SoundOn");
    SoundOn->setImage(image_son(true));
    SoundOff = bouton(this, "SoundOff");
    SoundOff->setImage(image_son(false));
    // Only one of the two sound buttons shows at a time. Both sit at the same place, and each
    // click swaps them.
    SoundOff->hide();
    connect(SoundOn, &TPanneau::clique, this, [this] { SoundOnClick(); });
    connect(SoundOff, &TPanneau::clique, this, [this] { SoundOffClick(); });

    Panel33 = bouton(this, "Panel33");
    Img_expand = image(Panel33, Images::Expand());
    Img_expand->setObjectName(QStringLiteral("Img_expand"));
    Img_unexpand = image(Panel33, Images::Minimize());
    Img_unexpand->setObjectName(QStringLiteral("Img_unexpand"));
    // Panel33Click swaps the two pictures with the expansion.
    Img_unexpand->hide();
    connect(Panel33, &TPanneau::clique, this, [this] { Panel33Click(); });
}

void Panneau_News::lie_textes() {
    // Without a text table, no hints and no age re-translation are registered.
    if (!ctx_.Textes)
        return;
    ctx_.Textes->Bulle(SoundOn, QStringLiteral("news sound on"));
    ctx_.Textes->Bulle(SoundOff, QStringLiteral("news sound off"));
    // The ages are written in the interface language.
    ctx_.Textes->Enregistre(
        QStringLiteral("it was"), {},
        [this](const QString&) {
            // Before the first load, the slots hold nothing to rewrite.
            if (etat_.Premier())
                return;
            Dispose(0);
            Dispose(1);
        },
        this);
}

void Panneau_News::arme_minuteries() {
    // Fifty milliseconds after Premier_Chargement starts it, Charge_Flux runs and stops it. A tick
    // during a running load returns on en_charge_.
    Timerloadrss.setInterval(50);
    TimerRefreshRss.setInterval(Etat_News::Tic_Ms);
    // The feed alternation of the normal layout; it starts only when Charge_Fini asks for it.
    TimerRSS.setInterval(13000);
    // Every 15 seconds the ages are recomputed from Maintenant and rewritten.
    Timer_1_min_rss.setInterval(15000);
    connect(&Timerloadrss, &QTimer::timeout, this, [this] { Charge_Flux(); });
    connect(&TimerRefreshRss, &QTimer::timeout, this, [this] { Compte_A_Rebours(); });
    connect(&TimerRSS, &QTimer::timeout, this, [this] { Alterne(); });
    connect(&Timer_1_min_rss, &QTimer::timeout, this, [this] {
        Dispose(0);
        Dispose(1);
    });
    Timer_1_min_rss.start();
}

Panneau_News::~Panneau_News() = default;

void Panneau_News::suit_cadre() {
    // Expanded, the panel covers the whole page, and largeur_ keeps its normal width.
    if (etendu_) {
        setGeometry(page_->rect());
        return;
    }
    // In its frame the panel leaves a 1-pixel border on each side; largeur_ is the column width
    // that place uses.
    setGeometry(cadre_->rect().adjusted(1, 1, -1, -1));
    largeur_ = width();
}

void Panneau_News::place_entete() {
    // Each heading follows the countdown button in its column; 96 pixels of width are left for the
    // buttons.
    Label_RSS->setGeometry(Gauche_Titre_Flux + colonne_[0], Haut_Entete, largeur_ - 96, 22);
    Label_RSS2->setGeometry(Gauche_Titre_Flux + colonne_[1], Haut_Entete, largeur_ - 96, 22);
    // Panel33 sits at the right edge, with the sound button 26 pixels to its left; SoundOff takes
    // SoundOn's place.
    Panel33->move(width() - Panel33->width() - 2, Haut_Entete - 1);
    SoundOn->move(Panel33->x() - 26, Haut_Entete - 1);
    SoundOff->move(SoundOn->pos());
}

void Panneau_News::Lit_Configuration() {
    // Configuration is read first, then each feed's saved clicks, which the Lu calls in Dispose
    // consult.
    Configuration.Charge(ctx_.Dossier_Programme);
    for (C_Charge_RSS& f : Flux)
        f.Charge_Clics();
}

void Panneau_News::Ecrit_Configuration() {
    // Its language line decides the interface language of a first start: the desktop's when
    // it is one of the built-in languages, else French.
    QString langue = Langue_Du_Locale(QLocale::system());
    // Langue_Du_Locale gives an empty name for a desktop language that isn't built in.
    if (langue.isEmpty())
        langue = QStringLiteral("francais");
    C_Charge_Config::Ecrit_Defaut(ctx_.Dossier_Programme, langue.toLatin1());
}

void Panneau_News::Defauts_News() {
    Configuration.Applique_Defauts();
    // Without a Config, the sound starts on.
    const bool on = !ctx_.Config || ctx_.Config->SoundOn;
    SoundOn->setVisible(on);
    SoundOff->setVisible(!on);
}

void Panneau_News::Premier_Chargement() {
    // The window shows first; the load runs from the message loop.
    Timerloadrss.start();
}

bool Panneau_News::Son_Actif() const {
    // isHidden reads the button's own flag, so the answer holds even while the panel or its parent
    // is hidden.
    return !SoundOn->isHidden();
}

const Panneau_News::Slot* Panneau_News::Item(int f, int i) const {
    // Returns null outside feeds 0 and 1, outside Slots, or for a slot never built.
    if (f < 0 || f > 1 || i < 0 || i >= Slots || !slots_[f][i].titre)
        return nullptr;
    return &slots_[f][i];
}

Panneau_News::Slot& Panneau_News::slot(int f, int i) {
    // A slot is built on first use and kept; its four widgets are children of the panel.
    Slot& s = slots_[f][i];
    if (s.titre)
        return s;
    s.separateur = new QFrame(this);
    s.separateur->setFrameShape(QFrame::NoFrame);
    s.separateur->setAutoFillBackground(true);
    QPalette ps = s.separateur->palette();
    ps.setColor(QPalette::Window, Trait);
    s.separateur->setPalette(ps);

    s.coche = new QLabel(this);
    s.coche->setPixmap(Images::Image_check());
    s.coche->setAttribute(Qt::WA_TranslucentBackground);

    s.age = new QLabel(this);
    s.age->setTextFormat(Qt::PlainText);
    s.age->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    s.age->setFont(QFont(QStringLiteral("Tahoma"), 10));
    s.age->setAutoFillBackground(true);
    QPalette pa = s.age->palette();
    pa.setColor(QPalette::Window, Fond_Age);
    pa.setColor(QPalette::WindowText, Gris_Lu);
    s.age->setPalette(pa);

    s.titre = new QLabel(this);
    s.titre->setTextFormat(Qt::PlainText);
    s.titre->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    s.titre->setWordWrap(true);
    s.titre->setFont(QFont(QStringLiteral("Tahoma"), 11));
    s.titre->setCursor(Qt::PointingHandCursor);
    s.titre->setProperty("feed", f);
    s.titre->setProperty("tag", i);
    couleur(s.titre, Bleu_Titre);
    s.titre->installEventFilter(this);

    controles_crees_ += 4;
    // A new slot shows only when its feed is shown and it is not scrolled above the top. Its check
    // waits for Dispose to know whether the item is read.
    const bool vu = montre_[f] && i >= haut_[f];
    for (QWidget* w : {static_cast<QWidget*>(s.separateur), static_cast<QWidget*>(s.coche),
                       static_cast<QWidget*>(s.age), static_cast<QWidget*>(s.titre)})
        w->setVisible(vu);
    s.coche->hide();
    place(f, i);
    return s;
}

void Panneau_News::place(int f, int i) {
    Slot& s = slots_[f][i];
    if (!s.titre)
        return;
    const int x = colonne_[f];
    // Rows count from the column's top item. With haut_ at 2, item 3 lies one Pas_Item below the
    // panel's top, and item 1 gets a negative y and is hidden by montre_item.
    const int y = (i - haut_[f]) * Pas_Item;
    // Side by side, a column ends where the next one begins: the age's band would cover the
    // start of the other feed's titles.
    const int w = etendu_ ? std::min(largeur_, Decalage_Etendu) : largeur_;
    s.separateur->setGeometry(x + 22, y + Haut_Separateur, w - 40, 1);
    s.coche->setGeometry(x + 12, y + 40, Images::Image_check().width(),
                         Images::Image_check().height());
    s.age->setGeometry(x + 30, y + 37, w - 30, 40);
    s.titre->setGeometry(x + 10, y + 53, w - 30, Bas_Titre - 53);
    // The title is wrapped again for the new width, from the title etat_ stored.
    titre_item(s, Vers_Unicode(etat_.Titre(f, i)));
}

void Panneau_News::titre_item(Slot& s, const QString& titre) {
    // Two lines at most inside the title's box: a longer title ends with "…" and shows whole
    // in its hint; a word wider than the box is broken where it reaches the edge.
    QTextLayout l(titre, s.titre->font());
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    l.setTextOption(o);
    const int largeur = s.titre->width();
    QStringList lignes;
    bool coupe = false;
    l.beginLayout();
    for (QTextLine ligne = l.createLine(); ligne.isValid(); ligne = l.createLine()) {
        ligne.setLineWidth(largeur);
        const QString morceau = titre.mid(ligne.textStart(), ligne.textLength());
        // On reaching the second line, the rest of the title is taken at once.
        if (lignes.size() == Lignes_Titre - 1) {
            // The last line takes the rest, shortened to the width.
            const QString reste = titre.mid(ligne.textStart()).trimmed();
            const QString court = s.titre->fontMetrics().elidedText(reste, Qt::ElideRight, largeur);
            coupe = court != reste;
            lignes << court;
            break;
        }
        // A line that neither ends at a space nor ends the title was broken inside a word, so the
        // layout's own lines must be shown. Example: a 60-character word sets coupe, while "Budget
        // vote" over "delayed again" does not, and the label wraps that title itself.
        coupe = coupe || (!morceau.endsWith(QLatin1Char(' ')) &&
                          ligne.textStart() + ligne.textLength() < titre.size());
        lignes << morceau.trimmed();
    }
    l.endLayout();
    // A title that wraps at its spaces within two lines stays as it is.
    const QString montre = coupe ? lignes.join(QLatin1Char('\n')) : titre;
    texte(s.titre, montre);
    // The title gets a hint only when the shown text differs from it.
    s.titre->setToolTip(montre == titre ? QString() : titre);
}

bool Panneau_News::item_visible(int f, int i) const {
    // An item is visible when its feed is shown, it exists in the current list and it is not above
    // the column's top.
    return montre_[f] && i < nombre_[f] && i >= haut_[f];
}

void Panneau_News::montre_item(int f, int i) {
    Slot& s = slots_[f][i];
    if (!s.titre)
        return;
    const bool vu = item_visible(f, i);
    s.titre->setVisible(vu);
    s.age->setVisible(vu);
    s.separateur->setVisible(vu);
    // The check shows only on a read item.
    s.coche->setVisible(vu && s.lu);
}

int Panneau_News::haut_maximum(int f) const {
    // The height in view: expanded over a page that the screen scrolls, the panel's bottom
    // can lie below the window's.
    int hauteur = height();
    if (isVisible()) {
        const QRect vu = visibleRegion().boundingRect();
        if (!vu.isEmpty())
            hauteur = std::min(hauteur, vu.bottom() + 1);
    }
    // The first item needs Bas_Titre pixels and each further one Pas_Item, and at least one always
    // counts. With 10 items and 4 fitting, the top can reach 6, which keeps item 9 last in view.
    const int entiers = std::max(1, (hauteur - Bas_Titre) / Pas_Item + 1);
    return std::max(0, nombre_[f] - entiers);
}

void Panneau_News::defile(int f, int haut) {
    // The top is limited to 0 up to haut_maximum, and an unchanged top repositions nothing.
    haut = std::clamp(haut, 0, haut_maximum(f));
    if (haut == haut_[f])
        return;
    haut_[f] = haut;
    for (int i = 0; i < Slots; ++i) {
        place(f, i);
        montre_item(f, i);
    }
}

void Panneau_News::wheelEvent(QWheelEvent* e) {
    // Side by side, the column under the pointer; else the feed shown.
    const int f = etendu_ ? (e->position().x() >= Decalage_Etendu ? 0 : 1) : (montre_[0] ? 0 : 1);
    // Deltas add up, so touchpad steps move a row only at 120, one wheel notch, and the remainder
    // waits. Example: 60 then 60 gives one step; a positive delta lowers haut_ and shows earlier
    // items.
    molette_ += e->angleDelta().y();
    const int pas = molette_ / 120;
    molette_ %= 120;
    if (pas != 0)
        defile(f, haut_[f] - pas);
    // The event is accepted so that it goes no further up.
    e->accept();
}

void Panneau_News::Dispose(int f) {
    if (f < 0 || f > 1)
        return;
    if (!son_prepare_) {
        // The player is given its file once, at the first layout; a missing audio device
        // or file only leaves it silent.
        son_prepare_ = true;
        son_ = new QSoundEffect(this);
        son_->setSource(QUrl::fromLocalFile(ctx_.Dossier_Programme + QStringLiteral("raw.wav")));
    }
    // The items are copied, and their count is what item_visible and haut_maximum use.
    const std::vector<Item_Rss> items = Flux[f].Items();
    nombre_[f] = static_cast<int>(items.size());
    const QDateTime maintenant = Maintenant();
    const auto lookup = [this](const QString& cle) {
        return ctx_.LookupText ? ctx_.LookupText(cle) : QString();
    };
    Calcul_Ages ages;
    for (int i = 0; i < nombre_[f]; ++i) {
        const Item_Rss& item = items[static_cast<size_t>(i)];
        Slot& s = slot(f, i);
        // Montre_Titre records the title and tells whether it is new for that slot.
        const bool nouveau = etat_.Montre_Titre(f, i, item.Titre);
        s.lien = item.Lien;
        titre_item(s, Vers_Unicode(item.Titre));
        // The read state comes from the feed's clicks, matched by title and link.
        s.lu = Flux[f].Lu(item.Titre, item.Lien);
        couleur(s.titre, s.lu ? Gris_Lu : Bleu_Titre);
        // The check shows only if the slot is on screen, judged from its age label.
        s.coche->setVisible(s.lu && !s.age->isHidden());
        // The sound plays only for a new title, with the switch on, and when Son_Nouvel_Item
        // agrees for the current time.
        if (nouveau && Son_Actif() && etat_.Son_Nouvel_Item(Maintenant()))
            joue();
        // All ages are measured from one instant; without LookupText, the lookup returns empty
        // text.
        texte(s.age, Texte_Age(ages.Age(item.Date, maintenant), lookup));
        // A slot emptied by an earlier download shows again with its feed.
        if (item_visible(f, i) && s.titre->isHidden())
            montre_item(f, i);
    }
    // A shorter list keeps its last item in view.
    if (haut_[f] > haut_maximum(f))
        defile(f, haut_maximum(f));
    // A shorter list leaves no item of the previous one on screen.
    for (int i = nombre_[f]; i < Slots; ++i) {
        Slot& s = slots_[f][i];
        if (!s.titre)
            continue;
        for (QWidget* w : {static_cast<QWidget*>(s.separateur), static_cast<QWidget*>(s.coche),
                           static_cast<QWidget*>(s.age), static_cast<QWidget*>(s.titre)})
            w->hide();
    }
}

void Panneau_News::joue() {
    // sons_ counts every play request, even when there is no player.
    ++sons_;
    if (son_)
        son_->play();
}

void Panneau_News::montre(int f, bool on) {
    // item_visible reads this flag, and each slot is then shown or hidden.
    montre_[f] = on;
    for (int i = 0; i < Slots; ++i)
        montre_item(f, i);
}

void Panneau_News::telecharge(int f, const QByteArray& adresse, const QByteArray& page,
                              const QByteArray& titre) {
    C_Charge_RSS& flux = Flux[f];
    // Page is what a click on the heading opens (see eventFilter), and Titre heads the column.
    flux.Page = page;
    flux.Titre = titre;
    // A feed without a title is headed by its site's name: a column never goes untitled.
    QString entete = Vers_Unicode(titre).trimmed();
    if (entete.isEmpty())
        entete = QUrl(Vers_Unicode(adresse).trimmed()).host();
    (f == 0 ? Label_RSS : Label_RSS2)->setText(entete);
    flux.Telecharge(adresse);
}

void Panneau_News::Charge_Flux() {
    // en_charge_ blocks a second load while one runs, whether it comes from the start-up timer,
    // the countdown or Panel20.
    if (en_charge_ || arrete_ || ctx_.Fermeture)
        return;
    en_charge_ = true;
    // Ping and the downloads can return after the panel is destroyed, so vivant is checked after
    // each of them.
    const QPointer<Panneau_News> vivant(this);
    // A failed test is only counted and shown in the status line; the feeds are still downloaded.
    if (!Ping.Ping(Adresse_Bing())) {
        if (!vivant)
            return;
        const int n = etat_.Test_Echoue();
        if (ctx_.Statut)
            ctx_.Statut(QStringLiteral("test RSS %1/100").arg(n));
    }
    if (!vivant)
        return;
    // The start-up timer stops here, and from then on the countdown does the reloading.
    Timerloadrss.stop();
    telecharge(0, Configuration.Flux, Configuration.Page, Configuration.Titre);
    if (!vivant)
        return;
    // If Arrete ran during the first download, feed 1 is not fetched and the lock is released.
    if (arrete_) {
        en_charge_ = false;
        return;
    }
    Dispose(0);
    const Source_Flux second = Second_Flux(Configuration.Langue);
    telecharge(1, second.Flux, second.Page, second.Titre);
    if (!vivant)
        return;
    Dispose(1);
    // From the expansion and stop state, Charge_Fini tells what follows. On the first load,
    // Panel33's hint becomes feed 0's heading. It also says whether the second feed shows and
    // whether alternation and the countdown start.
    const Etat_News::Fin_Chargement fin = etat_.Charge_Fini(etendu_, arrete_);
    if (fin.premier)
        Panel33->setToolTip(Label_RSS->text());
    if (fin.montre_second)
        montre_flux(1);
    if (fin.alternance)
        TimerRSS.start();
    if (fin.compte)
        TimerRefreshRss.start();
    en_charge_ = false;
    emit Flux_Charges();
}

void Panneau_News::Alterne() {
    // Etat_News::Alterne gives the index of the feed to show next.
    montre_flux(etat_.Alterne());
}

void Panneau_News::montre_flux(int f) {
    // The feed leaving the screen goes first.
    QLabel* titres[] = {Label_RSS, Label_RSS2};
    titres[1 - f]->hide();
    montre(1 - f, false);
    titres[f]->show();
    montre(f, true);
}

void Panneau_News::Panel33Click() {
    if (!etendu_) {
        // The parent and geometry are saved so that collapsing puts the panel back.
        parent_normal_ = parentWidget();
        place_normale_ = geometry();
        etendu_ = true;
        // setParent hides the widget, hence the show(); raise puts the panel above the page's own
        // controls.
        setParent(page_);
        setGeometry(page_->rect());
        show();
        raise();
        Img_unexpand->show();
        Img_expand->hide();
        // Side by side, feed 1 takes the left column from x 0 and feed 0 the right one from
        // Decalage_Etendu.
        colonne_ = {Decalage_Etendu, 0};
        // Alternation is stopped while both feeds show.
        TimerRSS.stop();
        montre(0, true);
        montre(1, true);
        Label_RSS->show();
        Label_RSS2->show();
    } else {
        etendu_ = false;
        // If the saved parent no longer exists, the frame takes the panel back.
        setParent(parent_normal_ ? parent_normal_.data() : cadre_);
        setGeometry(place_normale_);
        show();
        Img_expand->show();
        Img_unexpand->hide();
        colonne_ = {0, 0};
        // Back in the frame, feed 0 shows first and alternation resumes.
        TimerRSS.start();
        montre(0, true);
        Label_RSS->show();
        montre(1, false);
        Label_RSS2->hide();
    }
    replace_items();
    place_entete();
}

void Panneau_News::replace_items() {
    // Another height keeps each column's last item in view; another width wraps the titles
    // again.
    for (int f = 0; f < 2; ++f) {
        // Only a top past the new maximum is lowered. Unlike defile, every slot is placed again
        // even when the top is unchanged.
        haut_[f] = std::min(haut_[f], haut_maximum(f));
        for (int i = 0; i < Slots; ++i) {
            place(f, i);
            montre_item(f, i);
        }
    }
}

void Panneau_News::Panel20Click() {
    // The pie restarts its countdown from Angle_Depart before the manual reload.
    Pie_News->setStartAngle(Etat_News::Angle_Depart);
    Pompe::Traite();
    Charge_Flux();
}

void Panneau_News::SoundOffClick() {
    // The muted button was showing, so the click turns the sound on, stores it in Config and plays
    // it once.
    SoundOff->hide();
    SoundOn->show();
    if (ctx_.Config)
        ctx_.Config->SoundOn = true;
    // The player is made here if no Dispose has run yet.
    if (!son_) {
        son_ = new QSoundEffect(this);
        son_->setSource(QUrl::fromLocalFile(ctx_.Dossier_Programme + QStringLiteral("raw.wav")));
    }
    joue();
}

void Panneau_News::SoundOnClick() {
    // Muting also stops a sound that is playing.
    SoundOn->hide();
    SoundOff->show();
    if (ctx_.Config)
        ctx_.Config->SoundOn = false;
    if (son_)
        son_->stop();
}

void Panneau_News::Clic_Item(int f, int i) {
    // Ignores a feed out of range, an index past the current list and a slot never built.
    if (f < 0 || f > 1 || i < 0 || i >= nombre_[f] || !slots_[f][i].titre)
        return;
    Slot& s = slots_[f][i];
    // The feed keeps the click, so Lu reports it after a reload and Arrete saves it.
    Flux[f].Marque_Lu(etat_.Titre(f, i), s.lien);
    s.lu = true;
    couleur(s.titre, Gris_Lu);
    s.coche->setVisible(!s.titre->isHidden());
    // The address comes from the feed: only web addresses are handed on.
    if (Lien_Web(s.lien) && ctx_.OpenLink)
        ctx_.OpenLink(Vers_Unicode(s.lien).trimmed());
}

void Panneau_News::Compte_A_Rebours() {
    // On each tick, when Recharge finds the angle due, the pie goes to Angle_Recharge and the
    // feeds reload; then the angle moves one step.
    if (Etat_News::Recharge(Pie_News->StartAngle())) {
        Pie_News->setStartAngle(Etat_News::Angle_Recharge);
        Charge_Flux();
    }
    Pie_News->setStartAngle(Pie_News->StartAngle() - 1);
    const QString t = Etat_News::Indice_Compte(Pie_News->StartAngle());
    // An empty hint keeps the previous one.
    if (!t.isEmpty()) {
        Pie_News->setToolTip(t);
        Panel20->setToolTip(t);
    }
}

void Panneau_News::Arrete() {
    // arrete_ also makes each download's Abandon return true.
    arrete_ = true;
    Timerloadrss.stop();
    TimerRefreshRss.stop();
    TimerRSS.stop();
    Timer_1_min_rss.stop();
    if (son_)
        son_->stop();
    // Each feed's clicks are saved. An exception from one is shown, and the other feed is still
    // saved.
    for (const C_Charge_RSS& f : Flux) {
        try {
            f.Sauve_Clics();
        } catch (const std::exception&) {
            TApplication::Montre_Exception(window());
        }
    }
}

bool Panneau_News::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Resize && (o == cadre_ || o == page_)) {
        // True for the frame in the normal layout or the page when expanded: only a resize of the
        // widget the panel fills moves anything.
        if ((o == cadre_) != etendu_) {
            suit_cadre();
            replace_items();
            place_entete();
        }
        return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(e);
        auto* l = qobject_cast<QLabel*>(o);
        // A release outside the label, or of another button, is not a click.
        if (m->button() != Qt::LeftButton || !l || !l->rect().contains(m->position().toPoint()))
            return QWidget::eventFilter(o, e);
        if (l == Label_RSS || l == Label_RSS2) {
            const C_Charge_RSS& flux = Flux[l == Label_RSS ? 0 : 1];
            if (!flux.Page.isEmpty() && ctx_.OpenLink)
                ctx_.OpenLink(Vers_Unicode(flux.Page));
            return true;
        }
        // Item titles carry their feed and index as the properties set in slot.
        const QVariant f = l->property("feed");
        if (f.isValid()) {
            Clic_Item(f.toInt(), l->property("tag").toInt());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Panneau_News::mouseMoveEvent(QMouseEvent* e) {
    // When the pointer moves over the panel outside these buttons, any bevel they still show is
    // cleared.
    for (TPanneau* p : {Panel33, Panel20})
        if (p->biseau() != TPanneau::Biseau::Aucun)
            p->setBiseau(TPanneau::Biseau::Aucun);
    QWidget::mouseMoveEvent(e);
}

} // namespace vantrel
