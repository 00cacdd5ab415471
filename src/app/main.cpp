#include <QApplication>

#include "app/MainWindow.h"
#include "support/FixedTexts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(AppTitle));
    TFMain window;
    window.show();
    return QApplication::exec();
}
