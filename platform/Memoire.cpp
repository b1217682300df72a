#include "platform/Memoire.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vantrel {

void Garde_Memoire_Liberee() {
#ifdef M_TRIM_THRESHOLD
    // A fixed threshold also stops malloc from moving it on its own.
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace vantrel
