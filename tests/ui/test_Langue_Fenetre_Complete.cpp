// The whole window switching languages: every caption re-labelled, nothing stale left.
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Garde_Messages.h"
#include "Impression.h"
#include "Monde.h"
#include "Standin.h"
#include "i18n/Langues.h"
#include "i18n/Tables_Integrees.h"
#include "store/Texte.h"
#include "ui/Langue_Fenetre.h"
#include "ui/Messages.h"
#include "ui/Page_Avancee.h"
#include "ui/TForm1.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace vantrel;

namespace {

// Controls that later parts of the program add (built-in browser, image compressor, report
// panel).
const std::set<std::string> Pages_Absentes = {"see PageRanks",   "Open browser",  "Tool",
                                              "this compressor", "download time", "Export images"};

// Matches the texts of the "zz" language written in SetUp: key "Save" gives "[[Save]]".
QString marque(const QString& cle) {
    return QStringLiteral("[[") + cle + QStringLiteral("]]");
}

// Every text the window shows or keeps on its controls, hidden ones included.
QStringList textes(QWidget* racine) {
    // Exactly one branch of the type chain applies to each widget. Tab texts, item-view cells and
    // tooltips are added on top of it.
    QStringList out;
    for (QWidget* w : racine->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << b->text();
        else if (auto* p = qobject_cast<TPanneau*>(w))
            out << p->texte();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            out << t->toPlainText();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            out << t->toPlainText();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            out << g->title();
        else if (auto* v = qobject_cast<QChartView*>(w)) {
            // A chart view may hold no chart.
            if (v->chart())
                for (QAbstractSeries* s : v->chart()->series())
                    out << s->name();
        }
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i);
        // At most 60 rows of every column are read, through the model's display data.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int r = 0; r < std::min(m->rowCount(), 60); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    out << m->data(m->index(r, c)).toString();
        }
        out << w->toolTip();
    }
    // Controls with no text would add empty strings; they are removed.
    out.removeAll(QString());
    return out;
}

class Langue_Fenetre_Complete : public ::testing::Test {
protected:
    // Restored however a test ends, so that a failure cannot leak into later tests.
    Garde_Horloge horloge{QDate::currentDate()};
    // Every message box is answered Ok without being shown.
    Garde_Messages messages{[](const Message_Boite&) { return QMessageBox::Ok; }};
    Garde_Hotes hotes{std::vector<Remplacement_Hote>{}};
    QTemporaryDir tmp;
    QString dossier = tmp.path() + '/';
    test::Standin standin;
    std::unique_ptr<TForm1> f;

    void SetUp() override {
        test::Monde::Demo().Prepare_Dossier(dossier, standin, 60);
        // A language whose every text is its key between double brackets.
        ASSERT_TRUE(QDir().mkpath(Dossier_Langues(dossier)));
        // Maps each key of the French built-in table to "[[key]]", so any caption still holding
        // "[[" comes from the zz language.
        QByteArray zz;
        for (const auto& [cle, texte] : Rangees_Table(Table_Integree::Francais))
            zz += cle + "\t[[" + cle + "]]\r\n";
        QFile fichier(Fichier_Langue(dossier, "zz"));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(zz);
    }
    void TearDown() override {
        // The window is closed before being destroyed.
        if (f)
            f->close();
        f.reset();
    }
    void ouvre() {
        f = std::make_unique<TForm1>(dossier, QStringList());
        f->resize(1015, 731);
        f->show();
        // Lets pending layout and painting happen before the texts are read.
        QApplication::processEvents();
    }
    void choisit(const QString& langue) {
        QComboBox* c = f->TabSheet7->combo_langue;
        const int i = c->findData(langue);
        ASSERT_GE(i, 0) << langue.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
        // Lets any relabelling deferred to the event loop finish before the caller reads texts.
        QApplication::processEvents();
    }
    // Does nothing unless VANTREL_CAPTURES is set. Saves one picture per page, plus one per
    // sub-page of page 1, then goes back to page 0.
    void photo(const QString& langue) {
        const QString dir = qEnvironmentVariable("VANTREL_CAPTURES");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        for (int page = 0; page < f->Statistiques->count(); ++page) {
            f->Statistiques->setCurrentIndex(page);
            if (page == 1)
                for (int sous = 0; sous < f->Page_sous_config->count(); ++sous) {
                    f->Page_sous_config->setCurrentIndex(sous);
                    QApplication::processEvents();
                    f->grab().save(
                        QStringLiteral("%1/lang_%2_config%3.png").arg(dir, langue).arg(sous));
                }
            QApplication::processEvents();
            f->grab().save(QStringLiteral("%1/lang_%2_page%3.png").arg(dir, langue).arg(page));
        }
        f->Statistiques->setCurrentIndex(0);
    }
};

} // namespace

// Every key from Cles_Affichees must show up as "[[key]]" somewhere, except those in
// Pages_Absentes. Hidden views are opened first and their texts collected.
TEST_F(Langue_Fenetre_Complete, EveryShownKeyReachesItsControl) {
    ouvre();
    choisit("zz");
    QStringList t = textes(f.get());
    // The averages table and its row titles, behind the "+" switch, once the day's
    // aggregates are stored.
    auto* stats = f->findChild<Onglet_Stats*>();
    ASSERT_NE(stats, nullptr);
    stats->Button2Click();
    stats->Rafraichit();
    auto* panel10 = f->findChild<TPanneau*>(QStringLiteral("Panel10"));
    ASSERT_NE(panel10, nullptr);
    // The first click opens the averages view; the second closes it again.
    panel10->clic();
    QApplication::processEvents();
    t += textes(f.get());
    panel10->clic();
    // The interval buttons show their unit while the mouse is over them.
    for (const char* nom : {"Pan_1j", "Pan_7j", "Pan_1m", "Pan_3m", "Pan_1a", "Pan_3a"}) {
        QWidget* b = f->findChild<QWidget*>(QString::fromLatin1(nom));
        ASSERT_NE(b, nullptr) << nom;
        // Texts are read between Enter and Leave, while the unit is shown.
        QEvent entre(QEvent::Enter);
        QApplication::sendEvent(b, &entre);
        t += textes(f.get());
        QEvent sort(QEvent::Leave);
        QApplication::sendEvent(b, &sort);
    }
    QStringList manquants;
    for (const QByteArray& cle : Cles_Affichees()) {
        const QString m = marque(QString::fromLatin1(cle));
        const bool vu = std::any_of(
            t.begin(), t.end(), [&](const QString& x) { return x.contains(m, Qt::CaseSensitive); });
        // contains rather than equality, since a caption may add a prefix or suffix around the
        // marked text.
        if (!vu && !Pages_Absentes.count(cle.toStdString()))
            manquants << QString::fromLatin1(cle);
    }
    EXPECT_TRUE(manquants.isEmpty()) << manquants.join(", ").toStdString();
}

// Switching to zz first marks every caption, so any "[[" left after the real language is chosen is
// a caption that was not relabelled.
TEST_F(Langue_Fenetre_Complete, ChangingLanguageLeavesNothingStale) {
    ouvre();
    for (const char* langue : {"francais", "english", "espanol"}) {
        SCOPED_TRACE(langue);
        choisit("zz");
        choisit(QString::fromLatin1(langue));
        EXPECT_EQ(f->Langues->Langue(), langue);
        QStringList restes;
        for (const QString& x : textes(f.get()))
            if (x.contains(QStringLiteral("[[")))
                restes << x;
        EXPECT_TRUE(restes.isEmpty()) << restes.join(" | ").toStdString();
        photo(QString::fromLatin1(langue));
    }
}

// The file defines only two keys. French texts of 12 characters or more must not remain anywhere,
// apart from Save and appended keys. A key the file lacks gives an empty LookupText.
TEST_F(Langue_Fenetre_Complete, UserLanguageEmptiesWhatItDoesNotDefine) {
    QFile fichier(Fichier_Langue(dossier, "portugues"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("Save\tGuardar\r\nBest\tMelhor\r\n");
    fichier.close();
    ouvre();
    choisit("portugues");
    const QStringList t = textes(f.get());
    EXPECT_TRUE(t.contains("Guardar"));
    for (const auto& [cle, texte] : Rangees_Table(Table_Integree::Francais)) {
        // Appended keys fall back to English (the walk test covers them).
        if (texte.size() < 12 || cle == "Save" || Cle_Ajoutee(cle))
            continue;
        // Converts the table's bytes to text and trims them.
        const QString fr = Vers_Unicode(texte).trimmed();
        for (const QString& x : t)
            EXPECT_FALSE(x.contains(fr)) << "French text left after the change: " << cle.data();
    }
    EXPECT_EQ(f->ctx.LookupText("hour"), "");
}
