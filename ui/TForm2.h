#pragma once
// The splash window shown while the main window is created (interactive starts only).
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace vantrel {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Raises the progress to at least p.
    void Progres_Min(int p);
    void Progres(int p);
    int progres() const { return progres_; }
    void Texte(const QString& t);
    // The start-up changes the pace of the progress timer.
    void Double_Intervalle();
    void Divise_Intervalle();

    QLabel* loading = nullptr;
    QProgressBar* CGauge1 = nullptr;
    QTimer Timer1;

private:
    void tic();
    int progres_ = 4;
};

} // namespace vantrel
