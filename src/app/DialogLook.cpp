#include "app/DialogLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <cmath>

#include "app/DesktopIcons.h"
#include "app/DesktopLook.h"
#include "app/WindowSize.h"
#include "presets/Presets.h"

namespace {

// Grows a dialog and its controls with a font larger than the one they were drawn for, once,
// just before the dialog is first shown (when every control is in place).
class FontFit : public QObject {
public:
    explicit FontFit(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show && !done_) {
            done_ = true;
            FitDialogToFont(dialog_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* dialog_;
    bool done_ = false;
};

int Scaled(int value, double scale) {
    return static_cast<int>(std::lround(value * scale));
}

// Moves the dialog's controls, where they are, onto a page of the size they need inside a
// scroll area that fills the dialog, and gives the dialog the size it can have.
void ScrollControls(QDialog* dialog, const QList<QWidget*>& controls, QSize needed, QSize shown) {
    // A new parent resets the tab order: the dialog's own order is put back afterwards.
    QList<QWidget*> tabOrder;
    for (QWidget* next = dialog->nextInFocusChain(); next != dialog;
         next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus) tabOrder.push_back(next);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DialogPage"));
    page->setFixedSize(needed);
    for (QWidget* child : controls) {
        if (child->isWindow()) continue;
        const QRect place = child->geometry();
        const bool visible = !child->isHidden();
        child->setParent(page);
        child->setGeometry(place);
        child->setVisible(visible);
    }
    auto* area = new QScrollArea(dialog);
    area->setObjectName(QStringLiteral("DialogScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    dialog->setFixedSize(shown);
    area->setGeometry(dialog->rect());
    area->show();
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

} // namespace

void MakeFixedDialog(QDialog* dialog, int clientWidth, int clientHeight) {
    dialog->setFixedSize(clientWidth, clientHeight);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog->setSizeGripEnabled(false);
    dialog->installEventFilter(new FontFit(dialog));
}

void FitDialogToFont(QDialog* dialog) {
    const QSize before = dialog->size();
    const QScreen* screen = dialog->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // Before the dialog is mapped its frame is unknown: leave room for a usual one.
    const QSize room =
        available.size() - QSize(2 * WindowFrameWidth, 2 * WindowFrameWidth + WindowCaptionHeight);
    // Controls never shrink below what their font needs: a dialog the screen cannot hold
    // scrolls instead.
    const double scale = DialogScaleFor(dialog->fontMetrics().height());
    const QSize needed(Scaled(before.width(), scale), Scaled(before.height(), scale));
    const QList<QWidget*> controls =
        dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (scale != 1.0) {
        for (QWidget* child : controls) {
            if (child->isWindow()) continue;
            const QRect designed = child->geometry();
            // Labels are sized by their text in the font they show it in already: they move.
            const QSize size = qobject_cast<QLabel*>(child) != nullptr
                                   ? designed.size().expandedTo(child->sizeHint())
                                   : QSize(Scaled(designed.width(), scale),
                                           Scaled(designed.height(), scale));
            child->setGeometry(
                QRect(QPoint(Scaled(designed.x(), scale), Scaled(designed.y(), scale)), size));
        }
    }
    if (room.isValid() && !room.isEmpty() &&
        (needed.width() > room.width() || needed.height() > room.height())) {
        ScrollControls(dialog, controls, needed, needed.boundedTo(room));
    } else {
        dialog->setFixedSize(needed);
    }
    // A dialog the program placed itself stays on the screen; one it did not place is centred
    // on its owner by the dialog's own show, which comes after this and keeps it on the screen.
    if (dialog->testAttribute(Qt::WA_Moved) && !available.isEmpty())
        dialog->move(PlacedInside(QRect(dialog->pos(), dialog->size() + QSize(0, WindowCaptionHeight)),
                                  available)
                         .topLeft());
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
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:%1; font-weight:bold; "
                                  "text-decoration:underline\">%2</a>")
                       .arg(ReadableLinkColour(parent->palette()).name(), text.toHtmlEscaped()));
    // Tab reaches the link and Enter follows it, as a click does.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    label->adjustSize();
    label->move(x, y);
    return label;
}

QPushButton* PlaceButton(QWidget* parent, const QString& name, const QString& text, int x, int y,
                         int width, int height, QStyle::StandardPixmap glyph) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(ReadableGlyph(glyph, parent->palette()));
    button->setGeometry(x, y, width, height);
    // A focused button takes Enter itself; elsewhere Enter goes to the default button.
    button->setAutoDefault(true);
    return button;
}

void MakeFolderField(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
}

void FillPresetList(QComboBox* list) {
    list->clear();
    for (int index = 0; PresetTable[index].id != -1; ++index)
        list->addItem(QString::fromUtf8(PresetTable[index].name));
}
