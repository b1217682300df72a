/*
 * A bump allocator over owned byte blocks. Prend cuts aligned slices off the end of the last block
 * and opens a new block when the free room is too small. Contient lets an allocator tell its own
 * slices from heap memory, so that only heap memory is freed.
 */
#include "stats/Reserve_Series.h"

#include <algorithm>
#include <functional>

namespace vantrel {

namespace {

constexpr size_t Bloc_Suivant = Reserve_Series::Bloc_Maximum;
constexpr size_t Alignement = alignof(std::max_align_t);

} // namespace

Reserve_Series::Reserve_Series(size_t prevu) {
    nouveau_bloc(std::clamp<size_t>(prevu, 4096, Bloc_Suivant));
}

void Reserve_Series::nouveau_bloc(size_t taille) {
    blocs_.push_back({std::make_unique_for_overwrite<std::byte[]>(taille), taille});
    libre_ = taille;
}

void* Reserve_Series::Prend(size_t octets) {
    if (fermee_)
        return nullptr;
    // Rounds up to the maximum alignment: 20 bytes become 32 when that alignment is 16.
    octets = (octets + Alignement - 1) / Alignement * Alignement;
    if (octets > libre_)
        nouveau_bloc(std::max(octets, Bloc_Suivant));
    const Bloc& b = blocs_.back();
    void* p = b.octets.get() + (b.taille - libre_);
    libre_ -= octets;
    return p;
}

bool Reserve_Series::Contient(const void* p) const {
    // Pointers into different arrays are ordered through std::less.
    const std::less<const void*> avant;
    for (auto b = blocs_.rbegin(); b != blocs_.rend(); ++b)
        if (!avant(p, b->octets.get()) && avant(p, b->octets.get() + b->taille))
            return true;
    return false;
}

} // namespace vantrel
