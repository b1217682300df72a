#pragma once
// Restores a flag or setting when the scope ends, whether by return or by exception:
// a flag left set by a throw would silently change every later operation.
#include <utility>

namespace vantrel {

template <typename T> class Garde {
public:
    Garde(T& cible, T valeur) : cible_(cible), ancienne_(std::move(cible)) {
        cible_ = std::move(valeur);
    }
    ~Garde() { cible_ = std::move(ancienne_); }
    Garde(const Garde&) = delete;
    Garde& operator=(const Garde&) = delete;

private:
    T& cible_;
    T ancienne_;
};

template <typename T> Garde(T&, T) -> Garde<T>;

// Runs a function when the scope ends (a hook to uninstall, a clock to release).
template <typename F> class A_La_Sortie {
public:
    explicit A_La_Sortie(F f) : f_(std::move(f)) {}
    ~A_La_Sortie() { f_(); }
    A_La_Sortie(const A_La_Sortie&) = delete;
    A_La_Sortie& operator=(const A_La_Sortie&) = delete;

private:
    F f_;
};

} // namespace vantrel
