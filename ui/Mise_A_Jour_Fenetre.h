#pragma once
// The window's side of the self-update and the usage ping: the check at start-up step 9 with
// its status texts on the status bar and the splash, the ping and the update step at step 11,
// and the notice of a newer build that this copy does not download.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QUrl;

namespace vantrel {

class Dossier_Ouvert;
class Langue_Fenetre;
class TForm2;
class C_MiseAJour;
class C_Langue;
class BrowserStat;

class Mise_A_Jour_Fenetre : public QObject {
    Q_OBJECT
public:
    // statut: the status bar its texts go to; dossier: the opened program folder.
    Mise_A_Jour_Fenetre(QObject* parent, Dossier_Ouvert& dossier, QLabel& statut);
    ~Mise_A_Jour_Fenetre() override;

    // The window's language once it is applied (before: the saved language's own texts), the
    // user's browser, and the news feed address the usage ping names.
    Langue_Fenetre* Langues = nullptr;
    std::function<bool(const QUrl&)> Ouvre_Url;
    std::function<QByteArray()> Flux_News;

    // Step 9. The running program file: the executable unless a test says otherwise.
    void Verifie(TForm2* splash, const QString& fichier_courant = {});
    // Step 11: the usage ping when no update is under way, then the update step (which ends
    // the process when it starts the next program).
    void Etape(TForm2* splash);
    // After the creation: "build N available" on the status bar, opening the announcement on a
    // click, when a newer build is not downloaded by this copy.
    void Annonce();

    // Set by the process entry: gives up the folder lock, so that the program it starts can
    // take it (the lock is taken again when nothing could be started).
    static std::function<void()> Libere_Dossier;
    static std::function<void()> Reprend_Dossier;
    // The usage ping's navigation: the hidden browser `BrowserStat`, or Navigue_Stat_Test when
    // a window test records it instead of starting the browser engine.
    std::function<void(const QString&)> Navigue_Stat;
    static std::function<void(const QString&)> Navigue_Stat_Test;

    C_MiseAJour* Etat() const { return maj_.get(); }
    const QString& Langue() const { return langue_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString texte(const QString& cle) const;
    void montre(TForm2* splash, const QString& t);
    void normal(TForm2* splash);

    Dossier_Ouvert& dossier_;
    QLabel& statut_;
    std::unique_ptr<C_MiseAJour> maj_;
    std::unique_ptr<C_Langue> textes_;
    BrowserStat* stat_ = nullptr;
    QString langue_ = QStringLiteral("francais");
    bool echec_ = false;
    QString annonce_;
};

} // namespace vantrel
