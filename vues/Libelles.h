#pragma once
// Every translatable caption of the window, registered by key with its French default,
// so that a language can be re-applied as a whole. The main window owns one registry and
// hands it to the widgets it builds.
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QObject;
class QWidget;
class QAbstractButton;
class QDateEdit;
class QGroupBox;
class QLabel;
class QTabWidget;

namespace vantrel {

class TPanneau;

class Libelles {
public:
    using Cherche = std::function<QString(const QString& cle)>;
    using Pose = std::function<void(const QString& texte)>;
    using Pose_Dates = std::function<void(const QLocale& locale)>;

    // The French built-in table's text of a key (line breaks made), empty when it has none.
    static QString Francais(const QString& cle);

    // Registers a caption and sets its default at once. An empty default stands for the
    // French built-in text of the key. When garde is given the entry is skipped after that
    // object is destroyed. The setter receives the looked-up text and may compose it
    // (e.g. " 7 " + text).
    void Enregistre(const QString& cle, const QString& defaut, Pose pose, QObject* garde = nullptr);

    // Shorthands for the common cases: the whole caption, or prefix + text + suffix.
    void Texte(QLabel* l, const QString& cle, const QString& defaut = {}, const QString& avant = {},
               const QString& apres = {});
    void Texte(QAbstractButton* b, const QString& cle, const QString& defaut = {},
               const QString& avant = {}, const QString& apres = {});
    void Texte(TPanneau* p, const QString& cle, const QString& defaut = {},
               const QString& avant = {}, const QString& apres = {});
    void Bulle(QWidget* w, const QString& cle, const QString& defaut = {});
    // A group box's title, a tab's caption, a window's caption, the grey hint of an empty
    // QLineEdit or QPlainTextEdit.
    void Titre(QGroupBox* g, const QString& cle, const QString& defaut = {});
    void Onglet(QTabWidget* t, int index, const QString& cle, const QString& defaut = {});
    void Fenetre(QWidget* w, const QString& cle, const QString& defaut = {});
    void Indication(QWidget* edit, const QString& cle, const QString& defaut = {});

    // Controls that name months: called now and after each language with its locale.
    void Dates(QObject* garde, Pose_Dates pose);
    // A date picker: its calendar names months and days in the interface language.
    void Dates(QDateEdit* d);
    // The locale of the language last applied (French until then).
    QLocale Locale() const { return locale_; }

    // Re-applies every caption through the lookup (a missing key gives the empty text).
    void Applique(Cherche lookup, const QLocale& locale = Locale_Francaise());
    // Back to the French defaults.
    void Applique_Defauts();

    // The text of a key as last applied (the default until a language is applied): for
    // texts shown later, such as end-of-run statuses and message boxes. A key never
    // registered gives its French built-in text until a language is applied.
    QString Texte_De(const QString& cle) const;
    // Registers a text that no control shows, only so that Texte_De knows its default.
    void Defaut(const QString& cle, const QString& defaut = {});

    int Nombre() const { return static_cast<int>(entrees_.size()); }

    static QLocale Locale_Francaise() { return QLocale(QLocale::French, QLocale::France); }

private:
    struct Entree {
        QString cle;
        QString defaut;
        Pose pose;
        QPointer<QObject> garde;
        bool garde_donnee = false;
    };
    struct Entree_Dates {
        Pose_Dates pose;
        QPointer<QObject> garde;
        bool garde_donnee = false;
    };
    std::vector<Entree> entrees_;
    std::vector<Entree_Dates> dates_;
    QHash<QString, QString> defauts_; // folded key -> default
    Cherche lookup_;
    QLocale locale_ = Locale_Francaise();
    bool applique_ = false;
};

} // namespace vantrel
