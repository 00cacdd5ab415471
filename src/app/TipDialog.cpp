/*
 * Builds a fixed-size dialog of hand-placed controls and fills it from a TipSetup. Prepare counts
 * the tips and resets tipIndex, ShowTip shows the tip at tipIndex, and the Previous and Next
 * buttons move tipIndex through StepBy. ShowTips runs the dialog modally and copies the check box
 * back into the setup. TipOfTheDayCommand wraps that around the settings' showTips value.
 */
#include "app/TipDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

#include "app/DialogLook.h"
#include "app/ShellHelpers.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"
#include "support/Strings.h"

namespace {

// Also compared with a key's text, so a key press carrying this character closes the dialog even
// when its key code is not Qt::Key_Escape.
constexpr int EscapeCharacter = 27;

// The tip area in the desktop's colours for text on a page: its text colour for the rules and the
// frame, its page colour behind the tip.
QPalette PageColours(const QPalette& palette) {
    QPalette page = palette;
    page.setColor(QPalette::Window, palette.color(QPalette::Base));
    page.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    return page;
}

// Adds a frame over area in the page colours. With filledBlack it is filled with the text colour
// and has no box, which gives the thin rules; otherwise it is a page-coloured area inside a
// 1-pixel box.
QFrame* PlaceShape(QWidget* parent, const QString& name, const QRect& area, bool filledBlack) {
    auto* shape = new QFrame(parent);
    shape->setObjectName(name);
    shape->setGeometry(area);
    shape->setAutoFillBackground(true);
    QPalette colours = PageColours(parent->palette());
    if (filledBlack) colours.setColor(QPalette::Window, colours.color(QPalette::WindowText));
    shape->setPalette(colours);
    if (!filledBlack) {
        shape->setFrameShape(QFrame::Box);
        shape->setLineWidth(1);
    }
    return shape;
}

} // namespace

TFTip::TFTip(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FTip"));
    setWindowTitle(tr("Tip of the Day"));
    MakeFixedDialog(this, 438, 300);

    // Created first because later siblings are drawn above earlier ones, so the icon, heading and
    // text stay visible over it.
    picContainer = PlaceShape(this, QStringLiteral("picContainer"), QRect(16, 8, 409, 241), false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(28, 20, 32, 32);
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/tip.png")).pixmap(32, 32));

    LBTitle = new QLabel(this);
    LBTitle->setObjectName(QStringLiteral("LBTitle"));
    LBTitle->setTextFormat(Qt::PlainText);
    // The heading as much larger than the desktop's font as it was drawn (19 against 11 pixels).
    QFont headingFont = LBTitle->font();
    headingFont.setBold(true);
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead: 11
    // pixels become 11 * 19 / 11 = 19.
    if (headingFont.pointSizeF() > 0)
        headingFont.setPointSizeF(headingFont.pointSizeF() * 19.0 / 11.0);
    else
        headingFont.setPixelSize(headingFont.pixelSize() * 19 / 11);
    LBTitle->setFont(headingFont);
    // Filled with the page colour so the heading's background matches the tip area it sits in.
    LBTitle->setAutoFillBackground(true);
    const QPalette page = PageColours(palette());
    LBTitle->setPalette(page);
    LBTitle->move(76, 28);

    Shape2 = PlaceShape(this, QStringLiteral("Shape2"), QRect(24, 56, 393, 2), true);

    REText = new QTextEdit(this);
    REText->setObjectName(QStringLiteral("REText"));
    REText->setAccessibleName(tr("Tip"));
    REText->setGeometry(32, 72, 377, 161);
    REText->setFrameShape(QFrame::NoFrame);
    REText->setReadOnly(true);
    REText->setAcceptRichText(false);
    REText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    REText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    REText->setPalette(page);
    REText->viewport()->setAutoFillBackground(true);
    REText->viewport()->setPalette(page);
    REText->installEventFilter(this);

    CBStartup = new QCheckBox(tr("Show at startup"), this);
    CBStartup->setObjectName(QStringLiteral("CBStartup"));
    CBStartup->setGeometry(24, 264, 113, 17);
    CBStartup->adjustSize();
    // Centred on the designed 17-pixel row after taking its natural height: a height of 21 gives
    // 264 + (17 - 21) / 2 = 262.
    CBStartup->move(24, 264 + (17 - CBStartup->height()) / 2);

    BitBtnPrevious = PlaceButton(this, QStringLiteral("BitBtnPrevious"), tr("&Previous"), 180, 264,
                                 75, 25, QStyle::SP_ArrowLeft);
    connect(BitBtnPrevious, &QPushButton::clicked, this, &TFTip::BitBtnPreviousClick);
    BitBtnNext = PlaceButton(this, QStringLiteral("BitBtnNext"), tr("&Next"), 264, 264, 75, 25,
                             QStyle::SP_ArrowRight);
    connect(BitBtnNext, &QPushButton::clicked, this, &TFTip::BitBtnNextClick);
    BitBtnClose = PlaceButton(this, QStringLiteral("BitBtnClose"), tr("&Close"), 348, 264, 75, 25,
                              QStyle::SP_DialogCloseButton);
    BitBtnClose->setDefault(true);
    connect(BitBtnClose, &QPushButton::clicked, this, &TFTip::BitBtnCloseClick);

    PlaceShape(this, QStringLiteral("BottomLine"), QRect(0, 298, 438, 2), true);

    // Tab runs Close, Next, Previous, the box and then the text. Close starts with focus and is
    // the default button, so Enter closes the dialog.
    setTabOrder(BitBtnClose, BitBtnNext);
    setTabOrder(BitBtnNext, BitBtnPrevious);
    setTabOrder(BitBtnPrevious, CBStartup);
    setTabOrder(CBStartup, REText);
    BitBtnClose->setFocus();
    InstallHelpKey(this);
}

void TFTip::Prepare(const TipSetup& setup, int helpContext) {
    SetHelpContext(this, helpContext);
    setWindowTitle(QCoreApplication::translate("Tips", setup.caption));
    LBTitle->setText(QCoreApplication::translate("Tips", setup.heading));
    LBTitle->adjustSize();
    tips = setup.tips;
    // Reset before counting, so a null tip list leaves a count of 0 and ShowTip shows no text.
    tipCount = 0;
    if (tips != nullptr) LongestString(tips, nullptr, &tipCount);
    tipIndex = 0;
    CBStartup->setChecked(setup.showAtStartup != 0);
    ShowTip();
}

void TFTip::ShowTip() {
    if (tipCount > 0) {
        REText->clear();
        REText->setPlainText(QCoreApplication::translate("Tips", tips[tipIndex]));
    }
    // With one tip or none, neither button can move. Otherwise each is enabled unless tipIndex is
    // at its end: 3 tips at index 2 enable only Previous.
    if (tipCount <= 1) {
        BitBtnPrevious->setEnabled(false);
        BitBtnNext->setEnabled(false);
        return;
    }
    BitBtnPrevious->setEnabled(tipIndex != 0);
    BitBtnNext->setEnabled(tipIndex != tipCount - 1);
}

void TFTip::StepBy(int delta) {
    tipIndex += delta;
    // Clamped into 0..tipCount - 1: with 3 tips, a step of +1 from index 2 stays at 2.
    if (tipIndex < 0)
        tipIndex = 0;
    else if (tipIndex > tipCount - 1)
        tipIndex = tipCount - 1;
    ShowTip();
}

void TFTip::BitBtnNextClick() {
    StepBy(1);
}

void TFTip::BitBtnPreviousClick() {
    StepBy(-1);
}

void TFTip::BitBtnCloseClick() {
    reject();
}

bool TFTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == REText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape in the text area is consumed and closes the dialog; every other event goes on to
        // the base class.
        if (key->key() == Qt::Key_Escape || key->text() == QChar(EscapeCharacter)) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowTips(TipSetup* setup, int helpContext, QWidget* owner) {
    // Without an owner the window still belongs to (and centres on) the window the user works in.
    TFTip window(owner != nullptr ? owner : QApplication::activeWindow());
    window.Prepare(*setup, helpContext);
    window.exec();
    // Read after exec returns, so the box's state is kept however the dialog was closed.
    setup->showAtStartup = window.CBStartup->isChecked() ? 1 : 0;
}

void TipOfTheDayCommand(AppSettings* settings, QWidget* owner) {
    TipSetup setup{TipCaption, TipHeading, TipTexts, settings->showTips};
    ShowTips(&setup, DialogHelpContext, owner);
    settings->showTips = setup.showAtStartup;
}
