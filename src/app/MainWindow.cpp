#include "app/MainWindow.h"

#include "support/FixedTexts.h"

TFMain::TFMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromLatin1(AppTitle));
}
