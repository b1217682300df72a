#pragma once
// The help picture window: one picture showing where a site's analytics profile number
// is found, shown by the "Exemple" label beside the profile number.
#include <QWidget>

class QLabel;

namespace vantrel {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    QLabel* Image1 = nullptr;

    // Draws the picture again with the explanation in the interface language.
    void Explication(const QString& texte);

    static QPixmap Image_Aide(const QString& explication);
};

} // namespace vantrel
