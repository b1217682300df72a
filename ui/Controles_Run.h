#pragma once
// The controls of the statistics page's left column that a run drives (a search or a visit
// count update): the start command and its caption, Stop, the gauge, the run's status label,
// the countdown pie and the status bar. The window owns them; a run's display gets this.
class QLabel;
class QProgressBar;

namespace vantrel {

class TPanneau;
class TPie2;

struct Controles_Run {
    TPanneau* bt_Cherche = nullptr;
    QLabel* Label22 = nullptr;
    TPanneau* BtAnnul = nullptr;
    QProgressBar* CGauge = nullptr;
    QLabel* MotEncours = nullptr;
    TPie2* Pie = nullptr;
    QLabel* StatusBar = nullptr;
};

} // namespace vantrel
