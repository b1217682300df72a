#pragma once
// A toggle panel of the statistics page (interval buttons, curve switches): sunk and
// tinted while on, raised while off, so that the one in use is plain to see.
#include "vues/TPanneau.h"

namespace vantrel {

class TBascule : public TPanneau {
    Q_OBJECT
public:
    explicit TBascule(const QString& texte = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace vantrel
