#pragma once
// The checksum the toolbar query service expects beside a query ("ch=6" + checksum).
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace vantrel {

// The initial value of the hash's third word that the service expects.
constexpr std::uint32_t Graine_Toolbar = 0xE6359A60u;

// Bob Jenkins' 1996 lookup2 hash of the bytes, with c starting at `graine`; bytes enter as
// signed 8-bit values (as the toolbar computes it: identical for ASCII).
std::uint32_t Hash_Toolbar(QByteArrayView octets, std::uint32_t graine = Graine_Toolbar);

// `ToolbarChecksum`: the hash as unsigned decimal text.
QByteArray ToolbarChecksum(QByteArrayView texte);

} // namespace vantrel
