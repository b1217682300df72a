#pragma once
// The latest position of every keyword of a site, in one backward pass over the history:
// the same answers as Derniere_Position, without one scan per keyword.
#include <QByteArray>
#include <QByteArrayView>
#include <unordered_map>

namespace vantrel {

class Recherche;

class Positions_Site {
public:
    Positions_Site(const Recherche& historique, QByteArrayView site);
    // 0 when the keyword has no record for the site or its position is not a number.
    int Derniere(QByteArrayView mot) const;

private:
    struct Hache {
        std::size_t operator()(const QByteArray& a) const;
    };
    struct Egal {
        bool operator()(const QByteArray& a, const QByteArray& b) const;
    };
    std::unordered_map<QByteArray, int, Hache, Egal> dernieres_;
};

} // namespace vantrel
