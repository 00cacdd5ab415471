#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ClickLabel.h"
#include "app/MainWindow.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"
#include "support/FixedTexts.h"

namespace {

// Sizes at 96 dpi as the window is designed.
constexpr int PanelTopHeight = 41;
constexpr int PanelURLEntryHeight = 57;
constexpr int PanelSettingsHeight = 56;
constexpr int ToolButtonWidth = 51;
constexpr int ToolButtonHeight = 36;
constexpr int ToolSeparatorWidth = 8;
constexpr int ToolCaptionMargin = 10;
constexpr int AnimationWidth = 32;
constexpr int AnimationHeight = 37;
constexpr int EditHeight = 21;
constexpr int WindowFontPixels = 11;
constexpr int GapAfterExample = 8;

QFont PixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

void Place(QWidget* widget, int x, int y, int width = -1, int height = -1) {
    if (width < 0 || height < 0) {
        widget->adjustSize();
        if (width < 0) width = widget->width();
        if (height < 0) height = widget->height();
    }
    widget->setGeometry(x, y, width, height);
}

} // namespace

void TFMain::CreateControls() {
    setFont(PixelFont(font(), WindowFontPixels));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    CreatePanelTop();
    column->addWidget(PanelTop);

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Plain);
    Panel1->setLineWidth(1);
    auto* areas = new QVBoxLayout(Panel1);
    areas->setContentsMargins(1, 1, 1, 1);
    areas->setSpacing(0);
    column->addWidget(Panel1, 1);

    CreatePanelURLEntry();
    areas->addWidget(PanelURLEntry);
    CreateListView();
    areas->addWidget(LVBook, 1);
    CreatePanelSettings();
    areas->addWidget(PanelSettings);

    // Panel1 comes before PanelTop; inside it the URL area, the list, then the settings area.
    setTabOrder(EVideoEntry, BDownload);
    setTabOrder(BDownload, LVBook);
    setTabOrder(LVBook, EdDir);
    setTabOrder(EdDir, BSelectDir);
    setTabOrder(BSelectDir, CBVideoFor);
}

void TFMain::CreatePanelTop() {
    PanelTop = new QFrame(centralWidget());
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setFixedHeight(PanelTopHeight);
    PanelTop->setFrameShape(QFrame::Panel);
    PanelTop->setFrameShadow(QFrame::Raised);
    PanelTop->setLineWidth(1);
    auto* row = new QHBoxLayout(PanelTop);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);

    ToolBar1 = new QToolBar(PanelTop);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { border-top: 1px solid palette(light); "
                       "border-bottom: 1px solid palette(mid); spacing: 0px; padding: 0px; }"
                       "QToolButton { padding: 0px; margin: 0px; }"));

    auto addButton = [this](QAction*& action, const char* name, const char* icon,
                            const char* caption, const char* hint) {
        action = new QAction(QIcon(QString::fromLatin1(icon)), Text(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(Text(hint));
        action->setStatusTip(Text(hint));
        ToolBar1->addAction(action);
        QWidget* button = ToolBar1->widgetForAction(action);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        // 51 wide as designed, wider only where our font needs more room for the caption.
        const int captionWidth =
            button->fontMetrics().horizontalAdvance(action->text()) + ToolCaptionMargin;
        button->setFixedSize(std::max(ToolButtonWidth, captionWidth), ToolButtonHeight);
        button->setFocusPolicy(Qt::NoFocus);
    };
    auto addSeparator = [this]() {
        auto* gap = new QWidget(ToolBar1);
        gap->setFixedWidth(ToolSeparatorWidth);
        ToolBar1->addWidget(gap);
    };
    addButton(TBAddVideo, "TBAddVideo", ":/icons/add-url.png", "Add URL", "Add Video URL");
    addSeparator();
    addButton(TBConvert, "TBConvert", ":/icons/convert.png", "Convert", "Convert Local Videos");
    addSeparator();
    addButton(TBPlay, "TBPlay", ":/icons/play.png", "Play", "Play Video");
    addSeparator();
    addButton(TBOptions, "TBOptions", ":/icons/settings.png", "Settings", "Settings");
    addSeparator();
    addButton(TBHelp, "TBHelp", ":/icons/help.png", "Help", "Help");
    addSeparator();
    row->addWidget(ToolBar1, 1);

    RxGIFAnimator1 = new QLabel(PanelTop);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setFixedSize(AnimationWidth, AnimationHeight);
    RxGIFAnimator1->setAlignment(Qt::AlignCenter);
    RxGIFAnimator1->setScaledContents(true);
    busyMovie_ = new QMovie(QStringLiteral(":/busy.gif"), QByteArray(), RxGIFAnimator1);
    RxGIFAnimator1->setMovie(busyMovie_);
    row->addWidget(RxGIFAnimator1, 0, Qt::AlignRight | Qt::AlignVCenter);
}

void TFMain::CreatePanelURLEntry() {
    PanelURLEntry = new QWidget(Panel1);
    PanelURLEntry->setObjectName(QStringLiteral("PanelURLEntry"));
    PanelURLEntry->setFixedHeight(PanelURLEntryHeight);

    Label1 = new QLabel(QStringLiteral("URL Video:"), PanelURLEntry);
    Label1->setObjectName(QStringLiteral("Label1"));
    Place(Label1, 8, 8);

    Label4 = new ClickLabel(QStringLiteral("Example:  ") + Text(ExampleWatchUrl), PanelURLEntry);
    Label4->setObjectName(QStringLiteral("Label4"));
    Place(Label4, 80, 8);

    LBFindVideos = new ClickLabel(QStringLiteral("Find Videos"), PanelURLEntry);
    LBFindVideos->setObjectName(QStringLiteral("LBFindVideos"));
    QFont link = LBFindVideos->font();
    link.setBold(true);
    link.setUnderline(true);
    LBFindVideos->setFont(link);
    QPalette blue = LBFindVideos->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LBFindVideos->setPalette(blue);
    // Our font may be wider than the one the window was drawn for: never let the example run
    // under the link.
    Place(LBFindVideos, std::max(384, Label4->geometry().right() + GapAfterExample), 8);

    EVideoEntry = new QLineEdit(PanelURLEntry);
    EVideoEntry->setObjectName(QStringLiteral("EVideoEntry"));
    Place(EVideoEntry, 8, 24, 513, EditHeight);

    BDownload = new QPushButton(QStringLiteral("Add"), PanelURLEntry);
    BDownload->setObjectName(QStringLiteral("BDownload"));
    BDownload->setAutoDefault(false);
    Place(BDownload, 528, 24, 50, EditHeight);
}

void TFMain::CreateListView() {
    LVBook = new TListViewData(Panel1);
    LVBook->setObjectName(QStringLiteral("LVBook"));
    for (int column = 0; column < EntryColumnCount; ++column) {
        const int width = EntryColumnWidths[column] > 0 ? EntryColumnWidths[column] : -1;
        LVBook->lvdAddColumn(Text(EntryColumnTitles[column]), width);
    }
    LVBook->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TFMain::CreatePanelSettings() {
    PanelSettings = new QWidget(Panel1);
    PanelSettings->setObjectName(QStringLiteral("PanelSettings"));
    PanelSettings->setFixedHeight(PanelSettingsHeight);

    Label2 = new QLabel(QStringLiteral("Destination Folder:"), PanelSettings);
    Label2->setObjectName(QStringLiteral("Label2"));
    Place(Label2, 8, 8);
    Label3 = new QLabel(QStringLiteral("Video Format:"), PanelSettings);
    Label3->setObjectName(QStringLiteral("Label3"));
    Place(Label3, 352, 8);

    EdDir = new QLineEdit(PanelSettings);
    EdDir->setObjectName(QStringLiteral("EdDir"));
    EdDir->setEnabled(false);
    QFont bold = EdDir->font();
    bold.setBold(true);
    EdDir->setFont(bold);
    Place(EdDir, 8, 21, 305, EditHeight);

    BSelectDir = new QPushButton(QStringLiteral("..."), PanelSettings);
    BSelectDir->setObjectName(QStringLiteral("BSelectDir"));
    BSelectDir->setAutoDefault(false);
    Place(BSelectDir, 312, 21, 25, EditHeight);

    CBVideoFor = new QComboBox(PanelSettings);
    CBVideoFor->setObjectName(QStringLiteral("CBVideoFor"));
    CBVideoFor->setMaxVisibleItems(10);
    Place(CBVideoFor, 352, 21, 225, EditHeight);
}
