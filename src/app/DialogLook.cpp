#include "app/DialogLook.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

void MakeFixedDialog(QDialog* dialog, int clientWidth, int clientHeight) {
    dialog->setFixedSize(clientWidth, clientHeight);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog->setSizeGripEnabled(false);
}

QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    label->move(x, y);
    return label;
}

QLabel* PlaceLinkLabel(QWidget* parent, const QString& name, const QString& text, int x, int y) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:#0000ff; font-weight:bold; "
                                  "text-decoration:underline\">%1</a>")
                       .arg(text.toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setCursor(Qt::PointingHandCursor);
    label->adjustSize();
    label->move(x, y);
    return label;
}

QPushButton* PlaceButton(QWidget* parent, const QString& name, const QString& text, int x, int y,
                         int width, int height, QStyle::StandardPixmap glyph) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(QApplication::style()->standardIcon(glyph));
    button->setGeometry(x, y, width, height);
    button->setAutoDefault(false);
    return button;
}
