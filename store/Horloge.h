#pragma once
// Today's date for every rule that says "today"; scripts and tests may fix it.
#include <QDate>

namespace vantrel {

class Horloge {
public:
    static QDate Aujourdhui();
    // An invalid date returns to the system clock.
    static void Fixe(QDate jour);
};

} // namespace vantrel
