#pragma once
// The hidden browser of the usage ping: a page of the browser engine without a view, created
// on first use, sent to an address and never read.
#include <QObject>
#include <QString>

class QWebEnginePage;

namespace vantrel {

class BrowserStat : public QObject {
    Q_OBJECT
public:
    explicit BrowserStat(QObject* parent = nullptr);
    ~BrowserStat() override;
    void Navigue(const QString& adresse);
    // The host-resolver rules that send the engine's requests where "hosts.csv" says
    // ("MAP host 127.0.0.1:8099, ..."); empty when nothing is redirected.
    static QString Regles_Hotes();
    // False when the engine could not start in this process (root with its sandbox on).
    static bool Moteur_Possible();

private:
    QWebEnginePage* page_ = nullptr;
};

} // namespace vantrel
