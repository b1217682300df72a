#pragma once
// Every translatable caption of the window, registered by key with its French default,
// so that a language can be re-applied as a whole. The main window owns one registry and
// hands it to the widgets it builds.
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QObject;
class QWidget;
class QAbstractButton;
class QLabel;

namespace vantrel {

class Libelles {
public:
    using Cherche = std::function<QString(const QString& cle)>;
    using Pose = std::function<void(const QString& texte)>;

    // Registers a caption and sets its default at once. When garde is given the entry is
    // skipped after that object is destroyed. The setter receives the looked-up text and
    // may compose it (e.g. " 7 " + text).
    void Enregistre(const QString& cle, const QString& defaut, Pose pose, QObject* garde = nullptr);

    // Shorthands for the common cases: the whole caption, or prefix + text + suffix.
    void Texte(QLabel* l, const QString& cle, const QString& defaut, const QString& avant = {},
               const QString& apres = {});
    void Texte(QAbstractButton* b, const QString& cle, const QString& defaut,
               const QString& avant = {}, const QString& apres = {});
    void Bulle(QWidget* w, const QString& cle, const QString& defaut);

    // Re-applies every caption through the lookup (a missing key gives the empty text).
    void Applique(Cherche lookup);
    // Back to the French defaults.
    void Applique_Defauts();

    // The text of a key as last applied (the default until a language is applied): for
    // texts shown later, such as end-of-run statuses and message boxes.
    QString Texte_De(const QString& cle) const;
    // Registers a text that no control shows, only so that Texte_De knows its default.
    void Defaut(const QString& cle, const QString& defaut);

    int Nombre() const { return static_cast<int>(entrees_.size()); }

private:
    struct Entree {
        QString cle;
        QString defaut;
        Pose pose;
        QPointer<QObject> garde;
        bool garde_donnee = false;
    };
    std::vector<Entree> entrees_;
    QHash<QString, QString> defauts_; // folded key -> default
    Cherche lookup_;
    bool applique_ = false;
};

} // namespace vantrel
