/*
 * Returns the fixed day while a valid one is set, and otherwise the system clock's current date.
 */
#include "store/Horloge.h"

namespace vantrel {
namespace {
QDate& jour_fixe() {
    static QDate j;
    return j;
}
} // namespace

QDate Horloge::Aujourdhui() {
    const QDate j = jour_fixe();
    return j.isValid() ? j : QDate::currentDate();
}

void Horloge::Fixe(QDate jour) {
    jour_fixe() = jour;
}

} // namespace vantrel
