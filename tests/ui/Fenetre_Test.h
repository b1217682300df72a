#pragma once
// A main window over a fresh temporary program folder, for the window tests.
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Garde_Messages.h"
#include "ui/TForm1.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vantrel::test {

class Fenetre_Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dossier = dir.path() + QStringLiteral("/");
    }
    void TearDown() override {
        if (f) {
            f->close();
            f.reset();
        }
    }
    void ecrit(const QString& nom, const QByteArray& contenu) {
        QFile fichier(dossier + nom);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(contenu);
    }
    QByteArray lit(const QString& nom) {
        QFile fichier(dossier + nom);
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }
    void ouvre() {
        f = std::make_unique<TForm1>(dossier, QStringList());
        f->show();
    }

    QTemporaryDir dir;
    QString dossier;
    std::vector<Message_Boite> boites;
    QMessageBox::StandardButton reponse = QMessageBox::Ok;
    // Whatever a test does, the clock, the message boxes and the host table the window
    // loads from its folder come back for the next one.
    Garde_Horloge horloge{QDate(2024, 3, 15)};
    Garde_Messages messages{[this](const Message_Boite& m) {
        boites.push_back(m);
        return reponse;
    }};
    Garde_Hotes hotes{std::vector<Remplacement_Hote>{}};
    std::unique_ptr<TForm1> f;
};

} // namespace vantrel::test
