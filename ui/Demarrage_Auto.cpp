#include "ui/Demarrage_Auto.h"

#include "platform/Test_Reseau.h"
#include "store/Garde.h"

namespace vantrel {

Demarrage_Auto::Demarrage_Auto(QObject* parent) : QObject(parent) {
    Timer_maj.setObjectName(QStringLiteral("Timer_maj"));
    // The countdown shows seconds: a tick must not drift by the test's own time.
    Timer_maj.setTimerType(Qt::PreciseTimer);
    Timer_maj.setInterval(Intervalle_Ms);
    connect(&Timer_maj, &QTimer::timeout, this, [this] { Tic(); });
    Test_Reseau = [] { return Teste_Reseau(); };
}

QString Demarrage_Auto::texte(const char* cle, const QString& francais) const {
    const QString t = Texte ? Texte(QLatin1String(cle)) : QString();
    return t.isEmpty() ? francais : t;
}

QString Demarrage_Auto::Texte_Compte(int secondes) const {
    return secondes <= 1
               ? texte("countdown second", QStringLiteral("Mise à jour dans %1 seconde"))
                     .arg(secondes)
               : texte("countdown seconds", QStringLiteral("Mise à jour dans %1 secondes"))
                     .arg(secondes);
}

void Demarrage_Auto::Demarre(int secondes) {
    Compte = secondes;
    Echecs = 0;
    Timer_maj.setInterval(Intervalle_Ms);
    Timer_maj.start();
}

void Demarrage_Auto::Arrete() {
    Timer_maj.stop();
}

void Demarrage_Auto::Tic() {
    // The test waits by pumping: a late delivery meanwhile is not a tick of its own.
    if (dans_test_)
        return;
    bool ok = true;
    if (Test_Reseau) {
        const Garde en_test(dans_test_, true);
        ok = Test_Reseau();
    }
    // Stopped during the test (the window is closing).
    if (!Timer_maj.isActive())
        return;
    if (!ok) {
        ++Echecs;
        Timer_maj.setInterval(Intervalle_Echec_Ms);
        if (Statut)
            Statut(texte("test connection", QStringLiteral("test connection %1/%2"))
                       .arg(Echecs)
                       .arg(Echecs_Max));
        if (Echecs >= Echecs_Max)
            Timer_maj.stop();
        return;
    }
    emit Reseau_Disponible();
    // Back from the retries, the countdown goes on second by second.
    if (Timer_maj.interval() != Intervalle_Ms)
        Timer_maj.setInterval(Intervalle_Ms);
    --Compte;
    QString t = Texte_Compte(Compte);
    const bool libre = !Recherche_Libre || Recherche_Libre();
    const bool lance = libre && Compte <= 0;
    if (!libre) {
        // A search already runs: the countdown ends silently.
        Timer_maj.stop();
        t.clear();
    } else if (lance) {
        Timer_maj.stop();
        t = texte("update running", QStringLiteral("mise à jours en cours"));
    }
    if (Statut)
        Statut(t);
    if (Indice)
        Indice(t);
    if (lance && Lance)
        Lance();
}

} // namespace vantrel
