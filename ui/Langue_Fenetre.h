#pragma once
// Binds the interface languages to the window: the language list combo_langue, the language
// table, and the re-labelling of every caption registered in the window's Libelles.
#include "i18n/C_Langue.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTranslator>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;

namespace vantrel {

class Libelles;

class Langue_Fenetre : public QObject {
    Q_OBJECT
public:
    // dossier: the program folder (ends with '/'); textes: the window's caption registry;
    // combo: combo_langue, whose user choices become language changes.
    Langue_Fenetre(const QString& dossier, Libelles& textes, QComboBox* combo,
                   QObject* parent = nullptr);
    ~Langue_Fenetre() override;

    C_Langue Table;

    // Run after a language change has re-labelled the window (the statistics rebuild).
    std::function<void()> Apres_Changement;

    // The current language name ("francais"...), saved as "Langue interface".
    const QString& Langue() const { return langue_; }

    // Start-up: fills the list (writing the missing built-in files), chooses the saved
    // language, else the news configuration's, else the system's, else French, and applies it.
    void Demarre(const QString& sauvee, const QString& langue_news,
                 const QLocale& systeme = QLocale::system());
    // Loads a language's file and sets every registered caption from it.
    void ApplyLanguage(const QString& langue);
    // The combo_langue change: the item becomes the current language, then the display
    // is rebuilt.
    void Change(int index);

    // The current language's text; before any language is applied, the registered default.
    QString LookupText(const QString& cle) const;
    // The address a help link opens ("Copyrigth", "help", "FAQurl").
    QString Adresse_Lien(const QString& cle) const;

    // The three help links: creates `helplegend` ("légende / aide", the FAQ) on the
    // statistics area and makes the suggestions link and the version label open their pages
    // through ouvre (OpenLink). Null widgets are skipped.
    void Lie_Liens(QWidget* PanelAllStats, QWidget* MonSite, QWidget* Labelcopp,
                   std::function<void(const QString& adresse)> ouvre);
    QLabel* helplegend = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

signals:
    void Langue_Changee(const QString& langue);

private:
    void traduit_qt(const QString& langue);

    QString dossier_;
    std::unique_ptr<QTranslator> qt_;
    Libelles& textes_;
    QComboBox* combo_;
    QString langue_;
    bool applique_ = false;
    QHash<QObject*, QString> liens_; // clicked widget -> key of its address
    std::function<void(const QString&)> ouvre_;
};

} // namespace vantrel
