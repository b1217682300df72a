#include "Page_Sites.h"

#include "C_MotClef.h"
#include "C_URL.h"
#include "Contexte.h"
#include "Editeur_MotsClefs.h"
#include "Exemple.h"
#include "Libelles.h"
#include "Protege.h"
#include "Recherche.h"
#include "TPanneau.h"
#include "Texte.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vantrel {

namespace {

const char* const langues_google[] = {"English",   "Français",   "Italiano", "Deutsh",  "Polski",
                                      "Nihongo",   "Nederlands", "Potuguês", "Español", "Svenska",
                                      "Català",    "Norsk",      "Suomi",    "Türkçe",  "Russkiy",
                                      "Zho-ngwén", "Esperanto",  "Canadien", "Belge",   "Suisse",
                                      "Algerien",  "Marocain",   "Mejicano"};

QString nom_onglet(int i) {
    // " Url 1" .. " Url 9" keep a leading space so that the captions line up.
    return (i < 9 ? QStringLiteral(" Url ") : QStringLiteral("Url ")) + QString::number(i + 1);
}

QLabel* lien(const QString& texte, QWidget* parent) {
    auto* l = new QLabel(texte, parent);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,200); text-decoration: underline"));
    return l;
}

TPanneau* commande(const QString& texte, QWidget* parent, QRect g) {
    auto* p = new TPanneau(texte, parent);
    p->setGeometry(g);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, QColor(230, 234, 242));
    p->setPalette(pal);
    return p;
}

} // namespace

Page_Sites::Page_Sites(Contexte& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet6"));
    Libelles& tx = *ctx_.Textes;
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    Config = new QTabWidget(this);
    Config->setObjectName(QStringLiteral("Config"));
    Config->setUsesScrollButtons(true);
    Config->setDocumentMode(false);
    for (int i = 0; i < Nb_Sites; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Site%1").arg(i + 1));
        Config->addTab(page, nom_onglet(i));
    }
    lay->addWidget(Config);

    PanelFondUrl = new QWidget(Config->widget(0));
    PanelFondUrl->setObjectName(QStringLiteral("PanelFondUrl"));
    PanelFondUrl->setGeometry(0, 0, 700, 540);
    QWidget* p = PanelFondUrl;

    auto* l_url = new QLabel(QStringLiteral("URL"), p);
    l_url->setGeometry(10, 12, 60, 20);
    URL_CONFIG = new QLineEdit(p);
    URL_CONFIG->setObjectName(QStringLiteral("URL_CONFIG"));
    URL_CONFIG->setGeometry(70, 10, 330, 24);
    URL_CONFIG->setPlaceholderText(QStringLiteral("www.exemple.fr"));
    Label20 = lien(QStringLiteral("Exemple"), p);
    Label20->setGeometry(410, 14, 80, 18);
    Label20->installEventFilter(this);

    auto* Label5 = new QLabel(p);
    Label5->setGeometry(10, 44, 250, 20);
    tx.Texte(Label5, QStringLiteral("langue pay"),
             QStringLiteral("Territoire (+langue) de la recherche"));
    ComboGoogleLangue = new QComboBox(p);
    ComboGoogleLangue->setObjectName(QStringLiteral("ComboGoogleLangue"));
    ComboGoogleLangue->setGeometry(270, 42, 130, 24);
    for (const char* n : langues_google)
        ComboGoogleLangue->addItem(QString::fromUtf8(n));

    auto* l_anal = new QLabel(QStringLiteral("Id Analytics"), p);
    l_anal->setGeometry(10, 76, 250, 20);
    Id_Anal = new QLineEdit(p);
    Id_Anal->setObjectName(QStringLiteral("Id_Anal"));
    Id_Anal->setGeometry(270, 74, 130, 24);
    Id_Anal->installEventFilter(this);
    Label27 = lien(QStringLiteral("Exemple"), p);
    Label27->setGeometry(410, 78, 80, 18);
    Label27->installEventFilter(this);

    auto* Label2 = new QLabel(p);
    Label2->setGeometry(12, 110, 250, 18);
    tx.Texte(Label2, QStringLiteral("Keywords"), QStringLiteral("Mots clés"));
    auto* LabelChercheMax = new QLabel(p);
    LabelChercheMax->setGeometry(287, 110, 270, 18);
    tx.Texte(LabelChercheMax, QStringLiteral("Search on"),
             QStringLiteral("Cherche dans les premiers"));
    auto* LabelDernierVal = new QLabel(p);
    LabelDernierVal->setGeometry(572, 110, 80, 18);
    LabelDernierVal->setAlignment(Qt::AlignRight);
    tx.Texte(LabelDernierVal, QStringLiteral("Last value"), QStringLiteral("Last value"));

    ScrollBox1 = new QScrollArea(p);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(10, 130, 680, 330);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Panel_mot_clef = new Editeur_MotsClefs(*ctx_.Mots, *ctx_.Historique);
    Panel_mot_clef->setBoite(ScrollBox1);
    ScrollBox1->setWidget(Panel_mot_clef);

    Panel2 = commande(QString(), p, {10, 470, 120, 30});
    Panel2->setObjectName(QStringLiteral("Panel2"));
    tx.Enregistre(
        QStringLiteral("Save"), QStringLiteral("Enregistre"),
        [this](const QString& t) { Panel2->setTexte(t); }, Panel2);
    Annuler_ = commande(QString(), p, {140, 470, 120, 30});
    Annuler_->setObjectName(QStringLiteral("Annuler"));
    tx.Enregistre(
        QStringLiteral("Cancel"), QStringLiteral("Annuler"),
        [this](const QString& t) { Annuler_->setTexte(t); }, Annuler_);
    Panel4 = commande(QString(), p, {270, 470, 140, 30});
    Panel4->setObjectName(QStringLiteral("Panel4"));
    tx.Enregistre(
        QStringLiteral("Auto adjust"), QStringLiteral("Ajustement auto"),
        [this](const QString& t) { Panel4->setTexte(t); }, Panel4);
    Panel_eff_url = commande(QString(), p, {420, 470, 220, 30});
    Panel_eff_url->setObjectName(QStringLiteral("Panel_eff_url"));
    tx.Enregistre(
        QStringLiteral("Panel_eff_url"), QStringLiteral("Efface les positions du jour"),
        [this](const QString& t) { Panel_eff_url->setTexte(t); }, Panel_eff_url);

    Marque = new QLabel(p);
    Marque->setObjectName(QStringLiteral("Marque"));
    Marque->setGeometry(10, 506, 640, 20);
    Marque->setStyleSheet(QStringLiteral("color: rgb(180,60,0)"));
    // Our own text: keep the French one when a language table lacks it.
    tx.Enregistre(
        QStringLiteral("unsaved changes"),
        QStringLiteral("\u25CF Modifications non enregistrées : elles seront perdues à la "
                       "fermeture"),
        [this](const QString& t) {
            Marque->setText(t.isEmpty() ? QStringLiteral("\u25CF Modifications non "
                                                         "enregistrées : elles seront "
                                                         "perdues à la fermeture")
                                        : t);
        },
        Marque);
    Marque->hide();

    pRich = new QTextBrowser(p);
    pRich->setObjectName(QStringLiteral("pRich"));
    pRich->setGeometry(70, 36, 560, 230);
    pRich->viewport()->installEventFilter(this);
    pRich->hide();

    Panel11 = new TPanneau(QString(), Config->widget(0));
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setGeometry(710, 10, 120, 40);
    QFont f = Panel11->font();
    f.setBold(true);
    Panel11->setFont(f);
    Panel11->setCouleurTexte(QColor(0, 0, 79));
    QPalette pal = Panel11->palette();
    pal.setColor(QPalette::Window, QColor(215, 225, 245));
    Panel11->setPalette(pal);
    Panel11->setTexte(QStringLiteral("Recherche"));

    connect(Config, &QTabWidget::currentChanged, this, [this] { Affiche_Site(); });
    connect(URL_CONFIG, &QLineEdit::textEdited, this, [this](const QString& t) {
        ctx_.Sites->Change_URL(Onglet(), Vers_Ansi(t));
        ctx_.Sites->Vers_Liste();
        Panel_mot_clef->Construit_Editeur(Vers_Ansi(t));
        marque(true);
    });
    connect(ComboGoogleLangue, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (chargement_ || i < 0)
            return;
        ctx_.Sites->Change_Langue(Onglet(), i);
        ctx_.Sites->Vers_Liste();
        marque(true);
    });
    connect(Id_Anal, &QLineEdit::textEdited, this, [this](const QString& t) {
        ctx_.Sites->Change_Id_Anal(Onglet(), Vers_Ansi(t));
        ctx_.Sites->Vers_Liste();
        couleur_id_anal();
        marque(true);
    });
    connect(Panel_mot_clef, &Editeur_MotsClefs::Modifie, this, [this] { marque(true); });
    connect(Panel2, &TPanneau::clique, this, [this] { Protege(this, [this] { Enregistre(); }); });
    connect(Annuler_, &TPanneau::clique, this, [this] { Protege(this, [this] { Annuler(); }); });
    connect(Panel4, &TPanneau::clique, this, [this] { Ajustement_Auto(); });
    connect(Panel_eff_url, &TPanneau::clique, this,
            [this] { Protege(this, [this] { Efface_Positions_Jour(); }); });
    connect(Panel11, &TPanneau::clique, this, &Page_Sites::Recherche_Demandee);
}

int Page_Sites::Onglet() const {
    return std::max(0, Config->currentIndex());
}

void Page_Sites::Choisit_Onglet(int i) {
    Config->setCurrentIndex(i);
}

int Page_Sites::langue_defaut() const {
    return Langue_Defaut(Langue_Distribution ? Langue_Distribution() : QStringLiteral("francais"));
}

void Page_Sites::Attache_Sites() {
    ctx_.Sites->Attache_Sites();
    chargement_ = true;
    URL_CONFIG->setText(Vers_Unicode(ctx_.Sites->Cellule(Onglet(), 0)));
    ComboGoogleLangue->setCurrentIndex(ctx_.Sites->Langue(Onglet(), 1));
    chargement_ = false;
}

void Page_Sites::Affiche_Site() {
    const int i = Onglet();
    QWidget* page = Config->widget(i);
    if (PanelFondUrl->parentWidget() != page) {
        PanelFondUrl->setParent(page);
        PanelFondUrl->move(0, 0);
        PanelFondUrl->show();
    }
    pRich->hide();
    chargement_ = true;
    const QByteArray motif = ctx_.Sites->Lit(i, 0);
    URL_CONFIG->setText(Vers_Unicode(motif));
    Panel_mot_clef->Construit_Editeur(motif);
    ComboGoogleLangue->setCurrentIndex(ctx_.Sites->Langue(i, langue_defaut()));
    Id_Anal->setText(Vers_Unicode(ctx_.Sites->Id_Anal(i)));
    couleur_id_anal();
    chargement_ = false;
}

void Page_Sites::couleur_id_anal() {
    const bool defaut = Id_Anal->text() == QLatin1String(Id_Anal_Defaut);
    Id_Anal->setStyleSheet(defaut ? QStringLiteral("color: rgb(153,153,153)")
                                  : QStringLiteral("color: rgb(0,0,79)"));
}

void Page_Sites::marque(bool m) {
    modifie_ = m;
    Marque->setVisible(m);
}

void Page_Sites::Enregistre() {
    const int langue = ComboGoogleLangue->currentIndex();
    if (ctx_.Mots->Sauve_Auto)
        ctx_.Mots->Sauve();
    if (ctx_.Sites->Sauve_Auto)
        ctx_.Sites->Sauve();
    Attache_Sites();
    chargement_ = true;
    ComboGoogleLangue->setCurrentIndex(langue);
    chargement_ = false;
    marque(false);
    emit Sites_Changes();
}

void Page_Sites::Annuler() {
    ctx_.Sites->Charge(ctx_.Dossier_Programme + QStringLiteral("URL.csv"));
    ctx_.Mots->Charge(ctx_.Dossier_Programme + QStringLiteral("MotClef.csv"));
    ctx_.Sites->Attache_Sites();
    Affiche_Site();
    marque(false);
    emit Sites_Changes();
}

void Page_Sites::Ajustement_Auto() {
    const QByteArray motif = Vers_Ansi(URL_CONFIG->text());
    const int max = Max_Global ? Max_Global() : 500;
    for (const C_MotClef::Ajustement& a : ctx_.Mots->Ajustement_Auto(motif, max, *ctx_.Historique))
        Panel_mot_clef->Place_Curseur(a.ligne, a.index);
}

void Page_Sites::Efface_Positions_Jour() {
    Panel_eff_url->setEnabled(false);
    const QByteArray site = Vers_Ansi(URL_CONFIG->text());
    struct Reactive {
        TPanneau* p;
        ~Reactive() {
            p->setEnabled(true);
            p->setBiseau(TPanneau::Biseau::Releve);
        }
    } reactive{Panel_eff_url};
    ctx_.Historique->Efface_Jour_Site(site);
    emit Historique_Change();
}

void Page_Sites::Exemple() {
    const QString langue = Langue ? Langue() : QStringLiteral("francais");
    Ecrit_Exemples_Lang(ctx_.Dossier_Programme, langue);
    pRich->clear();
    pRich->setHtml(Html_Exemple(Exemple_Francais(langue)));
    pRich->show();
    pRich->raise();
}

bool Page_Sites::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        if (o == Label20)
            Exemple();
        else if (o == Label27 && Montre_Aide)
            Montre_Aide();
        else if (o == pRich->viewport())
            pRich->hide();
    } else if (e->type() == QEvent::KeyPress && o == Id_Anal) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!k->text().isEmpty() && Id_Anal->text() == QLatin1String(Id_Anal_Defaut))
            Id_Anal->clear();
    }
    return QWidget::eventFilter(o, e);
}

} // namespace vantrel
