/*
 * Builds the built-in browser tab: toolbar panels, an address box with history, a PageRank gauge,
 * a status line and a progress bar, all placed by hand in resizeEvent, plus a web view that is
 * created only on first request. Navigation goes through Navigue, and the page's signals drive the
 * status line, the progress bar, the title callback and chargement_fini, which records the address
 * in the history and shows the PageRank. The overlay injects an arrow after each link by script; a
 * left click on the view's render widget reads back the hovered arrow, and Clic_Fleche swaps that
 * arrow for a PageRank image. The window supplies lookups, images, language and callbacks through
 * std::function members, each checked before use.
 */
#include "ui/navigateur/Onglet_Site.h"

#include "navigateur/Moteur.h"
#include "navigateur/Session_Google.h"
#include "search/C_http.h"
#include "store/Texte.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"

#include <QComboBox>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace vantrel {
namespace {

// The site browser's page: links and forms aimed at a frame do not navigate (the address box
// and the PageRank are refreshed instead); pop-up windows open in the same view.
class Page_Site : public QWebEnginePage {
public:
    // Built on the shared profile from Moteur::Profil(); cible is run whenever a sub-frame link or
    // form navigation is refused.
    Page_Site(QObject* parent, std::function<void()> cible)
        : QWebEnginePage(Moteur::Profil(), parent), cible_(std::move(cible)) {
        // A request for a new window loads its address into this same page, so no second view or
        // page is ever created.
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& r) { load(r.requestedUrl()); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool principal) override {
        (void)url;
        // Only link clicks and form submissions outside the main frame are refused; every
        // main-frame navigation and every other sub-frame navigation type goes ahead.
        if (!principal &&
            (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted)) {
            // Let the current navigation finish first: the refresh reads the page's address.
            QTimer::singleShot(0, this, cible_);
            // Returning false cancels the frame's navigation, so the frame keeps its current
            // content.
            return false;
        }
        return true;
    }

private:
    std::function<void()> cible_;
};

// Opening markup of the help box: an empty span with id PageRankClick, which the arrows' handlers
// write into and Script_Fleche reads, then two nested DIVs left open for Bascule_Overlay to fill
// and close.
const char* const Boite_Aide =
    "<span id=\"PageRankClick\" val=\"\"></span>"
    "<DIV style=\"BORDER-RIGHT: #9999ff 1px solid; PADDING-LEFT: 0px; BACKGROUND: #fff; "
    "PADDING-BOTTOM: 0px;  MARGIN: -1px -1px 0px; BORDER-LEFT: #9999ff 1px solid;PADDING-TOP: "
    "0px;  BORDER-BOTTOM: #9999ff 1px solid\">"
    "<DIV style=\"BORDER-RIGHT: #9999ff 1px solid; BORDER-TOP: #9999ff 1px solid; PADDING-LEFT: "
    "4px; BACKGROUND: #ddddff;  PADDING-BOTTOM: 4px;MARGIN: 4px; FONT: 13px arial,sans-serif; "
    "BORDER-LEFT: #9999ff 1px solid; COLOR: #000; PADDING-TOP:4px;  BORDER-BOTTOM: #9999ff 1px "
    "solid; TEXT-ALIGN: left\">";

// Returns the help text for the two known language names; any other value, including the empty
// string used when Langue_News is unset, gives an empty text.
QString aide(const QString& langue) {
    if (langue == QLatin1String("francais"))
        return QString::fromUtf8(
            "&nbsp; &nbsp; &nbsp; - Pour revenir en mode navigation, appuyez de nouveau sur le "
            "bouton PageRank. <br/>&nbsp; &nbsp; &nbsp;  - Cliquez sur les flèches pour afficher "
            "les PageRanks.");
    if (langue == QLatin1String("english"))
        return QStringLiteral("&nbsp; &nbsp; &nbsp; - To return in navigation mode, press the "
                              "PageRank button. <br/>&nbsp; &nbsp; &nbsp;  - Click on the arrows "
                              "to post PageRanks.");
    return {};
}

// The arrows after every link (built as elements: a link's address stays data), then the help
// box at the top of the body. Returns the links' addresses, or null when the page already
// carries the overlay.
const char* const Script_Overlay = R"((function (v) {
  var fleche = v[0], boite = v[1], max = v[2];
  if (document.getElementById('PageRankClick') || !document.body) return null;
  var liens = Array.prototype.slice.call(document.links, 0, max), adresses = [];
  for (var i = 0; i < liens.length; i++) {
    var a = liens[i];
    adresses.push(String(a.href));
    try {
      var img = document.createElement('img');
      img.setAttribute('src', fleche);
      img.setAttribute('onMouseOver',
        " document.getElementById('PageRankClick').val ='" + i + "' ; Etat = '1';");
      img.setAttribute('id', String(i));
      img.setAttribute('Title', '+Cliquez pour voir le pagerank de : ' + a.href);
      img.setAttribute('Etat', '0');
      img.setAttribute('type', 'PageRank');
      a.parentNode.insertBefore(img, a.nextSibling);
    } catch (e) {}
  }
  document.body.insertAdjacentHTML('afterbegin', boite);
  return adresses;
}))";

// The arrow the pointer passed over last (set by the arrows' own handlers, in the page's world).
const char* const Script_Fleche = R"((function () {
  var e = document.getElementById('PageRankClick');
  if (!e) return -1;
  var n = parseInt(e.val !== undefined ? e.val : e.getAttribute('val'), 10);
  return isNaN(n) ? -1 : n;
})())";

// Takes [index, image address]. It finds the arrow by its numeric id and checks its type
// attribute, so a page element that happens to share that id is left alone, then replaces the
// arrow with the picture and returns whether it did so.
const char* const Script_Remplace = R"((function (v) {
  var img = document.getElementById(String(v[0]));
  if (!img || img.getAttribute('type') !== 'PageRank') return false;
  var pr = document.createElement('img');
  pr.setAttribute('src', v[1]);
  img.parentNode.replaceChild(pr, img);
  return true;
}))";

// Appends the arguments as a compact JSON array inside parentheses, so strings with quotes or
// markup reach the script as escaped literals; for example, appel(Script_Remplace, [3, "x.png"])
// gives the function text followed by ([3,"x.png"]).
QString appel(const char* fonction, const QJsonArray& valeurs) {
    return QString::fromUtf8(fonction) + QLatin1Char('(') +
           QString::fromUtf8(QJsonDocument(valeurs).toJson(QJsonDocument::Compact)) +
           QLatin1Char(')');
}

// Hover-style panel named for lookup, owned by parent.
TPanneau* panneau(QWidget* parent, const char* nom, const QString& texte) {
    auto* p = new TPanneau(texte, parent, TPanneau::Genre::Survol);
    p->setObjectName(QString::fromLatin1(nom));
    return p;
}

} // namespace

// Creates the widgets only; their geometry is set in resizeEvent, and no view or engine is created
// here.
Onglet_Site::Onglet_Site(Libelles& textes, QWidget* parent) : QWidget(parent), textes_(textes) {
    setObjectName(QStringLiteral("Onglet_Site"));
    // Needed so mouseMoveEvent runs without a button held, which is what resets the panels'
    // bevels.
    setMouseTracking(true);
    PanelB = panneau(this, "PanelB", QString::fromUtf8("◀"));
    PanelA = panneau(this, "PanelA", QString::fromUtf8("▶"));
    PanelC = panneau(this, "PanelC", QString::fromUtf8("■"));
    PanelD = panneau(this, "PanelD", QString::fromUtf8("↻"));
    PanelE = panneau(this, "PanelE", QStringLiteral("OK"));
    ComboURL = new QComboBox(this);
    ComboURL->setObjectName(QStringLiteral("ComboURL"));
    ComboURL->setEditable(true);
    // Pressing Enter does not add typed text to the list; history grows only through
    // Ajoute_Adresse.
    ComboURL->setInsertPolicy(QComboBox::NoInsert);
    ComboURL->setMaxVisibleItems(20);
    Rech_PageR = panneau(this, "Rech_PageR", QString());
    textes_.Bulle(Rech_PageR, QStringLiteral("see PageRanks"));
    Label14 = new QLabel(QStringLiteral("PageRank"), this);
    Label14->setObjectName(QStringLiteral("Label14"));
    gauge_PR = new QProgressBar(this);
    gauge_PR->setObjectName(QStringLiteral("gauge_PR"));
    // The 0 to 10 range matches the clamp in Montre_PageRank.
    gauge_PR->setRange(0, 10);
    gauge_PR->setValue(0);
    gauge_PR->setTextVisible(false);
    gauge_PR->setStyleSheet(
        QStringLiteral("QProgressBar { background: white; border: 1px solid gray; } "
                       "QProgressBar::chunk { background: rgb(0,170,0); }"));
    Label_PR = new QLabel(this);
    Label_PR->setObjectName(QStringLiteral("Label_PR"));
    // Clicks on the PageRank caption and its value toggle the overlay through eventFilter.
    for (QLabel* l : {Label14, Label_PR})
        l->installEventFilter(this);
    Panel21 = new QWidget(this);
    Panel21->setObjectName(QStringLiteral("Panel21"));
    StatusBrows = new QLabel(this);
    StatusBrows->setObjectName(QStringLiteral("StatusBrows"));
    StatusBrows->setTextFormat(Qt::PlainText);
    StatusBrows->setFrameShape(QFrame::StyledPanel);
    Navigateur = panneau(this, "Navigateur", QStringLiteral("Ouvre dans mon navigateur"));
    textes_.Texte(Navigateur, QStringLiteral("open in my browser"),
                  QStringLiteral("Ouvre dans mon navigateur"));
    PanelPRogrsBros = new QWidget(this);
    PanelPRogrsBros->setObjectName(QStringLiteral("PanelPRogrsBros"));
    ProgressPage = new QProgressBar(PanelPRogrsBros);
    ProgressPage->setObjectName(QStringLiteral("ProgressPage"));
    ProgressPage->setRange(0, 100);
    ProgressPage->setTextVisible(false);
    ProgressPage->hide();

    // Half a second after back, forward, stop or reload, the address box is set to the view's
    // address once, after the action has had time to change it.
    Timer1.setInterval(500);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        if (vue_)
            ComboURL->setEditText(adresse_courante());
    });
    // With no view the action is skipped but the timer still starts; its timeout then finds no
    // view and does nothing.
    const auto action = [this](QWebEnginePage::WebAction a) {
        if (vue_)
            vue_->page()->triggerAction(a);
        Timer1.start();
    };
    connect(PanelB, &TPanneau::clique, this, [action] { action(QWebEnginePage::Back); });
    connect(PanelA, &TPanneau::clique, this, [action] { action(QWebEnginePage::Forward); });
    connect(PanelC, &TPanneau::clique, this, [action] { action(QWebEnginePage::Stop); });
    connect(PanelD, &TPanneau::clique, this, [action] { action(QWebEnginePage::Reload); });
    // Go, Enter in the box and choosing a history entry all navigate to the chosen text.
    connect(PanelE, &TPanneau::clique, this, [this] { Navigue(ComboURL->currentText()); });
    connect(ComboURL->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { Navigue(ComboURL->currentText()); });
    connect(ComboURL, &QComboBox::activated, this,
            [this](int i) { Navigue(ComboURL->itemText(i)); });
    connect(Navigateur, &TPanneau::clique, this, [this] {
        if (vue_ && Ouvre_Externe)
            Ouvre_Externe(adresse_courante());
    });
    connect(Rech_PageR, &TPanneau::clique, this, [this] { Bascule_Overlay(); });
    // The tab starts showing "X" with an empty gauge.
    Montre_PageRank(-1);
}

Onglet_Site::~Onglet_Site() = default;

// Empty while no view exists.
QString Onglet_Site::adresse_courante() const {
    return vue_ ? vue_->url().toString() : QString();
}

// Any caller may start the engine here, because the view is made on the first call.
QWebEngineView* Onglet_Site::CppWebBrowser1Vieuw() {
    if (!vue_)
        cree_vue();
    return vue_;
}

void Onglet_Site::cree_vue() {
    vue_ = new QWebEngineView(Panel21);
    vue_->setObjectName(QStringLiteral("CppWebBrowser1Vieuw"));
    // The page is a child of the view and is destroyed with it; a refused frame navigation
    // refreshes the address and the PageRank.
    auto* page = new Page_Site(vue_, [this] { rafraichit_adresse_et_pagerank(); });
    Moteur::Agent(page, User_Agent_Produit());
    vue_->setPage(page);
    // Fills Panel21 now; later size changes come through resizeEvent.
    vue_->setGeometry(Panel21->rect());
    vue_->show();
    connect(page, &QWebEnginePage::linkHovered, this,
            [this](const QString& t) { StatusBrows->setText(QLatin1Char(' ') + t); });
    // Each progress step shows the bar, which chargement_fini hides again; values above 100 are
    // capped.
    connect(page, &QWebEnginePage::loadProgress, this, [this](int p) {
        ProgressPage->setVisible(true);
        ProgressPage->setValue(std::min(100, p));
    });
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& t) {
        // Empty titles and "about:blank" never reach the window caption.
        if (!t.isEmpty() && t != QLatin1String("about:blank") && Titre)
            Titre(t);
    });
    // Each new load clears PageRank_Montre so that chargement_fini looks up the new page's rank.
    // resizeEvent(nullptr) reruns the layout without passing a null event to QWidget.
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        PageRank_Montre = false;
        resizeEvent(nullptr);
    });
    connect(page, &QWebEnginePage::loadFinished, this, &Onglet_Site::chargement_fini);
    // The overlay's clicks reach the widget that renders the page.
    vue_->installEventFilter(this);
    // The render widget may already exist here; later ones are caught through ChildAdded in
    // eventFilter.
    if (QWidget* rendu = vue_->focusProxy())
        rendu->installEventFilter(this);
    // The first page is blank, and chargement_fini keeps it out of the history.
    vue_->load(QUrl(QStringLiteral("about:blank")));
}

// Blank input is ignored. fromUserInput turns "example.org" into an http address; only http and
// https addresses pass through Moteur::Adresse, and other schemes load as parsed.
void Onglet_Site::Navigue(const QString& adresse) {
    const QString a = adresse.trimmed();
    if (a.isEmpty())
        return;
    QUrl u = QUrl::fromUserInput(a);
    if (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"))
        u = Moteur::Adresse(u.toEncoded());
    CppWebBrowser1Vieuw()->load(u);
}

// Tag 1 is what chargement_fini hands to the session hook. The box shows texte_boite when it is
// given, otherwise the address itself.
void Onglet_Site::Ouvre_Lien(const QString& adresse, const QString& texte_boite) {
    Tag = 1;
    if (Maximise)
        Maximise();
    if (Montre_Onglet)
        Montre_Onglet();
    ComboURL->setEditText(texte_boite.isEmpty() ? adresse : texte_boite);
    Navigue(adresse);
}

// Acts only while the box is empty or shows "about:blank", so a page the user already has is never
// replaced; an empty address is then ignored.
void Onglet_Site::Page_De_Depart(const QString& adresse, bool maximise) {
    const QString t = ComboURL->currentText();
    if (!t.isEmpty() && t != QLatin1String("about:blank"))
        return;
    if (adresse.isEmpty())
        return;
    if (maximise && Maximise)
        Maximise();
    ComboURL->setEditText(adresse);
    Navigue(adresse);
}

// The match is exact and case-sensitive, so "Example.org" and "example.org" become two entries. An
// address already present is selected where it stands, not moved to the end.
void Onglet_Site::Ajoute_Adresse(const QString& adresse) {
    if (adresse.isEmpty())
        return;
    int i = ComboURL->findText(adresse, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) {
        ComboURL->addItem(adresse);
        i = ComboURL->count() - 1;
    }
    ComboURL->setCurrentIndex(i);
}

// -1 shows "X" with an empty gauge on the button colour. Any other value shows its number on a
// white gauge clamped to 0..10: 12 shows "12" with a full gauge, and -3 shows "-3" with an empty
// one.
void Onglet_Site::Montre_PageRank(int pr) {
    if (pr == -1) {
        Label_PR->setText(QStringLiteral("X"));
        gauge_PR->setValue(0);
        gauge_PR->setStyleSheet(
            QStringLiteral("QProgressBar { background: palette(button); border: 1px solid gray; } "
                           "QProgressBar::chunk { background: rgb(0,170,0); }"));
        return;
    }
    Label_PR->setText(QString::asprintf("%i", pr));
    gauge_PR->setStyleSheet(
        QStringLiteral("QProgressBar { background: white; border: 1px solid gray; } "
                       "QProgressBar::chunk { background: rgb(0,170,0); }"));
    gauge_PR->setValue(std::clamp(pr, 0, 10));
}

// Runs after a refused frame navigation. The same address as last time does nothing.
// PageRank_Montre is set even when the lookup below is skipped, so chargement_fini does not look
// up that page.
void Onglet_Site::rafraichit_adresse_et_pagerank() {
    const QString a = adresse_courante();
    if (a == dernier_avant_)
        return;
    dernier_avant_ = a;
    Ajoute_Adresse(a);
    PageRank_Montre = true;
    const QByteArray o = a.toUtf8();
    // The blank page and addresses containing either listed fragment get no lookup, and the gauge
    // keeps its previous value.
    if (a == QLatin1String("about:blank") || o.contains("googleadservices") ||
        o.contains("pagead2.googlesyndication"))
        return;
    if (PageRank)
        Montre_PageRank(PageRank(o));
}

// The success flag is ignored, and the progress bar is hidden either way.
void Onglet_Site::chargement_fini(bool) {
    ProgressPage->hide();
    if (!vue_)
        return;
    // When the session hook claims the page for the current Tag, the tab is shown and nothing else
    // happens: no history entry and no PageRank.
    if (Session && Session->Crochet_Navigateur(vue_->page(), Tag)) {
        if (Montre_Onglet)
            Montre_Onglet();
        return;
    }
    const QString a = adresse_courante();
    // Only a change of address since the last finished load touches the history; the blank page is
    // remembered but never added.
    if (a != dernier_complet_) {
        dernier_complet_ = a;
        if (a != QLatin1String("about:blank"))
            Ajoute_Adresse(a);
    }
    // The rank is looked up at most once per load, because the refused-navigation path may already
    // have set the flag.
    if (!PageRank_Montre && a != QLatin1String("about:blank")) {
        PageRank_Montre = true;
        if (PageRank)
            Montre_PageRank(PageRank(a.toUtf8()));
    }
}

// Switching off only resets the button; any arrows already injected stay in the page.
void Onglet_Site::Bascule_Overlay() {
    if (overlay_) {
        overlay_ = false;
        Rech_PageR->setActif(false);
        Rech_PageR->setBiseau(TPanneau::Biseau::Releve);
        return;
    }
    overlay_ = true;
    Rech_PageR->setActif(true);
    Rech_PageR->setBiseau(TPanneau::Biseau::Creux);
    if (!vue_)
        return;
    const QString a = adresse_courante();
    // The same address as the last injection is not injected again; the script also refuses when
    // the marker span is already there.
    if (a == adresse_overlay_)
        return;
    adresse_overlay_ = a;
    // Cleared before injection so that clicks during the wait find no link.
    Liens_Overlay.clear();
    Etats_Overlay.clear();
    // The help box is the opening markup, the help text, the two closing DIVs and an open
    // relatively positioned div.
    const QString boite = QString::fromLatin1(Boite_Aide) +
                          aide(Langue_News ? Langue_News() : QString()) +
                          QStringLiteral("</DIV></DIV><div style=\"position:relative\">");
    // Without Image_Fleche, the arrows point to about:blank.
    const QString fleche =
        Image_Fleche ? QString::fromUtf8(Image_Fleche()) : QStringLiteral("about:blank");
    // Guards the asynchronous result against the tab being destroyed before it arrives.
    QPointer<Onglet_Site> moi(this);
    // The script runs in the application world, apart from the page's scripts. The arrows'
    // onMouseOver attributes still run in the page's own world and write to the span, which is why
    // Script_Fleche reads it in MainWorld.
    vue_->page()->runJavaScript(appel(Script_Overlay, QJsonArray{fleche, boite, Max_Liens}),
                                QWebEngineScript::ApplicationWorld, [moi](const QVariant& v) {
                                    // Null means the overlay was already present or the page had
                                    // no body; the lists then stay empty.
                                    if (!moi || v.isNull())
                                        return;
                                    const QVariantList l = v.toList();
                                    moi->Liens_Overlay.clear();
                                    for (const QVariant& x : l)
                                        moi->Liens_Overlay.push_back(x.toString().toUtf8());
                                    // Every link starts in state 0; state 2 marks an arrow already
                                    // replaced.
                                    moi->Etats_Overlay.assign(moi->Liens_Overlay.size(), 0);
                                    // Reports how many links received arrows, at most Max_Liens.
                                    emit moi->Overlay_Applique(static_cast<int>(l.size()));
                                });
}

// Reads the index of the arrow hovered last, or -1, and treats it as the one clicked. Only
// eventFilter calls this, and only after checking vue_.
void Onglet_Site::lit_clic_fleche() {
    QPointer<Onglet_Site> moi(this);
    vue_->page()->runJavaScript(QString::fromLatin1(Script_Fleche), QWebEngineScript::MainWorld,
                                [moi](const QVariant& v) {
                                    if (moi)
                                        moi->Clic_Fleche(v.toInt());
                                });
}

// Ignores -1, out-of-range indexes and arrows already replaced. The state is set to 2 before the
// script runs, so a second click never repeats the lookup.
void Onglet_Site::Clic_Fleche(int i) {
    if (!vue_ || i < 0 || i >= static_cast<int>(Liens_Overlay.size()) || Etats_Overlay[i] == 2)
        return;
    Etats_Overlay[i] = 2;
    // Without a PageRank callback the value is -1.
    const int pr = PageRank ? PageRank(Liens_Overlay[i]) : -1;
    const QString image = Image_PageRank ? QString::fromUtf8(Image_PageRank(pr)) : QString();
    QPointer<Onglet_Site> moi(this);
    vue_->page()->runJavaScript(appel(Script_Remplace, QJsonArray{i, image}),
                                QWebEngineScript::ApplicationWorld, [moi, i](const QVariant&) {
                                    if (moi)
                                        emit moi->Fleche_Remplacee(i);
                                });
}

bool Onglet_Site::eventFilter(QObject* o, QEvent* e) {
    // A release on the caption or its value toggles the overlay and is consumed.
    if ((o == Label14 || o == Label_PR) && e->type() == QEvent::MouseButtonRelease) {
        Bascule_Overlay();
        return true;
    }
    if (vue_ && o == vue_ && e->type() == QEvent::ChildAdded) {
        // The widget that renders the page comes later, and again with a new render process.
        if (auto* rendu = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child()))
            rendu->installEventFilter(this);
    }
    // A left release on a direct child of the view, such as its render widget, reads the hovered
    // arrow while the overlay is on. The event is not consumed, so the page still receives the
    // click.
    if (overlay_ && vue_ && o != vue_ && o->parent() == vue_ &&
        e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        lit_clic_fleche();
    return QWidget::eventFilter(o, e);
}

// Any move over the tab itself turns panels left with the Espace bevel back to Aucun.
void Onglet_Site::mouseMoveEvent(QMouseEvent* e) {
    for (TPanneau* p : {PanelA, PanelB, PanelC, PanelD, PanelE})
        if (p->biseau() == TPanneau::Biseau::Espace)
            p->setBiseau(TPanneau::Biseau::Aucun);
    QWidget::mouseMoveEvent(e);
}

// For W = 800, the four panels sit at x 4, 34, 64 and 94, so x ends at 124. The box is at 128 with
// width max(100, 800 - 318) = 482, ending at 609. OK is at 613 and Rech_PageR at 651.
void Onglet_Site::resizeEvent(QResizeEvent* e) {
    if (e)
        QWidget::resizeEvent(e);
    const int W = width(), H = height();
    int x = 4;
    for (TPanneau* p : {PanelB, PanelA, PanelC, PanelD}) {
        p->setGeometry(x, 4, 28, 26);
        x += 30;
    }
    ComboURL->setGeometry(x + 4, 5, std::max(100, W - x - 4 - 190), 24);
    PanelE->setGeometry(ComboURL->geometry().right() + 4, 4, 34, 26);
    Rech_PageR->setGeometry(PanelE->geometry().right() + 4, 4, 140, 26);
    // The caption, gauge and value sit over Rech_PageR at offsets 6, 66 and 120, and are raised so
    // they are drawn above it.
    Label14->setGeometry(Rech_PageR->x() + 6, 9, 60, 16);
    gauge_PR->setGeometry(Rech_PageR->x() + 66, 11, 50, 12);
    Label_PR->setGeometry(Rech_PageR->x() + 120, 9, 18, 16);
    for (QLabel* l : {Label14, Label_PR})
        l->raise();
    gauge_PR->raise();
    // The browser area runs from y = 36 to 22 pixels above the bottom, and is never less than 50
    // pixels high.
    Panel21->setGeometry(2, 36, W - 4, std::max(50, H - 36 - 22));
    if (vue_)
        vue_->setGeometry(Panel21->rect());
    // The button as wide as its text in the interface's language, on one line.
    const int l_nav =
        std::max(150, Navigateur->fontMetrics().horizontalAdvance(Navigateur->texte()) + 16);
    // The bottom row is laid out from the right. For W = 800 and l_nav = 150, progress is at 646
    // (150 wide), Navigateur at 494 and the status line at 2 with width 490.
    StatusBrows->setGeometry(2, H - 20, std::max(50, W - 160 - l_nav), 18);
    Navigateur->setGeometry(W - 156 - l_nav, H - 20, l_nav, 18);
    PanelPRogrsBros->setGeometry(W - 154, H - 20, 150, 18);
    ProgressPage->setGeometry(PanelPRogrsBros->rect());
}

// Blanks the page but keeps the view.
void Onglet_Site::Vide() {
    if (vue_)
        vue_->load(QUrl(QStringLiteral("about:blank")));
}

// Deletes the view together with its page; vue_ becomes null, so a later CppWebBrowser1Vieuw
// builds a new one.
void Onglet_Site::Libere() {
    delete vue_;
}

} // namespace vantrel
