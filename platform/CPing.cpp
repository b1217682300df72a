#include "CPing.h"

#include "Http.h"

namespace vantrel {

bool CPing::Ping(const QByteArray&) const {
    return false;
}

} // namespace vantrel
