#pragma once
// Where the points of one computation's cards are taken from: a few large blocks instead of a
// vector allocated per keyword (thousands of them at each click on an interval). The blocks
// live as long as any card that still uses them: each vector's allocator holds them.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace vantrel {

class Reserve_Series {
public:
    // The size of a block: what a one-month interval of 2,000 keywords takes (2.7 MB) fits.
    static constexpr size_t Bloc_Maximum = size_t{4} << 20;
    // `prevu`: the bytes the computation expects to take, for the first block.
    explicit Reserve_Series(size_t prevu);
    // Bytes aligned for any type, or nullptr once closed.
    void* Prend(size_t octets);
    bool Contient(const void* p) const;
    // Takes no more: a card changed later allocates for itself, from any thread.
    void Ferme() { fermee_ = true; }

private:
    struct Bloc {
        std::unique_ptr<std::byte[]> octets;
        size_t taille;
    };
    std::vector<Bloc> blocs_;
    size_t libre_ = 0; // bytes left at the end of the last block
    bool fermee_ = false;
    void nouveau_bloc(size_t taille);
};

// A vector whose allocator takes from a shared reserve. A copy of the vector allocates for
// itself; a move takes the reserve along.
template <class T> struct Allocateur_Serie {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    std::shared_ptr<Reserve_Series> reserve;

    Allocateur_Serie() = default;
    explicit Allocateur_Serie(std::shared_ptr<Reserve_Series> r) : reserve(std::move(r)) {}
    template <class U> Allocateur_Serie(const Allocateur_Serie<U>& a) : reserve(a.reserve) {}

    Allocateur_Serie select_on_container_copy_construction() const { return {}; }

    T* allocate(size_t n) {
        if (reserve)
            if (void* p = reserve->Prend(n * sizeof(T)))
                return static_cast<T*>(p);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (!reserve || !reserve->Contient(p))
            ::operator delete(p, n * sizeof(T));
    }
    template <class U>
    friend bool operator==(const Allocateur_Serie& a, const Allocateur_Serie<U>& b) {
        return a.reserve == b.reserve;
    }
};

} // namespace vantrel
