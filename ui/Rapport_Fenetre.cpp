// The window side of the position report.
#include "TForm1.h"

namespace vantrel {

void TForm1::Rapport_Site(int item) {
    (void)item;
}

} // namespace vantrel
