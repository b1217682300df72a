#pragma once
// Every message box of the window goes through here, so that tests can answer them.
#include <QMessageBox>
#include <QString>
#include <functional>

namespace vantrel {

struct Message_Boite {
    QString texte;
    QString titre;
    QMessageBox::StandardButtons boutons = QMessageBox::Ok;
    QMessageBox::StandardButton defaut = QMessageBox::NoButton; // Qt's choice when none
};

class Messages {
public:
    using Reponse = std::function<QMessageBox::StandardButton(const Message_Boite&)>;
    // Shows a modal box and returns the button pressed.
    static QMessageBox::StandardButton
    Montre(QWidget* parent, const QString& texte, const QString& titre,
           QMessageBox::StandardButtons boutons = QMessageBox::Ok,
           QMessageBox::Icon icone = QMessageBox::NoIcon,
           QMessageBox::StandardButton defaut = QMessageBox::NoButton);
    // The question before a command that erases data: Yes/No with No as the default button,
    // so that Enter or a stray key press keeps the data. True for Yes.
    static bool Confirme_Effacement(QWidget* parent, const QString& texte, const QString& titre);
    // Replaces the boxes by an answer (tests); an empty function restores them.
    static void Remplace(Reponse r);
};

} // namespace vantrel
