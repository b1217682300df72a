#include "TForm1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vantrel::TForm1 f({}, app.arguments().mid(1));
    f.show();
    return app.exec();
}
