/*
 * Builds the main window's widget tree: a raised top panel holding the toolbar and the busy
 * animation, and below it the framed Panel1 holding the URL entry area, the entry list and the
 * settings area. CreateControls makes the central widget first and then calls the other builders
 * in order. Each builder stores its widgets in TFMain members, which the tab order set afterwards
 * and the window's handlers rely on. Sizes start from the designed 96-dpi constants; most controls
 * are given the designed size or more, where the font's metrics or a size hint need it.
 */
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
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
#include <initializer_list>

#include "app/ClickLabel.h"
#include "app/DesktopIcons.h"
#include "app/DesktopLook.h"
#include "app/DialogLook.h"
#include "app/MainWindow.h"
#include "app/StatusColumn.h"
#include "controls/CutTextTips.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"
#include "support/FixedTexts.h"

namespace {

// Sizes at 96 dpi as the window is designed.
constexpr int PanelTopHeight = 41;
// These are minimum heights, not fixed ones, so the URL and settings areas can still grow taller
// than designed.
constexpr int PanelURLEntryHeight = 57;
constexpr int PanelSettingsHeight = 56;
// Lower bounds only: addButton widens a tool button for a long caption and raises it for a tall
// size hint.
constexpr int ToolButtonWidth = 51;
constexpr int ToolButtonHeight = 36;
constexpr int ToolSeparatorWidth = 8;
// Padding added to a caption's text width before it is compared with ToolButtonWidth.
constexpr int ToolCaptionMargin = 10;
// The animation label is fixed to exactly this size, and the GIF is scaled into it.
constexpr int AnimationWidth = 32;
constexpr int AnimationHeight = 37;
// MatchHeights starts from this value, so a row of controls is never shorter than 21 pixels.
constexpr int EditHeight = 21;
constexpr int GapAfterExample = 14;
// Used as the left and top margin of both lower areas, plus 3 on the right and half of it at the
// bottom, and subtracted again when placing the example label.
constexpr int PanelMargin = 8;
constexpr int ButtonGap = 7;
constexpr int FolderButtonWidth = 25;
constexpr int AddButtonWidth = 50;
// Width of the fixed spacer column between the folder button and the format list in the settings
// grid.
constexpr int FormatListGap = 15;
// The designed widths of the folder edit and the format list: a wider window shares its extra
// room between them in this ratio.
constexpr int FolderEditWidth = 305;
// These act as column stretch factors, not pixels: with 100 extra pixels of width, roughly 58 go
// to the folder edit and 42 to the format list.
constexpr int FormatListWidth = 225;

// Converts a UTF-8 C string, such as ExampleWatchUrl, to a QString.
QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// Controls side by side in one row share the height of the tallest, at least the designed 21.
void MatchHeights(std::initializer_list<QWidget*> row) {
    // Example: an edit whose hint is 23 and a button whose hint is 25 both end up fixed at 25;
    // hints of 18 and 19 would both give 21.
    int height = EditHeight;
    for (QWidget* widget : row) height = std::max(height, widget->sizeHint().height());
    // A fixed height also keeps the layouts from stretching these controls vertically.
    for (QWidget* widget : row) widget->setFixedHeight(height);
}

} // namespace

// setCentralWidget must come before CreatePanelTop, because that builder parents PanelTop to
// centralWidget().
void TFMain::CreateControls() {
    // The window, its list and its dialogs all take the desktop's font: no font of our own.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(client);
    // With no margins and no spacing, PanelTop and Panel1 sit flush against each other.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    CreatePanelTop();
    column->addWidget(PanelTop);

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // A one-pixel plain box draws the line around the three lower areas.
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Plain);
    Panel1->setLineWidth(1);
    auto* areas = new QVBoxLayout(Panel1);
    // The 1-pixel contents margin keeps the children inside the box's line.
    areas->setContentsMargins(1, 1, 1, 1);
    areas->setSpacing(0);
    // Stretch 1 gives all extra height to Panel1, while PanelTop keeps its fixed height.
    column->addWidget(Panel1, 1);

    CreatePanelURLEntry();
    areas->addWidget(PanelURLEntry);
    CreateListView();
    // Inside Panel1 only the list stretches; the URL and settings areas keep their own heights.
    areas->addWidget(LVBook, 1);
    CreatePanelSettings();
    areas->addWidget(PanelSettings);

    // Panel1 comes before PanelTop; inside it the URL area, the list, then the settings area.
    setTabOrder(EVideoEntry, BDownload);
    setTabOrder(BDownload, LVBook);
    setTabOrder(LVBook, EdDir);
    setTabOrder(EdDir, BSelectDir);
    setTabOrder(BSelectDir, CBVideoFor);
    // The example and Find Videos come last: the address box is where typing starts.
    setTabOrder(CBVideoFor, Label4);
    setTabOrder(Label4, LBFindVideos);
}

void TFMain::CreatePanelTop() {
    // Needs the central widget already set; CreateControls does this first.
    PanelTop = new QFrame(centralWidget());
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setFrameShape(QFrame::Panel);
    PanelTop->setFrameShadow(QFrame::Raised);
    PanelTop->setLineWidth(1);
    auto* row = new QHBoxLayout(PanelTop);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);

    ToolBar1 = new QToolBar(PanelTop);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(tr("Toolbar"));
    // The toolbar cannot be dragged or torn off, so it stays inside PanelTop.
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const int iconSide = ToolbarIconSide(ToolBar1);
    ToolBar1->setIconSize(QSize(iconSide, iconSide));
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    // The borders use the palette's light and mid colours, so they follow the desktop theme. Zero
    // spacing and padding mean the only gaps are the button sizes set below and the addSeparator
    // widgets.
    ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { border-top: 1px solid palette(light); "
                       "border-bottom: 1px solid palette(mid); spacing: 0px; padding: 0px; }"
                       "QToolButton { padding: 0px; margin: 0px; }"));

    // action is a reference to the member pointer, so each call also fills TBAddVideo, TBConvert
    // and so on. The action is owned by the window; the same hint serves as tooltip, status tip
    // and accessible description.
    auto addButton = [this](QAction*& action, const char* name, const char* themeIcon,
                            const char* icon, const char* caption, const char* hint) {
        action = new QAction(ThemeIconOr(themeIcon, QString::fromLatin1(icon)), tr(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(tr(hint));
        action->setStatusTip(tr(hint));
        ToolBar1->addAction(action);
        // widgetForAction returns the button the toolbar made for the action, which exists only
        // after addAction.
        QWidget* button = ToolBar1->widgetForAction(action);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        // 51 wide as designed, wider only where our font needs more room for the caption.
        const int captionWidth =
            button->fontMetrics().horizontalAdvance(action->text()) + ToolCaptionMargin;
        // 36 high as designed, higher where the caption under the icon needs it.
        const int height = std::max(ToolButtonHeight, button->sizeHint().height());
        // Example: a caption measuring 45 px gives 55, so the button is 55 wide; one measuring 25
        // px gives 35, so it stays 51.
        button->setFixedSize(std::max(ToolButtonWidth, captionWidth), height);
        // The menus and their keys reach the same commands; the buttons stay out of the Tab
        // order, but a screen reader names them.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(tr(caption));
        button->setAccessibleDescription(tr(hint));
    };
    // A plain empty widget gives an exact 8-pixel gap with no line, unlike a toolbar separator.
    auto addSeparator = [this]() {
        auto* gap = new QWidget(ToolBar1);
        gap->setFixedWidth(ToolSeparatorWidth);
        ToolBar1->addWidget(gap);
    };
    // QT_TR_NOOP only marks the text for extraction; addButton translates it with tr at run time.
    addButton(TBAddVideo, "TBAddVideo", "list-add", ":/icons/add-url.png", QT_TR_NOOP("Add URL"),
              QT_TR_NOOP("Add Video URL"));
    addSeparator();
    addButton(TBConvert, "TBConvert", "video-x-generic", ":/icons/convert.png",
              QT_TR_NOOP("Convert"), QT_TR_NOOP("Convert Local Videos"));
    addSeparator();
    addButton(TBPlay, "TBPlay", "media-playback-start", ":/icons/play.png", QT_TR_NOOP("Play"),
              QT_TR_NOOP("Play Video"));
    addSeparator();
    addButton(TBOptions, "TBOptions", "preferences-system", ":/icons/settings.png",
              QT_TR_NOOP("Settings"), QT_TR_NOOP("Settings"));
    addSeparator();
    addButton(TBHelp, "TBHelp", "help-contents", ":/icons/help.png", QT_TR_NOOP("Help"),
              QT_TR_NOOP("Help"));
    addSeparator();
    // Stretch 1 makes the toolbar take the row's width and pushes the animation to the right edge.
    row->addWidget(ToolBar1, 1);

    RxGIFAnimator1 = new QLabel(PanelTop);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setAccessibleName(tr("Activity"));
    RxGIFAnimator1->setAccessibleDescription(tr("Moves while entries are downloaded or converted"));
    RxGIFAnimator1->setFixedSize(AnimationWidth, AnimationHeight);
    RxGIFAnimator1->setAlignment(Qt::AlignCenter);
    // Scaled contents draws every frame of the GIF at 32 by 37, whatever the frame size.
    RxGIFAnimator1->setScaledContents(true);
    // The movie is parented to its label, so it is deleted with the label; nothing here starts it.
    busyMovie_ = new QMovie(QStringLiteral(":/busy.gif"), QByteArray(), RxGIFAnimator1);
    RxGIFAnimator1->setMovie(busyMovie_);
    row->addWidget(RxGIFAnimator1, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Example: a toolbar hint of 45 with a 1-pixel frame gives 45 + 2 + 2 = 49, so the panel is 49
    // high; a smaller hint leaves it at 41.
    PanelTop->setFixedHeight(
        std::max(PanelTopHeight, ToolBar1->sizeHint().height() + 2 * PanelTop->frameWidth() + 2));
}

void TFMain::CreatePanelURLEntry() {
    PanelURLEntry = new QWidget(Panel1);
    PanelURLEntry->setObjectName(QStringLiteral("PanelURLEntry"));
    // Only a minimum, so the column layout below can give the area more height.
    PanelURLEntry->setMinimumHeight(PanelURLEntryHeight);

    Label1 = new QLabel(tr("URL Video:"), PanelURLEntry);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Shows the text "Example:  " followed by ExampleWatchUrl, and uses the same text as its
    // accessible name.
    Label4 = new ClickLabel(tr("Example:  ") + Text(ExampleWatchUrl), PanelURLEntry);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAccessibleName(tr("Example:  ") + Text(ExampleWatchUrl));
    Label4->setAccessibleDescription(tr("Puts this example address into the URL Video box"));
    // On a screen too narrow for it the example gives way first.
    Label4->setMinimumWidth(1);
    LBFindVideos = new ClickLabel(tr("Find Videos"), PanelURLEntry);
    LBFindVideos->setObjectName(QStringLiteral("LBFindVideos"));
    LBFindVideos->setAccessibleName(tr("Find Videos"));
    LBFindVideos->setAccessibleDescription(tr("Opens the video site's search in your web browser"));
    // Styled as a link: bold, underlined and in ReadableLinkColour, set on the WindowText role
    // that a label draws its text with.
    QFont link = LBFindVideos->font();
    link.setBold(true);
    link.setUnderline(true);
    LBFindVideos->setFont(link);
    QPalette linkColours = LBFindVideos->palette();
    linkColours.setColor(QPalette::WindowText, ReadableLinkColour(linkColours));
    LBFindVideos->setPalette(linkColours);

    EVideoEntry = new QLineEdit(PanelURLEntry);
    EVideoEntry->setObjectName(QStringLiteral("EVideoEntry"));
    EVideoEntry->setAccessibleName(tr("URL Video"));
    EVideoEntry->setAccessibleDescription(
        tr("The address of a video's watch page; Enter adds it to the list"));
    Label1->setBuddy(EVideoEntry);
    BDownload = new QPushButton(tr("Add"), PanelURLEntry);
    BDownload->setObjectName(QStringLiteral("BDownload"));
    BDownload->setAccessibleName(tr("Add"));
    BDownload->setAccessibleDescription(tr("Adds the video at this address to the list"));
    // Lets Enter press Add while the button has the focus.
    BDownload->setAutoDefault(true);
    // Example: a caption 30 px wide gives 46, so the button stays 50 wide; one 40 px wide gives
    // 56.
    BDownload->setFixedWidth(std::max(
        AddButtonWidth, BDownload->fontMetrics().horizontalAdvance(BDownload->text()) + 16));
    // The edit and the Add button get one shared height.
    MatchHeights({EVideoEntry, BDownload});

    // The labels keep their designed places; the edit takes every extra pixel of width.
    auto* labels = new QHBoxLayout;
    labels->setSpacing(0);
    labels->addWidget(Label1);
    // This places Label4 at x = 80 in the panel: with Label1 50 wide, the spacing is 80 - 8 - 50 =
    // 22, and 8 + 50 + 22 = 80. A wide Label1 still gets 7.
    labels->addSpacing(std::max(ButtonGap, 80 - PanelMargin - Label1->sizeHint().width()));
    labels->addWidget(Label4);
    labels->addSpacing(GapAfterExample);
    labels->addWidget(LBFindVideos);
    // The trailing stretch keeps the three labels at their natural widths, grouped at the left.
    labels->addStretch(1);
    auto* entry = new QHBoxLayout;
    entry->setSpacing(ButtonGap);
    entry->addWidget(EVideoEntry, 1);
    entry->addWidget(BDownload);
    auto* column = new QVBoxLayout(PanelURLEntry);
    // Margins are 8 on the left and top, 11 on the right and 4 at the bottom; the settings grid
    // uses the same ones.
    column->setContentsMargins(PanelMargin, PanelMargin, PanelMargin + 3, PanelMargin / 2);
    column->setSpacing(3);
    column->addLayout(labels);
    column->addLayout(entry);
    // Extra height goes below the two rows instead of between them.
    column->addStretch(1);
}

void TFMain::CreateListView() {
    LVBook = new TListViewData(Panel1);
    LVBook->setObjectName(QStringLiteral("LVBook"));
    LVBook->setAccessibleName(tr("Entries"));
    LVBook->setAccessibleDescription(
        tr("The videos and files added, one row each, with their status and progress"));
    // Widths of 0 or less in EntryColumnWidths are passed as -1; titles are translated in the
    // EntryList context.
    for (int column = 0; column < EntryColumnCount; ++column) {
        const int width = EntryColumnWidths[column] > 0 ? EntryColumnWidths[column] : -1;
        LVBook->lvdAddColumn(QCoreApplication::translate("EntryList", EntryColumnTitles[column]),
                             width);
    }
    // The list only emits customContextMenuRequested; ConnectHandlers turns that signal into the
    // popup.
    LVBook->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sources and names cut off by their column show whole in a tooltip.
    auto* tips = new CutTextTips(LVBook);
    LVBook->setItemDelegateForColumn(ColumnSource, tips);
    LVBook->setItemDelegateForColumn(ColumnName, tips);
    InstallStatusCell(LVBook, state_);
}

void TFMain::CreatePanelSettings() {
    PanelSettings = new QWidget(Panel1);
    PanelSettings->setObjectName(QStringLiteral("PanelSettings"));
    // Only a minimum, like the URL area's.
    PanelSettings->setMinimumHeight(PanelSettingsHeight);

    Label2 = new QLabel(tr("Destination Folder:"), PanelSettings);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(tr("Video Format:"), PanelSettings);
    Label3->setObjectName(QStringLiteral("Label3"));

    EdDir = new QLineEdit(PanelSettings);
    EdDir->setObjectName(QStringLiteral("EdDir"));
    EdDir->setAccessibleName(tr("Destination Folder"));
    EdDir->setAccessibleDescription(
        tr("Where converted videos are put; choose it with the button beside"));
    Label2->setBuddy(EdDir);
    MakeFolderField(EdDir);

    BSelectDir = new QPushButton(QStringLiteral("..."), PanelSettings);
    BSelectDir->setObjectName(QStringLiteral("BSelectDir"));
    BSelectDir->setAccessibleName(tr("Choose Destination Folder"));
    BSelectDir->setAutoDefault(true);
    // Example: "..." measuring 12 px gives 24, so the button stays 25 wide.
    BSelectDir->setFixedWidth(std::max(
        FolderButtonWidth, BSelectDir->fontMetrics().horizontalAdvance(BSelectDir->text()) + 12));

    CBVideoFor = new QComboBox(PanelSettings);
    CBVideoFor->setObjectName(QStringLiteral("CBVideoFor"));
    CBVideoFor->setAccessibleName(tr("Video Format"));
    CBVideoFor->setAccessibleDescription(tr("The format new entries are converted to"));
    Label3->setBuddy(CBVideoFor);
    // The dropdown shows at most ten formats before it scrolls.
    CBVideoFor->setMaxVisibleItems(10);
    // The longest format name decides only the list's minimum, not the window's.
    CBVideoFor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the list's width is based on 12 characters plus room for an icon.
    CBVideoFor->setMinimumContentsLength(12);
    MatchHeights({EdDir, BSelectDir, CBVideoFor});

    // Row 0 holds the labels and row 1 the fields; the columns are folder edit, folder button,
    // gap, format list. Label2 spans the edit and the button, so its width does not widen the
    // button column.
    auto* grid = new QGridLayout(PanelSettings);
    grid->setContentsMargins(PanelMargin, PanelMargin, PanelMargin + 3, PanelMargin / 2);
    // With no spacing, the button sits against the edit, and the only horizontal gap is the spacer
    // in column 2.
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->addWidget(Label2, 0, 0, 1, 2);
    grid->addWidget(Label3, 0, 3);
    grid->addWidget(EdDir, 1, 0);
    grid->addWidget(BSelectDir, 1, 1);
    // The spacer is 15 wide, never grows sideways, and has no height.
    grid->addItem(new QSpacerItem(FormatListGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 1,
                  2);
    grid->addWidget(CBVideoFor, 1, 3);
    // Only columns 0 and 3 stretch, so the button and gap columns keep their fixed widths.
    grid->setColumnStretch(0, FolderEditWidth);
    grid->setColumnStretch(3, FormatListWidth);
    // Row 2 is empty; its stretch pushes the two filled rows to the top of the area.
    grid->setRowStretch(2, 1);
}
