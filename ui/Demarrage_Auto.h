#pragma once
// The unattended start's countdown Timer_maj: one tick a second, each first testing the
// network with one request to Bing's home page; at zero the search of every site starts.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace vantrel {

class Demarrage_Auto : public QObject {
    Q_OBJECT
public:
    explicit Demarrage_Auto(QObject* parent = nullptr);

    QTimer Timer_maj;
    // The timer's tag: the seconds left.
    int Compte = 0;
    int Echecs = 0;
    static constexpr int Echecs_Max = 20;
    // Tests shorten these.
    int Intervalle_Ms = 1000;
    int Intervalle_Echec_Ms = 10000;

    // The network test (Teste_Reseau: one GET of Bing's home page); true when answered.
    std::function<bool()> Test_Reseau;
    // The status bar, and the tray hint.
    std::function<void(const QString&)> Statut;
    std::function<void(const QString&)> Indice;
    // The search command is enabled (no run going on).
    std::function<bool()> Recherche_Libre;
    // Starts the search of every site.
    std::function<void()> Lance;
    // The interface language's text of a key; the French text when unset or empty.
    std::function<QString(const QString& cle)> Texte;

    // The first paint of an unattended start: counts `secondes` ticks down.
    void Demarre(int secondes);
    void Tic();
    // The close sequence stops it.
    void Arrete();

    // "Mise à jour dans N secondes" (" seconde" for 1 or less), in the interface language.
    QString Texte_Compte(int secondes) const;

signals:
    // A tick found the network (the built-in browser's start waits for it).
    void Reseau_Disponible();

private:
    QString texte(const char* cle, const QString& francais) const;
    bool dans_test_ = false;
};

} // namespace vantrel
