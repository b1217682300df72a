// A user's walk through the whole window in English and in Spanish: every text a visible
// control shows must have left French behind.
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Garde_Messages.h"
#include "Impression.h"
#include "Monde.h"
#include "Standin.h"
#include "i18n/C_Langue.h"
#include "i18n/Tables_Integrees.h"
#include "store/Texte.h"
#include "ui/Langue_Fenetre.h"
#include "ui/Messages.h"
#include "ui/Page_Avancee.h"
#include "ui/Page_Sites.h"
#include "ui/TForm1.h"
#include "ui/TForm3.h"
#include "vues/TPanneau.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace vantrel;

namespace {

struct Vu {
    QString ou;    // object name (or class) of the control, and what of it
    QString texte; // as shown, trimmed
};

QString nom(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QString simple(const QString& t) {
    if (!Qt::mightBeRichText(t))
        return t.trimmed();
    QTextDocument d;
    d.setHtml(t);
    return d.toPlainText().trimmed();
}

// Every text of the visible controls of a window: captions, titles, tabs, hints, grey hints,
// the month list and the month the date pickers' calendars name.
void visibles(QWidget* fenetre, std::vector<Vu>& out) {
    QList<QWidget*> tous = fenetre->findChildren<QWidget*>();
    tous.prepend(fenetre);
    const auto ajoute = [&out](const QWidget* w, const char* quoi, const QString& t) {
        const QString s = simple(t);
        if (!s.isEmpty())
            out.push_back({nom(w) + QLatin1Char(' ') + QLatin1String(quoi), s});
    };
    for (QWidget* w : tous) {
        if (!w->isVisible())
            continue;
        if (w->isWindow())
            ajoute(w, "caption", w->windowTitle());
        ajoute(w, "hint", w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w))
            ajoute(w, "text", l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            ajoute(w, "text", QString(b->text()).remove(QLatin1Char('&')));
        else if (auto* p = qobject_cast<TPanneau*>(w))
            ajoute(w, "text", p->texte());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            ajoute(w, "title", g->title());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            ajoute(w, "placeholder", e->placeholderText());
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
            ajoute(w, "placeholder", e->placeholderText());
            if (e->isReadOnly())
                ajoute(w, "text", e->toPlainText());
        } else if (auto* e = qobject_cast<QTextEdit*>(w); e && e->isReadOnly())
            ajoute(w, "text", e->toPlainText());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                ajoute(w, "tab", t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->objectName() == "ComboBoxMois")
            for (int i = 0; i < c->count(); ++i)
                ajoute(w, "item", c->itemText(i));
        if (auto* d = qobject_cast<QDateEdit*>(w); d && d->calendarPopup())
            if (auto* m = d->calendarWidget()->findChild<QToolButton*>("qt_calendar_monthbutton"))
                ajoute(w, "calendar month", m->text());
    }
}

// Words that are the same in every language: the program's and services' names, symbols.
const std::set<QString> Neutres = {"Vantrel", "Analytics", "StatusBar", "PageRanks", "PR", "OK",
                                   "URL",     "Url",       "Stop",      "PageRank",  "X"};

class Langue_Parcours : public ::testing::Test {
protected:
    // Restored however a test ends, so that a failure cannot leak into later tests.
    Garde_Horloge horloge{QDate(2026, 11, 14)};
    Garde_Messages messages{[](const Message_Boite&) { return QMessageBox::Ok; }};
    Garde_Hotes hotes{std::vector<Remplacement_Hote>{}};
    QTemporaryDir tmp;
    QString dossier = tmp.path() + '/';
    test::Standin standin;
    test::Monde monde = test::Monde::Demo();
    std::unique_ptr<TForm1> f;

    void SetUp() override {
        monde.Prepare_Dossier(dossier, standin, 60);
        f = std::make_unique<TForm1>(dossier, QStringList());
        f->resize(1015, 731);
        f->show();
        QApplication::processEvents();
        // An edited site address, so that the unsaved-changes warning shows.
        f->Statistiques->setCurrentIndex(1);
        f->Page_sous_config->setCurrentIndex(0);
        QTest::keyClicks(f->TabSheet6->URL_CONFIG, QStringLiteral("x"));
        QApplication::processEvents();
    }
    void TearDown() override {
        if (f)
            f->close();
        f.reset();
    }

    void choisit(const QString& langue) {
        QComboBox* c = f->TabSheet7->combo_langue;
        const int i = c->findData(langue);
        ASSERT_GE(i, 0) << langue.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
        QApplication::processEvents();
    }

    // What a user sees going through every page and sub-page, the global statistics view and
    // the help picture window.
    std::vector<Vu> parcours() {
        std::vector<Vu> out;
        const auto regarde = [&] {
            QApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    visibles(w, out);
        };
        for (int page = 0; page < f->Statistiques->count(); ++page) {
            f->Statistiques->setCurrentIndex(page);
            if (f->Statistiques->widget(page)->isAncestorOf(f->Page_sous_config))
                for (int sous = 0; sous < f->Page_sous_config->count(); ++sous) {
                    f->Page_sous_config->setCurrentIndex(sous);
                    regarde();
                }
            regarde();
        }
        f->Statistiques->setCurrentIndex(0);
        if (auto* plus = f->findChild<TPanneau*>(QStringLiteral("Panel10"))) {
            plus->clic();
            regarde();
            plus->clic();
        }
        if (QWidget* aide = f->Form3) {
            aide->show();
            regarde();
            aide->hide();
        }
        return out;
    }

    // Texts of the folder's data (sites, keywords) are the user's, in no language.
    bool donnee(const QString& t) const {
        for (const test::Monde::Site& s : monde.sites)
            if (t.contains(QString::fromLatin1(s.motif), Qt::CaseInsensitive))
                return true;
        for (const test::Monde::Mot& m : monde.mots)
            if (t.contains(m.mot, Qt::CaseInsensitive))
                return true;
        return false;
    }
};

std::set<QString> textes_table(Table_Integree t) {
    std::set<QString> out;
    for (const auto& [cle, texte] : Rangees_Table(t))
        out.insert(Vers_Unicode(Sauts_De_Ligne(texte)).trimmed());
    return out;
}

// A neutral word, alone or numbered (" Url 12").
bool neutre(const QString& t) {
    return Neutres.count(QString(t).remove(QRegularExpression(QStringLiteral("[0-9]"))).trimmed());
}

// A caption composed with a number ("Vantrel - version 3.1", "7 days") whose every word is a
// neutral word or a whole text of the language's own table.
bool compose(const QString& t, const std::set<QString>& siens) {
    if (!t.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return false;
    const QStringList mots =
        t.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
    return std::all_of(mots.begin(), mots.end(),
                       [&](const QString& m) { return Neutres.count(m) || siens.count(m); });
}

bool a_des_lettres(const QString& t) {
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

TEST_F(Langue_Parcours, NoVisibleTextLeftFromFrench) {
    choisit("francais");
    std::set<QString> francais;
    for (const Vu& v : parcours())
        francais.insert(v.texte);
    ASSERT_TRUE(francais.count("Cherche")) << "the walk must see the window's captions";
    ASSERT_TRUE(std::any_of(francais.begin(), francais.end(), [](const QString& t) {
        return t.contains(QString::fromUtf8("Modifications non enregistrées"));
    })) << "the walk must see the unsaved-changes warning";

    for (const auto& [langue, table] : {std::pair{"english", Table_Integree::Anglais},
                                        std::pair{"espanol", Table_Integree::Espagnol}}) {
        SCOPED_TRACE(langue);
        choisit(QString::fromLatin1(langue));
        // A text that the language's own table also holds is that language's word
        // ("Configuration" in English, "Last value" in both).
        const std::set<QString> siens = textes_table(table);
        std::set<QString> restes;
        for (const Vu& v : parcours()) {
            if (!francais.count(v.texte) || siens.count(v.texte) || neutre(v.texte) ||
                compose(v.texte, siens) || !a_des_lettres(v.texte) || donnee(v.texte) ||
                // The news feeds' titles follow the news configuration's language (the
                // expand button's hint names the first feed).
                v.ou.startsWith(QLatin1String("Label_RSS")) ||
                v.ou == QLatin1String("Panel33 hint"))
                continue;
            restes.insert(v.ou + QStringLiteral(": \"") + v.texte + QLatin1Char('"'));
        }
        QStringList l(restes.begin(), restes.end());
        EXPECT_TRUE(restes.empty()) << "French left in " << langue << ":\n  "
                                    << l.join(QStringLiteral("\n  ")).toStdString();
    }
}
