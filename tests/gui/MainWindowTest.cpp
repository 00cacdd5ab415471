// The main window without running jobs: start-up, layout, menus and keys, enabling rules,
// panels, help, play and the settings panel.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <filesystem>
#include <fstream>

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "app/ClickLabel.h"
#include "app/EntryDialog.h"
#include "app/OptionsDialog.h"
#include "app/ShellHelpers.h"
#include "app/TipDialog.h"
#include "presets/Presets.h"

namespace {

// The nine controls whose state follows the focused entry, and the commands that stay enabled.
struct FocusedCommands {
    bool play;
    bool deleteEntry;
    bool stop;
    bool resume;
};

// Reads only the File-menu actions. That is enough because TwinsAgree separately checks that the
// popup and toolbar copies follow them.
FocusedCommands StatesOf(TFMain& window) {
    return {window.PlayVideo1->isEnabled(), window.DeleteEntry1->isEnabled(),
            window.Stop1->isEnabled(), window.Resume1->isEnabled()};
}

// True only when each popup-menu action (the names ending in 2) and the toolbar Play button match
// their File-menu counterpart. TBPlay is compared with PlayVideo1, so play has three controls and
// delete, stop and resume two each, nine in all.
bool TwinsAgree(TFMain& window) {
    return window.PlayVideo2->isEnabled() == window.PlayVideo1->isEnabled() &&
           window.TBPlay->isEnabled() == window.PlayVideo1->isEnabled() &&
           window.DeleteEntry2->isEnabled() == window.DeleteEntry1->isEnabled() &&
           window.Stop2->isEnabled() == window.Stop1->isEnabled() &&
           window.Resume2->isEnabled() == window.Resume1->isEnabled();
}

// Thirteen actions from the File, Options and Help menus, the popup menu and the toolbar that must
// stay enabled whatever the list holds. The loop returns false at the first disabled one, so a
// failing check does not say which action it was.
bool AlwaysEnabledAreEnabled(TFMain& window) {
    for (QAction* item :
         {window.AddVideo1, window.ConvertLocalVideo1, window.OpenOutputFolder1, window.Settings1,
          window.AddVideo2, window.ConvertLocalVideos1, window.OpenOutputFolder2, window.TBAddVideo,
          window.TBConvert, window.TBOptions, window.TBHelp, window.Exit1, window.Index1})
        if (!item->isEnabled()) return false;
    return true;
}

// Action texts hold the caption and the shortcut separated by a tab. Section 0 keeps everything
// before the first tab, or the whole text when there is no tab.
QString Caption(QAction* item) {
    return item->text().section(QLatin1Char('\t'), 0, 0);
}
// Returns everything after the first tab. An action with no tab yields an empty string, which is
// what the rows without a shortcut compare against.
QString ShortcutOf(QAction* item) {
    return item->text().section(QLatin1Char('\t'), 1);
}

} // namespace

// Each test starts its own main window over fresh program folders and checks it through the
// window's public widgets and through the recorder in shell_. No download job is ever started.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowOpensAtTheDesignedSizeAndGrows();
    void placeAndColumnsSurviveARestart();
    void firstStartCreatesFoldersAndShowsEverything();
    void missingDestinationBecomesTheDownloadFolder();
    void installedResultsGoToTheVideosFolder();
    void foldersThatCannotTakeFilesAreRefusedAtStartAndByTheButton();
    void menusHaveEveryCaptionAndShortcut();
    void toolBarAndPanelsAreLaidOut();
    void emptyListDisablesTheFocusedCommands();
    void enablingFollowsTheFocusedEntry_data();
    void enablingFollowsTheFocusedEntry();
    void lastEntryIsFocusedAtActivation();
    void delInTheEditNeverDeletesACharacter();
    void windowKeysReachTheirCommands();
    void exampleLabelFillsTheEdit();
    void hidingAllPanelsSurvivesARestart();
    void helpOpensTheManualFromEverywhere();
    void doubleClickPlaysOnlyFinishedEntries();
    void playFailureShowsThePath();
    void webPagesReportFailure();
    void folderButtonChangesTheFolderAndSoonTheFile();
    void cancelledFolderPickerChangesNothing();
    void formatListStoresThePreset();
    void cellTextsComeFromTheEntries();
    void addressesReadDecodedAndStayExact();
    void cutSourcesAndNamesShowWholeInATooltip();
    void finishedEntriesCloseWithoutQuestion();
    void pendingEntriesComeBackCancelledAndKeepTheirFiles();

private:
    // Recreated in init and dropped in cleanup, so every test function, and every row of a
    // data-driven one, starts with a new recorder. Its boxes, opened paths, answer and openResult
    // are read or set by the tests.
    std::unique_ptr<ShellRecorder> shell_;
};

// The update check must never leave this machine: every request goes to a closed port.
void MainWindowTest::initTestCase() {
    // Port 9 on the loopback address is the discard port. With this proxy set, any HTTP request is
    // sent there instead of to the real host.
    qputenv("http_proxy", "http://127.0.0.1:9");
    // Both spellings of the bypass list are cleared, so no host name can skip the proxy.
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
}

void MainWindowTest::init() {
    shell_ = std::make_unique<ShellRecorder>();
}
void MainWindowTest::cleanup() {
    shell_.reset();
}

void MainWindowTest::windowOpensAtTheDesignedSizeAndGrows() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    // As designed at the desktop's usual font, on a screen larger than that.
    QCOMPARE(window->size(), QSize(589, 446 - 6 - 19));
    QCOMPARE(window->windowTitle(), QString::fromUtf8(AppTitle));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // A sensible minimum: every panel's controls still fit.
    const QString minimum = QStringLiteral("%1x%2").arg(window->minimumWidth()).arg(window->minimumHeight());
    // The minimum must lie between 250 and 589 wide and between 200 and 421 high, so it is never
    // larger than the opening size. On failure the message prints the actual minimum as "WxH".
    QVERIFY2(window->minimumWidth() >= 250 && window->minimumWidth() <= 589, qPrintable(minimum));
    QVERIFY2(window->minimumHeight() >= 200 && window->minimumHeight() <= 421, qPrintable(minimum));

    // The extra width goes to the address, the folder, the format list and the columns.
    const int edit = window->EVideoEntry->width();
    const int folder = window->EdDir->width();
    const int formats = window->CBVideoFor->width();
    const int source = window->LVBook->horizontalHeader()->sectionSize(ColumnSource);
    const int name = window->LVBook->horizontalHeader()->sectionSize(ColumnName);
    // Adds 400 pixels of width and keeps the height at 421. Every gain checked below therefore
    // comes from the extra width alone.
    window->resize(589 + 400, 421);
    // The layout settles through queued events. The third argument pumps events for up to 10 ms
    // per poll, until the edit has gained at least 390 of the 400 pixels or 10 seconds pass.
    QVERIFY(WaitFor([&] { return window->EVideoEntry->width() >= edit + 390; },
                    std::chrono::seconds(10),
                    [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
    // The Add button keeps its fixed 50 pixels. The folder edit and the format list share one row
    // and the two columns share another, so their gains are measured against their own rows.
    QCOMPARE(window->BDownload->width(), 50);
    QVERIFY(window->EdDir->width() > folder + 100);
    QVERIFY(window->CBVideoFor->width() > formats + 100);
    QVERIFY(window->LVBook->horizontalHeader()->sectionSize(ColumnSource) > source + 80);
    QVERIFY(window->LVBook->horizontalHeader()->sectionSize(ColumnName) > name + 80);
}

void MainWindowTest::placeAndColumnsSurviveARestart() {
    ProgramFolders folders;
    folders.writeSettings();
    // An odd position and size, different from the designed 589 by 421, so restoring the designed
    // size could not pass by chance.
    const QRect placed(120, 90, 700, 500);
    {
        auto window = StartMainWindow(folders);
        window->setGeometry(placed);
        // setGeometry may be applied by the platform later. The loop waits until the window really
        // reports the requested rectangle before the columns are changed.
        QVERIFY(WaitFor([&] { return window->geometry() == placed; }, std::chrono::seconds(10),
                        [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
        // The columns are resized after the geometry is set. Both are saved when the first window
        // is destroyed at the end of this block.
        window->LVBook->horizontalHeader()->resizeSection(ColumnSource, 123);
        window->LVBook->horizontalHeader()->resizeSection(ColumnName, 234);
    }
    // window.ini is the file the window's place goes to, separate from the settings file.
    QVERIFY(std::filesystem::exists(folders.dataFile("window.ini")));
    // The settings file keeps its layout: nothing of the window's place is in it.
    auto window = StartMainWindow(folders);
    // The comparisons are exact: the second start must restore the rectangle to the pixel and both
    // column widths as they were set.
    QCOMPARE(window->geometry(), placed);
    QCOMPARE(window->LVBook->horizontalHeader()->sectionSize(ColumnSource), 123);
    QCOMPARE(window->LVBook->horizontalHeader()->sectionSize(ColumnName), 234);
}

void MainWindowTest::firstStartCreatesFoldersAndShowsEverything() {
    // Unlike the other tests, no settings file is written first, so this start is a first start.
    ProgramFolders folders;
    int tipsShown = 0;
    QString tipCaption;
    // The handler is registered before StartMainWindow so it is ready when the tip dialog opens
    // during start-up. Closing it through its own button lets the start continue; a modal left
    // open would block.
    WhenModalOpens<TFTip>([&](TFTip* tip) {
        ++tipsShown;
        tipCaption = tip->windowTitle();
        tip->BitBtnCloseClick();
    });
    auto window = StartMainWindow(folders);
    // Exactly one tip must appear. The counter would reach 2 if the dialog were shown again.
    QVERIFY(WaitFor([&] { return tipsShown == 1; }, std::chrono::seconds(10),
                    [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
    QCOMPARE(tipCaption, QStringLiteral("Quick start"));

    // Both folders are made inside the data folder. The edit and the in-memory temp setting point
    // at them.
    QVERIFY(std::filesystem::is_directory(folders.dataFile("Download")));
    QVERIFY(std::filesystem::is_directory(folders.dataFile("Temp")));
    QCOMPARE(window->EdDir->text(), QString::fromStdString(folders.dataFile("Download")));
    QCOMPARE(QString::fromUtf8(window->state().settings.tempFolder),
             QString::fromStdString(folders.dataFile("Temp")));
    QVERIFY(window->PanelTop->isVisible());
    QVERIFY(window->PanelURLEntry->isVisible());
    QVERIFY(window->PanelSettings->isVisible());
    QVERIFY(window->ViewToolbar1->isChecked());
    QVERIFY(window->ViewURLEntry1->isChecked());
    QVERIFY(window->ViewSettings1->isChecked());
    // An empty list reports a count of 0 and a focused index of -1.
    QCOMPARE(window->LVBook->lvdGetCount(), 0);
    QCOMPARE(window->LVBook->lvdIndexFocused(), -1);
    QCOMPARE(window->CBVideoFor->currentIndex(), PresetIndexById(DefaultPresetId));
    QVERIFY(!window->RxGIFAnimator1->isVisible());
    // The settings file and the entry list are both expected in the data folder.
    QCOMPARE(window->settingsPath(), folders.dataFile(SettingsFileName));
    QCOMPARE(window->entryListPath(), folders.dataFile(EntryListFileName));

    // Destroying the window runs its shutdown, which the two checks below rely on.
    window.reset();
    // Shutdown wrote both files.
    QVERIFY(std::filesystem::exists(folders.dataFile(SettingsFileName)));
    QVERIFY(std::filesystem::exists(folders.dataFile(EntryListFileName)));
}

// Installed, a new user's results go to the videos folder's Vidferry, shown in the normal text
// colour; a destination already chosen stays.
void MainWindowTest::installedResultsGoToTheVideosFolder() {
    ProgramFolders folders;
    // Clearing the first byte leaves the stored destination empty, which is the case of a new
    // user.
    folders.writeSettings([](AppSettings& settings) { settings.destFolder[0] = '\0'; });
    const std::string videos = folders.path("home/Videos/Vidferry");
    {
        // The second argument supplies the videos folder. With no destination stored, the window
        // shows it and creates it, and the Download fallback is never made.
        auto window = StartMainWindow(folders, videos);
        QCOMPARE(window->EdDir->text(), QString::fromStdString(videos));
        QVERIFY(std::filesystem::is_directory(videos));
        QVERIFY(!std::filesystem::exists(folders.dataFile("Download")));
        // Read-only, but not greyed out: its text has the edit's own colours.
        QVERIFY(window->EdDir->isEnabled());
        QVERIFY(window->EdDir->isReadOnly());
        // NoFocus keeps Tab from stopping on the folder edit, while the edit stays enabled so its
        // text is not drawn greyed.
        QCOMPARE(window->EdDir->focusPolicy(), Qt::NoFocus);
        const QPalette colours = window->EdDir->palette();
        QCOMPARE(colours.color(QPalette::Active, QPalette::Text),
                 QApplication::palette().color(QPalette::Active, QPalette::Text));
    }
    // The second start stores an existing chosen folder. Although the same videos path is passed
    // again, the stored destination wins.
    const std::string chosen = folders.path("chosen");
    std::filesystem::create_directories(chosen);
    folders.writeSettings(
        [&](AppSettings& settings) { StrCopyN(settings.destFolder, chosen.c_str(), PathBufferSize); });
    auto window = StartMainWindow(folders, videos);
    QCOMPARE(window->EdDir->text(), QString::fromStdString(chosen));
}

void MainWindowTest::missingDestinationBecomesTheDownloadFolder() {
    ProgramFolders folders;
    const std::string chosen = folders.path("chosen");
    std::filesystem::create_directories(chosen);
    folders.writeSettings([&](AppSettings& settings) {
        // The destination points to a path that does not exist; the temp folder is a valid,
        // existing one.
        StrCopyN(settings.destFolder, "/no/such/drive/videos", PathBufferSize);
        StrCopyN(settings.tempFolder, chosen.c_str(), PathBufferSize);
    });
    auto window = StartMainWindow(folders);
    // Only the missing destination is replaced, by the Download folder. The valid temp folder is
    // kept and no Temp folder is created.
    QCOMPARE(window->EdDir->text(), QString::fromStdString(folders.dataFile("Download")));
    QVERIFY(std::filesystem::is_directory(folders.dataFile("Download")));
    QCOMPARE(std::string(window->state().settings.tempFolder), chosen);
    QVERIFY(!std::filesystem::exists(folders.dataFile("Temp")));
    // A folder that is simply gone (an unplugged disk) is replaced without a word.
    QVERIFY(shell_->boxes.empty());
}

void MainWindowTest::foldersThatCannotTakeFilesAreRefusedAtStartAndByTheButton() {
    ProgramFolders folders;
    const std::string file = folders.path("videos");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the window starts.
    std::ofstream(file) << "a file where the folder was";
    folders.writeSettings([&](AppSettings& settings) {
        StrCopyN(settings.destFolder, file.c_str(), PathBufferSize);
        // /sys is a directory that cannot be written, so the temp folder is refused for a
        // different reason than the destination.
        StrCopyN(settings.tempFolder, "/sys", PathBufferSize);
    });
    auto window = StartMainWindow(folders);
    const std::string download = folders.dataFile("Download");
    const std::string temp = folders.dataFile("Temp");
    QCOMPARE(window->EdDir->text(), QString::fromStdString(download));
    QCOMPARE(std::string(window->state().settings.tempFolder), temp);
    QVERIFY(std::filesystem::is_directory(download));
    QVERIFY(std::filesystem::is_directory(temp));
    // The two boxes at start come in this order: the destination first, then the temp folder. Each
    // names the path refused and the fallback used.
    const std::vector<std::string> atStart = {
        "Could not use " + file + " as the destination folder: it is not a folder.\n" +
            download + " is used instead until you choose another in Settings.",
        "Could not use /sys as the temp folder: it cannot be written.\n" + temp +
            " is used instead until you choose another in Settings.",
    };
    std::vector<std::string> shown;
    for (const auto& box : shell_->boxes) shown.push_back(box.text);
    QCOMPARE(shown, atStart);

    // The folder button refuses such a folder too, and the one shown stays. (The picker is
    // shown /sys, not /proc: Qt remembers the last folder for every later picker, and reading
    // some files of /proc never ends.)
    WhenModalOpens<QFileDialog>([](QFileDialog* dialog) {
        dialog->setDirectory(QStringLiteral("/sys"));
        static_cast<QDialog*>(dialog)->accept();
    });
    // The click opens the picker, and the handler above accepts /sys. That adds a third box to the
    // two from start-up, hence index 2.
    QTest::mouseClick(window->BSelectDir, Qt::LeftButton);
    QCOMPARE(shell_->boxes.size(), size_t{3});
    QCOMPARE(shell_->boxes[2].text, std::string("Could not use /sys as the destination folder: "
                                                "it cannot be written.\nChoose another folder."));
    // The refused choice changes neither the edit nor the setting. Both still hold the Download
    // fallback chosen at start.
    QCOMPARE(window->EdDir->text(), QString::fromStdString(download));
    QCOMPARE(std::string(window->state().settings.destFolder), download);
    // The plain file that stood where the destination was is left with its original contents.
    QCOMPARE(Sandbox::read(file), std::string("a file where the folder was"));
}

void MainWindowTest::menusHaveEveryCaptionAndShortcut() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    struct Row {
        QAction* item;
        const char* caption;
        QString shortcut;
    };
    // Keys are rendered as native text, as the menus show them, so the expected strings match on
    // any platform's key names.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return QKeySequence(QKeyCombination(m, k)).toString(QKeySequence::NativeText);
    };
    const std::vector<Row> rows = {
        {window->AddVideo1, "&Add URL Video", key(Qt::Key_Insert)},
        {window->ConvertLocalVideo1, "&Convert Local Videos",
         key(Qt::Key_Insert, Qt::ControlModifier)},
        {window->DeleteEntry1, "&Delete Entry", key(Qt::Key_Delete)},
        {window->Stop1, "&Stop Download", key(Qt::Key_T, Qt::ControlModifier)},
        {window->Resume1, "&Resume Download", key(Qt::Key_R, Qt::ControlModifier)},
        {window->OpenOutputFolder1, "&Open Destination Folder", {}},
        {window->PlayVideo1, "&Play Video", {}},
        {window->Exit1, "&Exit", key(Qt::Key_F4, Qt::AltModifier)},
        {window->Settings1, "&Settings", key(Qt::Key_E, Qt::ControlModifier)},
        {window->ViewToolbar1, "Show &Toolbar", {}},
        {window->ViewURLEntry1, "Show &URL Entry", {}},
        {window->ViewSettings1, "Show &Main Settings", {}},
        {window->Index1, "&Index", key(Qt::Key_F1)},
        {window->TipoftheDay1, "&Tip of the Day", {}},
        {window->ProgramHomePage1, "&Program Home Page", {}},
        {window->UpdateExtractor1, "&Update the Extractor...", {}},
        {window->About1, "&About", {}},
        {window->AddVideo2, "&Add URL Video", key(Qt::Key_Insert)},
        {window->ConvertLocalVideos1, "&Convert Local Videos",
         key(Qt::Key_Insert, Qt::ControlModifier)},
        {window->DeleteEntry2, "&Delete Entry", key(Qt::Key_Delete)},
        {window->Stop2, "&Stop Download", key(Qt::Key_T, Qt::ControlModifier)},
        {window->Resume2, "&Resume Download", key(Qt::Key_R, Qt::ControlModifier)},
        {window->OpenOutputFolder2, "&Open Destination Folder", {}},
        {window->PlayVideo2, "&Play Video", {}},
        {window->ConvertAgain1, "Convert A&gain As...", {}},
        {window->Details1, "De&tails", {}},
    };
    // The caption is passed as the failure message so that a failing row can be identified.
    for (const Row& row : rows) {
        QVERIFY2(Caption(row.item) == QString::fromUtf8(row.caption), row.caption);
        QVERIFY2(ShortcutOf(row.item) == row.shortcut, row.caption);
    }
    QCOMPARE(window->ViewToolbar1->isCheckable(), true);

    // Exactly three top-level menus. The menu object named edit1 carries the Options caption.
    const QList<QAction*> bar = window->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Options"));
    QCOMPARE(bar[2]->text(), QStringLiteral("&Help"));

    // Order with separators, by object name.
    auto names = [](QMenu* menu) {
        QStringList list;
        for (QAction* item : menu->actions()) list << item->objectName();
        return list.join(QLatin1Char(' '));
    };
    QCOMPARE(names(window->File1),
             QStringLiteral("AddVideo1 ConvertLocalVideo1 DeleteEntry1 N5 Stop1 Resume1 N3 "
                            "OpenOutputFolder1 PlayVideo1 N1 Exit1"));
    QCOMPARE(names(window->edit1),
             QStringLiteral("Settings1 N2 ViewToolbar1 ViewURLEntry1 ViewSettings1"));
    QCOMPARE(names(window->Help1),
             QStringLiteral("Index1 TipoftheDay1 N7 ProgramHomePage1 UpdateExtractor1 About1"));
    QCOMPARE(names(window->PopupMenu1),
             QStringLiteral("AddVideo2 ConvertLocalVideos1 DeleteEntry2 N4 Stop2 Resume2 "
                            "N6 OpenOutputFolder2 PlayVideo2 ConvertAgain1 N7 Details1"));
    // Both the File and the Help menus carry the same help context.
    QCOMPARE(HelpContextOf(window->File1), MainMenuHelpContext);
    QCOMPARE(HelpContextOf(window->Help1), MainMenuHelpContext);
}

void MainWindowTest::toolBarAndPanelsAreLaidOut() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    struct Button {
        QAction* action;
        const char* caption;
        const char* hint;
    };
    const std::vector<Button> buttons = {{window->TBAddVideo, "Add URL", "Add Video URL"},
                                         {window->TBConvert, "Convert", "Convert Local Videos"},
                                         {window->TBPlay, "Play", "Play Video"},
                                         {window->TBOptions, "Settings", "Settings"},
                                         {window->TBHelp, "Help", "Help"}};
    // Starting at -9 makes the first check x >= -1, which any button passes. After that, a button
    // whose last pixel is 50 requires the next one to start at 58 or later.
    int lastRight = -9;
    for (const Button& button : buttons) {
        QCOMPARE(button.action->text(), QString::fromUtf8(button.caption));
        QCOMPARE(button.action->toolTip(), QString::fromUtf8(button.hint));
        QWidget* widget = window->ToolBar1->widgetForAction(button.action);
        QVERIFY(widget != nullptr);
        QVERIFY(widget->width() >= 51);
        // 36 high as designed, or what the caption under the icon needs.
        QCOMPARE(widget->height(), std::max(36, widget->sizeHint().height()));
        // The caption is never cut.
        QVERIFY(widget->fontMetrics().horizontalAdvance(button.action->text()) < widget->width());
        // Left to right with an 8-pixel separator after each.
        QVERIFY2(widget->x() >= lastRight + 8,
                 qPrintable(QStringLiteral("%1 %2").arg(widget->x()).arg(lastRight)));
        lastRight = widget->geometry().right();
        // The cast relies on the widget the toolbar made for an action being a tool button.
        QCOMPARE(static_cast<QToolButton*>(widget)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    QVERIFY(window->PanelTop->height() >= 41);
    QVERIFY(window->PanelURLEntry->height() >= 57);
    QVERIFY(window->PanelSettings->height() >= 56);
    QCOMPARE(window->RxGIFAnimator1->size(), QSize(32, 37));

    QCOMPARE(window->Label1->text(), QStringLiteral("URL Video:"));
    QCOMPARE(window->Label1->pos(), QPoint(8, 8));
    QCOMPARE(window->Label4->text(),
             QStringLiteral("Example:  ") + QString::fromUtf8(ExampleWatchUrl));
    // The example label is on the same row as "URL Video:", at y 8, and at least 80 pixels in.
    QVERIFY(window->Label4->x() >= 80 && window->Label4->y() == 8);
    QCOMPARE(window->Label4->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(window->LBFindVideos->text(), QStringLiteral("Find Videos"));
    QVERIFY(window->LBFindVideos->font().bold());
    QVERIFY(window->LBFindVideos->font().underline());
    QVERIFY(window->LBFindVideos->x() > window->Label4->geometry().right());
    QVERIFY(window->LBFindVideos->geometry().right() < window->PanelURLEntry->width());
    // The address edit fills the row up to the Add button, 50 wide at the right.
    QCOMPARE(window->EVideoEntry->x(), 8);
    QVERIFY(window->EVideoEntry->y() > window->Label1->geometry().bottom());
    QVERIFY(window->EVideoEntry->width() >= 500);
    QVERIFY(window->EVideoEntry->height() >= 21);
    QCOMPARE(window->BDownload->text(), QStringLiteral("Add"));
    QCOMPARE(window->BDownload->width(), 50);
    QCOMPARE(window->BDownload->height(), window->EVideoEntry->height());
    QVERIFY(window->BDownload->x() > window->EVideoEntry->geometry().right());
    // The Add button's last pixel column is the panel width minus 12. With a 700-wide panel, that
    // is column 688.
    QCOMPARE(window->BDownload->geometry().right(), window->PanelURLEntry->width() - 12);

    QCOMPARE(window->Label2->text(), QStringLiteral("Destination Folder:"));
    QCOMPARE(window->Label3->text(), QStringLiteral("Video Format:"));
    QCOMPARE(window->EdDir->pos(), QPoint(8, 8 + window->Label2->height()));
    QVERIFY(window->EdDir->width() >= 280);
    QVERIFY(window->EdDir->isReadOnly());
    QVERIFY(window->EdDir->font().bold());
    QCOMPARE(window->BSelectDir->text(), QStringLiteral("..."));
    // The folder button touches the edit with no gap, and the format list starts 15 pixels after
    // the button's last pixel.
    QCOMPARE(window->BSelectDir->x(), window->EdDir->geometry().right() + 1);
    QVERIFY(window->BSelectDir->width() >= 25);
    QCOMPARE(window->CBVideoFor->x(), window->BSelectDir->geometry().right() + 1 + 15);
    QCOMPARE(window->Label3->x(), window->CBVideoFor->x());
    QVERIFY(window->CBVideoFor->width() >= 200);
    // The format list's right edge lines up with the Add button in the row above.
    QCOMPARE(window->CBVideoFor->geometry().right(), window->BDownload->geometry().right());
    QHeaderView* header = window->LVBook->horizontalHeader();
    QCOMPARE(header->sectionSize(0), 200);
    QCOMPARE(header->sectionSize(1), 190);
    // The first two columns are fixed at 200 and 190, and together the three fill the viewport
    // exactly. With a 600-wide viewport, the third column would be 210.
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2),
             window->LVBook->viewport()->width());
    QVERIFY(window->LVBook->showGrid());
    QCOMPARE(window->LVBook->selectionBehavior(), QAbstractItemView::SelectRows);

    // The list fills what the panels leave, between the URL area and the settings area.
    QVERIFY(window->LVBook->geometry().top() >= window->PanelURLEntry->geometry().bottom());
    QVERIFY(window->LVBook->geometry().bottom() <= window->PanelSettings->geometry().top());
    QVERIFY(window->LVBook->height() > 150);
}

void MainWindowTest::emptyListDisablesTheFocusedCommands() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    // With nothing in the list, every command that needs an entry is off.
    const FocusedCommands states = StatesOf(*window);
    QVERIFY(!states.play && !states.deleteEntry && !states.stop && !states.resume);
    QVERIFY(TwinsAgree(*window));
    QVERIFY(AlwaysEnabledAreEnabled(*window));
}

// Eleven statuses from -1 to 9 times two source kinds gives 22 rows. The -1 row tests a value
// below every known status.
void MainWindowTest::enablingFollowsTheFocusedEntry_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("deleteEntry");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("resume");
    for (int status = -1; status <= 9; ++status) {
        for (int kind : {int(SourceWatchPage), int(SourceLocalFile)}) {
            const bool watch = kind == SourceWatchPage;
            // Every unfinished entry can be stopped; a stopped or failed local file can be
            // converted again.
            QTest::addRow("status %d, %s", status, watch ? "watch page" : "local file")
                << status << kind << (status == 5) << (status >= 5) << (status < 5)
                << (watch ? status >= 6 : status == 6 || status == 8);
        }
    }
}

void MainWindowTest::enablingFollowsTheFocusedEntry() {
    QFETCH(int, status);
    QFETCH(int, kind);
    QFETCH(bool, play);
    QFETCH(bool, deleteEntry);
    QFETCH(bool, stop);
    QFETCH(bool, resume);
    ProgramFolders folders;
    folders.writeSettings();
    // The row under test sits between two entries of the opposite states. A stored unfinished
    // status loads as Cancelled, so the status under test is given in memory, as a run would.
    folders.writeEntries({{"http://www.youtube.com/watch?v=a", SourceWatchPage, StatusCancelled},
                          {"http://www.youtube.com/watch?v=b", static_cast<std::int16_t>(kind),
                           StatusCancelled, "b", "/tmp/b.avi"},
                          {"http://www.youtube.com/watch?v=c", SourceWatchPage, StatusOk}});
    auto window = StartMainWindow(folders);
    const EntryList* list = window->state().entryList.get();
    // The status is written after loading, straight into the entry in memory, so values that would
    // load as Cancelled can still be tested.
    EntryAt(list, 1)->status.store(static_cast<std::int16_t>(status));
    window->LVBook->lvdGoto(1);
    // Called explicitly after the in-memory change, so the command states are recomputed for the
    // new status before they are read.
    window->UpdateCommandStates();
    const FocusedCommands states = StatesOf(*window);
    QCOMPARE(states.play, play);
    QCOMPARE(states.deleteEntry, deleteEntry);
    QCOMPARE(states.stop, stop);
    QCOMPARE(states.resume, resume);
    QVERIFY(TwinsAgree(*window));
    QVERIFY(AlwaysEnabledAreEnabled(*window));

    // A focus the view reports beyond the list counts as the last entry: here the OK one.
    window->LVBook->lvdGoto(2);
    QVERIFY(window->PlayVideo1->isEnabled());
}

void MainWindowTest::lastEntryIsFocusedAtActivation() {
    ProgramFolders folders;
    folders.writeSettings();
    std::vector<StoredEntry> stored;
    // Forty entries are more than the list shows at once, so focusing the last one needs a scroll.
    for (int i = 0; i < 40; ++i)
        stored.push_back({"http://www.youtube.com/watch?v=" + std::to_string(i)});
    folders.writeEntries(stored);
    auto window = StartMainWindow(folders);
    QCOMPARE(window->LVBook->lvdGetCount(), 40);
    QCOMPARE(window->LVBook->lvdIndexFocused(), 39);
    QCOMPARE(window->LVBook->lvdItemSelected(39), static_cast<int>(LvisSelected));
    // The control that has the focus whenever the window is active (hasFocus() would also ask
    // whether the platform has activated the window yet).
    QCOMPARE(window->focusWidget(), static_cast<QWidget*>(window->LVBook));
    // The rectangle of row 39 lying inside the viewport proves the list scrolled it into view.
    const QRect last = window->LVBook->visualRect(window->LVBook->model()->index(39, 0));
    QVERIFY(window->LVBook->viewport()->rect().contains(last));
    QVERIFY(window->PlayVideo1->isEnabled());
}

void MainWindowTest::delInTheEditNeverDeletesACharacter() {
    ProgramFolders folders;
    folders.writeSettings();
    folders.writeEntries(
        {{"http://www.youtube.com/watch?v=busy", SourceWatchPage, StatusCancelled},
         {"http://www.youtube.com/watch?v=done", SourceWatchPage, StatusOk, "done", "/tmp/d.avi"}});
    auto window = StartMainWindow(folders);
    // Working, as a run makes it (a stored unfinished status loads as Cancelled).
    EntryAt(window->state().entryList.get(), 0)->status.store(StatusDownloading);
    window->LVBook->lvdGoto(0);
    window->UpdateCommandStates();
    QVERIFY(!window->DeleteEntry1->isEnabled());

    window->EVideoEntry->setFocus();
    window->EVideoEntry->setText(QStringLiteral("abcdef"));
    window->EVideoEntry->setCursorPosition(2);
    // Del, and then keypad Del, are pressed with the cursor after "ab". Neither removes a
    // character, and neither asks anything while deleting is off.
    QTest::keyClick(window->EVideoEntry, Qt::Key_Delete);
    QCOMPARE(window->EVideoEntry->text(), QStringLiteral("abcdef"));
    QVERIFY(shell_->boxes.empty());
    QTest::keyClick(window->EVideoEntry, Qt::Key_Delete, Qt::KeypadModifier);
    QCOMPARE(window->EVideoEntry->text(), QStringLiteral("abcdef"));
    QVERIFY(shell_->boxes.empty());

    // With an entry that may be deleted, Del runs Delete Entry; the edit still keeps its text.
    window->LVBook->lvdGoto(1);
    QVERIFY(window->DeleteEntry1->isEnabled());
    window->EVideoEntry->setFocus();
    // The recorder answers the confirmation with Cancel: the question is shown once and both
    // entries stay.
    shell_->answer = IdCancel;
    QTest::keyClick(window->EVideoEntry, Qt::Key_Delete);
    QCOMPARE(window->EVideoEntry->text(), QStringLiteral("abcdef"));
    QCOMPARE(shell_->boxes.size(), size_t{1});
    QCOMPARE(shell_->boxes[0].text, std::string("Delete Entry ?"));
    QCOMPARE(window->LVBook->lvdGetCount(), 2);

    // With OK as the answer, the focused entry at index 1 is removed from both the view and the
    // entry list, and the focus moves to the one left at index 0.
    shell_->answer = IdOk;
    QTest::keyClick(window->EVideoEntry, Qt::Key_Delete);
    QCOMPARE(window->EVideoEntry->text(), QStringLiteral("abcdef"));
    QCOMPARE(window->LVBook->lvdGetCount(), 1);
    QCOMPARE(EntryCount(window->state().entryList.get()), 1);
    QCOMPARE(window->LVBook->lvdIndexFocused(), 0);

    // Other keys still edit.
    QTest::keyClick(window->EVideoEntry, Qt::Key_Backspace);
    QCOMPARE(window->EVideoEntry->text(), QStringLiteral("acdef"));
}

void MainWindowTest::windowKeysReachTheirCommands() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);

    // Ins in the edit opens Add Video Entry; Cancel adds nothing.
    bool entryDialog = false;
    // The dialog is rejected at once. The empty list afterwards shows that a cancelled Add creates
    // no entry.
    WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
        entryDialog = true;
        dialog->reject();
    });
    window->EVideoEntry->setFocus();
    QTest::keyClick(window->EVideoEntry, Qt::Key_Insert);
    QVERIFY(entryDialog);
    QCOMPARE(window->LVBook->lvdGetCount(), 0);

    // Ctrl+E in the list opens Settings.
    bool settingsDialog = false;
    WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
        settingsDialog = true;
        dialog->reject();
    });
    window->LVBook->setFocus();
    // Ctrl+E is sent to the list, not the edit, so the shortcut must work from whichever control
    // has the focus.
    QTest::keyClick(window->LVBook, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(settingsDialog);

    // Ctrl+Ins in the format list opens the local-files dialog.
    bool filesDialog = false;
    WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        filesDialog = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Video File(s)"));
        dialog->reject();
    });
    window->CBVideoFor->setFocus();
    // Ctrl+Ins is sent to the format list. The handler checks the title to be sure the picker is
    // the one for local files.
    QTest::keyClick(window->CBVideoFor, Qt::Key_Insert, Qt::ControlModifier);
    QVERIFY(filesDialog);

    // F1 in the edit opens the manual.
    QTest::keyClick(window->EVideoEntry, Qt::Key_F1);
    QCOMPARE(shell_->opened.size(), size_t{1});

    // Alt+F4 closes the window (nothing is working, so no question).
    QTest::keyClick(window->EVideoEntry, Qt::Key_F4, Qt::AltModifier);
    // Closing is delivered through the event loop, so events are processed before visibility is
    // checked.
    QApplication::processEvents();
    QVERIFY(!window->isVisible());
    QVERIFY(shell_->boxes.empty());
}

void MainWindowTest::exampleLabelFillsTheEdit() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    // Label4 reacts to a mouse click and copies the example address into the edit.
    QTest::mouseClick(window->Label4, Qt::LeftButton);
    QCOMPARE(window->EVideoEntry->text(), QString::fromUtf8(ExampleWatchUrl));
}

void MainWindowTest::hidingAllPanelsSurvivesARestart() {
    ProgramFolders folders;
    folders.writeSettings();
    {
        auto window = StartMainWindow(folders);
        // Sizes are taken before hiding so the list's growth can be compared with the height the
        // three panels gave up.
        const int listHeight = window->LVBook->height();
        const int panelsHeight = window->PanelTop->height() + window->PanelURLEntry->height() +
                                 window->PanelSettings->height();
        // Each trigger toggles a checkable View action from checked to unchecked.
        window->ViewToolbar1->trigger();
        window->ViewURLEntry1->trigger();
        window->ViewSettings1->trigger();
        QApplication::processEvents();
        QVERIFY(!window->PanelTop->isVisible());
        QVERIFY(!window->PanelURLEntry->isVisible());
        QVERIFY(!window->PanelSettings->isVisible());
        QVERIFY(!window->ViewToolbar1->isChecked());
        QVERIFY(!window->ViewURLEntry1->isChecked());
        QVERIFY(!window->ViewSettings1->isChecked());
        QCOMPARE(window->state().settings.showToolbar, std::uint8_t{0});
        QCOMPARE(window->state().settings.showUrlEntry, std::uint8_t{0});
        QCOMPARE(window->state().settings.showMainSettings, std::uint8_t{0});
        // The list takes the panels' height.
        QVERIFY(window->LVBook->height() >= listHeight + panelsHeight - 2);
        // Only memory so far; the file changes at shutdown.
        QCOMPARE(folders.readSettings().showToolbar, std::uint8_t{1});
    }
    QCOMPARE(folders.readSettings().showToolbar, std::uint8_t{0});
    auto window = StartMainWindow(folders);
    QVERIFY(!window->PanelTop->isVisible());
    QVERIFY(!window->PanelURLEntry->isVisible());
    QVERIFY(!window->PanelSettings->isVisible());
    QVERIFY(!window->ViewSettings1->isChecked());
    // Triggering one action again shows just that panel and checks its action; the others stay
    // hidden.
    window->ViewURLEntry1->trigger();
    QVERIFY(window->PanelURLEntry->isVisible());
    QVERIFY(window->ViewURLEntry1->isChecked());
}

void MainWindowTest::helpOpensTheManualFromEverywhere() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    // The manual is the index page under help in the program folder.
    const std::string manual = folders.program() + "/help/index.html";
    QCOMPARE(std::string(window->helpFile()), manual);

    // Four routes are tried: the toolbar, the Help menu, F1 in the list and F1 inside the Settings
    // dialog. The check below expects one opening of the same manual for each.
    window->TBHelp->trigger();
    window->Index1->trigger();
    window->LVBook->setFocus();
    QTest::keyClick(window->LVBook, Qt::Key_F1);
    // F1 in a dialog asks with the dialog's help context; every request opens the contents.
    WhenModalOpens<TFOptions>([](TFOptions* dialog) {
        // The dialog's F1 is a shortcut of its window: it acts once the dialog is active, which
        // on a busy machine comes a moment after it opens.
        static_cast<void>(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog->CBVideoFor, Qt::Key_F1);
        dialog->reject();
    });
    window->Settings1->trigger();
    QCOMPARE(shell_->opened, (std::vector<std::string>{manual, manual, manual, manual}));

    struct Row {
        std::uint16_t command;
        std::int32_t data;
        bool opens;
    };
    // Each row gives a command, a data value and whether the manual must open: commands 0 and 1
    // open it, except command 0 with data 5; command 2 does not.
    for (const Row& row :
         {Row{0, 0, true}, Row{1, 10, true}, Row{1, 0, true}, Row{0, 5, false}, Row{2, 0, false}}) {
        shell_->opened.clear();
        bool callHelp = true;
        // For every row ApplicationHelp returns false and clears callHelp, whether or not it
        // opened anything.
        QVERIFY(!window->ApplicationHelp(row.command, row.data, &callHelp));
        QVERIFY(!callHelp);
        QCOMPARE(shell_->opened.size(), size_t{row.opens ? 1u : 0u});
    }
}

void MainWindowTest::doubleClickPlaysOnlyFinishedEntries() {
    ProgramFolders folders;
    folders.writeSettings();
    const std::string ok = folders.path("ok.avi");
    std::ofstream(ok) << "video";
    folders.writeEntries(
        {{"http://www.youtube.com/watch?v=ok", SourceWatchPage, StatusOk, "ok", ok},
         {"http://www.youtube.com/watch?v=bad", SourceWatchPage, StatusConversionError, "bad",
          folders.path("bad.avi")}});
    auto window = StartMainWindow(folders);
    // A single click first selects the row, then the double-click lands on the centre of its
    // second column.
    const auto doubleClick = [&](int row) {
        const QRect rect = window->LVBook->visualRect(window->LVBook->model()->index(row, 1));
        QTest::mouseClick(window->LVBook->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(window->LVBook->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // Row 1 holds a conversion error, so the double-click opens nothing.
    doubleClick(1);
    QVERIFY(shell_->opened.empty());
    doubleClick(0);
    QCOMPARE(shell_->opened, std::vector<std::string>{ok});
    // The focus is still on row 0 after the double-click, so the toolbar Play opens the same OK
    // file, making two.
    window->TBPlay->trigger();
    QCOMPARE(shell_->opened.size(), size_t{2});
    // Enter on a row plays it as a double-click does.
    window->LVBook->setFocus();
    QTest::keyClick(window->LVBook, Qt::Key_Return);
    // Return and keypad Enter each play the focused OK entry, bringing the count to 4.
    QTest::keyClick(window->LVBook, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(shell_->opened.size(), size_t{4});
    // Down moves the focus to the failed entry. Return there opens nothing, and no box is shown.
    QTest::keyClick(window->LVBook, Qt::Key_Down);
    QTest::keyClick(window->LVBook, Qt::Key_Return);
    QCOMPARE(shell_->opened.size(), size_t{4});
    QVERIFY(shell_->boxes.empty());
}

// A finished video that no program takes, and one that is gone: each has its own message and a
// missing file is never handed to the desktop.
void MainWindowTest::playFailureShowsThePath() {
    ProgramFolders folders;
    folders.writeSettings();
    const std::string present = folders.path("present.avi");
    std::ofstream(present) << "video";
    const std::string gone = folders.path("gone.avi");
    struct Row {
        std::string path;
        const char* message;
        size_t opened;
    };
    // Two rows: with the file present, the desktop is asked once (opened 1) and fails. With the
    // file gone, the desktop is never asked (opened 0) and a different message is shown.
    for (const Row& row : {Row{present, OpenVideoFailedMessage, 1}, Row{gone, VideoMissingMessage, 0}}) {
        folders.writeEntries(
            {{"http://www.youtube.com/watch?v=ok", SourceWatchPage, StatusOk, "ok", row.path}});
        auto window = StartMainWindow(folders);
        // The failure result is set after start-up, so only the play request fails.
        shell_->openResult = 0;
        shell_->opened.clear();
        shell_->boxes.clear();
        // PlayFocusedEntry returns 1 in both rows; the difference between them shows only in the
        // recorder.
        QCOMPARE(window->PlayFocusedEntry(), 1);
        QCOMPARE(shell_->opened.size(), row.opened);
        QCOMPARE(shell_->boxes.size(), size_t{1});
        QCOMPARE(shell_->boxes[0].flags, int(MbIconInformation));
        QCOMPARE(shell_->boxes[0].caption, std::string(AppTitle));
        char expected[512];
        // The message constant is used as a printf format with the path in its %s, in a 512-byte
        // buffer.
        std::snprintf(expected, sizeof expected, row.message, row.path.c_str());
        QCOMPARE(shell_->boxes[0].text, std::string(expected));
    }
}

void MainWindowTest::webPagesReportFailure() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    window->ProgramHomePage1->trigger();
    QTest::mouseClick(window->LBFindVideos, Qt::LeftButton);
    // Both pages are opened in the order triggered, and success shows no box.
    QCOMPARE(shell_->opened, (std::vector<std::string>{HomePageUrl, VideoSearchUrl}));
    QVERIFY(shell_->boxes.empty());

    // From here on every open reports failure, so each page opening must show its own message.
    shell_->openResult = 0;
    window->ProgramHomePage1->trigger();
    QTest::mouseClick(window->LBFindVideos, Qt::LeftButton);
    QCOMPARE(shell_->boxes.size(), size_t{2});
    char expected[512];
    std::snprintf(expected, sizeof expected, OpenPageFailedMessage, HomePageUrl);
    QCOMPARE(shell_->boxes[0].text, std::string(expected));
    std::snprintf(expected, sizeof expected, OpenPageFailedMessage, VideoSearchUrl);
    QCOMPARE(shell_->boxes[1].text, std::string(expected));

    // Open Destination Folder and the help say so too when nothing could open them.
    shell_->opened.clear();
    window->OpenOutputFolder2->trigger();
    window->TBHelp->trigger();
    // The destination is the default Download folder, since the settings were written unchanged.
    QCOMPARE(shell_->opened, (std::vector<std::string>{folders.dataFile("Download"),
                                                       std::string(window->helpFile())}));
    QCOMPARE(shell_->boxes.size(), size_t{4});
    std::snprintf(expected, sizeof expected, OpenFolderFailedMessage,
                  folders.dataFile("Download").c_str());
    QCOMPARE(shell_->boxes[2].text, std::string(expected));
    std::snprintf(expected, sizeof expected, OpenHelpFailedMessage, window->helpFile());
    QCOMPARE(shell_->boxes[3].text, std::string(expected));

    // With success restored, opening the folder through the File menu adds no box; the count stays
    // at 4.
    shell_->openResult = 1;
    window->OpenOutputFolder1->trigger();
    QCOMPARE(shell_->boxes.size(), size_t{4});
}

void MainWindowTest::folderButtonChangesTheFolderAndSoonTheFile() {
    ProgramFolders folders;
    const std::string before = folders.path("before");
    const std::string chosen = folders.path("elsewhere");
    std::filesystem::create_directories(before);
    std::filesystem::create_directories(chosen);
    folders.writeSettings([&](AppSettings& settings) {
        StrCopyN(settings.destFolder, before.c_str(), PathBufferSize);
    });
    auto window = StartMainWindow(folders);
    QString title;
    QString startedAt;
    // The handler records the title and the folder the picker starts in, then accepts the other
    // folder.
    WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        startedAt = dialog->directory().absolutePath();
        dialog->setDirectory(QString::fromStdString(chosen));
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(window->BSelectDir, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Select Output Folder"));
    // The picker opens at the current destination, not at the last folder used by any picker.
    QCOMPARE(startedAt, QString::fromStdString(before));
    QCOMPARE(window->EdDir->text(), QString::fromStdString(chosen));
    QCOMPARE(std::string(window->state().settings.destFolder), chosen);
    // The file follows soon, without a shutdown.
    QVERIFY(WaitFor([&] { return std::string(folders.readSettings().destFolder) == chosen; },
                    std::chrono::seconds(20),
                    [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
    window.reset();
    // Shutdown writes the chosen folder again and does not undo it.
    QCOMPARE(std::string(folders.readSettings().destFolder), chosen);
}

void MainWindowTest::cancelledFolderPickerChangesNothing() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    // The picker is rejected. BSelectDirClick is called directly rather than through a mouse
    // click.
    WhenModalOpens<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    window->BSelectDirClick();
    QCOMPARE(window->EdDir->text(), QString::fromStdString(folders.dataFile("Download")));
    QCOMPARE(std::string(window->state().settings.destFolder), folders.dataFile("Download"));
}

void MainWindowTest::formatListStoresThePreset() {
    ProgramFolders folders;
    folders.writeSettings([](AppSettings& settings) {
        // The preset id is taken from row 3 of the table. The list then shows index 3, so its
        // order follows the table.
        settings.preset = static_cast<std::int16_t>(PresetTable[3].id);
    });
    auto window = StartMainWindow(folders);
    QCOMPARE(window->CBVideoFor->currentIndex(), 3);
    // A change made in code does not emit activated, so it is not taken as the user's choice.
    window->CBVideoFor->setCurrentIndex(7);
    // Only the user's choice stores; the window's own change above did not.
    QCOMPARE(window->state().settings.preset, PresetTable[3].id);
    // Emitting activated stands in for the user picking index 7, which stores that row's id in
    // memory and then in the file.
    emit window->CBVideoFor->activated(7);
    QCOMPARE(window->state().settings.preset, PresetTable[7].id);
    QVERIFY(WaitFor([&] { return folders.readSettings().preset == PresetTable[7].id; },
                    std::chrono::seconds(20),
                    [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
    window.reset();
    QCOMPARE(folders.readSettings().preset, PresetTable[7].id);
}

void MainWindowTest::cellTextsComeFromTheEntries() {
    ProgramFolders folders;
    folders.writeSettings();
    // The entries show the cell rules: a name with the extension of its output path, a local file
    // with an empty name, and three different status texts.
    folders.writeEntries({{"http://www.youtube.com/watch?v=100%25", SourceWatchPage, StatusOk,
                           "abc", "/v/abc.avi", 1},
                          {"/home/me/clip.mpg", SourceLocalFile, StatusConversionError, "", "", 1},
                          {"http://www.youtube.com/watch?v=x", SourceWatchPage,
                           StatusCancelledNotFound, "", "", 1}});
    auto window = StartMainWindow(folders);
    // The escape %25 stays as written, since decoding it would change the address.
    QCOMPARE(CellText(*window, 0, 0), QStringLiteral("http://www.youtube.com/watch?v=100%25"));
    QCOMPARE(CellText(*window, 0, 1), QStringLiteral("abc (.avi)"));
    QCOMPARE(CellText(*window, 0, 2), QStringLiteral("OK"));
    // An entry with an empty name shows "NoName".
    QCOMPARE(CellText(*window, 1, 1), QStringLiteral("NoName"));
    QCOMPARE(CellText(*window, 1, 2), QStringLiteral("Conversion Error"));
    QCOMPARE(CellText(*window, 2, 2), QStringLiteral("Cancelled (not found)"));

    char text[LvCellTextMax] = "untouched";
    LvItem request;
    // The request asks only for the image. The text buffer must keep "untouched", so only text
    // requests write into it.
    request.mask = LvifImage;
    request.pszText = text;
    request.cchTextMax = LvCellTextMax;
    window->LVBookLVFastDisplayShort(window->LVBook, request);
    QCOMPARE(std::string(text), std::string("untouched"));
}

// The Source column reads addresses decoded (escapes of text, internationalized hosts); escapes
// that would change the address stay, a file's path is shown as it is, and the list keeps every
// source exactly as it was given.
void MainWindowTest::addressesReadDecodedAndStayExact() {
    // Each pair holds the stored source and the text the Source column must show. Encoded text and
    // internationalized hosts are shown decoded; escapes of address delimiters and control
    // characters stay escaped; text that is not an address stays as given.
    const std::vector<std::pair<std::string, QString>> sources = {
        {"http://videos.example/media/Evening%20Tide.mp4",
         QStringLiteral("http://videos.example/media/Evening Tide.mp4")},
        {"http://xn--bcher-kva.de/caf%C3%A9?q=a%26b",
         QString::fromUtf8("http://b\u00fccher.de/caf\u00e9?q=a%26b")},
        {"https://www.example.jp/%E6%97%A5%E6%9C%AC/a%2Fb%0A",
         QString::fromUtf8("https://www.example.jp/\u65e5\u672c/a%2Fb%0A")},
        {"not an address %20", QStringLiteral("not an address %20")},
    };
    std::vector<StoredEntry> stored;
    for (const auto& source : sources) stored.push_back({source.first, SourceWatchPage, StatusOk});
    // A local file keeps its escape as typed, because a path is not decoded.
    stored.push_back({"/home/me/Evening%20Tide.mp4", SourceLocalFile, StatusOk});
    ProgramFolders folders;
    folders.writeSettings();
    folders.writeEntries(stored);
    {
        auto window = StartMainWindow(folders);
        for (std::size_t row = 0; row < sources.size(); ++row)
            QCOMPARE(CellText(*window, static_cast<int>(row), 0), sources[row].second);
        QCOMPARE(CellText(*window, static_cast<int>(sources.size()), 0),
                 QStringLiteral("/home/me/Evening%20Tide.mp4"));
    }
    // After shutdown, the list file keeps every source exactly as stored, whatever the column
    // displayed.
    const std::vector<StoredEntry> saved = folders.readEntries();
    QCOMPARE(saved.size(), stored.size());
    for (std::size_t row = 0; row < stored.size(); ++row)
        QCOMPARE(saved[row].source, stored[row].source);
}

void MainWindowTest::cutSourcesAndNamesShowWholeInATooltip() {
    ProgramFolders folders;
    folders.writeSettings();
    // Longer than a painted cell holds (259 bytes), and far wider than the column.
    const std::string longSource = "http://www.youtube.com/watch?v=" + std::string(400, 'a');
    const std::string longName = "A rather long title " + std::string(60, 'n');
    folders.writeEntries({{"/v/s.avi", SourceLocalFile, StatusOk, "short"},
                          {longSource, SourceWatchPage, StatusOk, longName}});
    auto window = StartMainWindow(folders);
    const auto tipAt = [&](int row, int column) { return ShownToolTip(*window, row, column); };
    // Short entries that fit their column show no tooltip.
    QCOMPARE(tipAt(0, ColumnSource), QString());
    QCOMPARE(tipAt(0, ColumnName), QString());
    QCOMPARE(tipAt(1, ColumnSource), QString::fromStdString(longSource));
    // The name cell shows the title with its format's extension; all of it fits a painted cell.
    QVERIFY(CellText(*window, 1, ColumnName).startsWith(QString::fromStdString(longName)));
    // The name's tooltip matches its cell text, extension included.
    QCOMPARE(tipAt(1, ColumnName), CellText(*window, 1, ColumnName));
    // A wide enough column shows the name whole: no tooltip then.
    window->LVBook->horizontalHeader()->resizeSection(ColumnName, 2000);
    QCOMPARE(tipAt(1, ColumnName), QString());
    // The tooltip is hidden so that it does not outlive this test.
    QToolTip::hideText();
}

void MainWindowTest::finishedEntriesCloseWithoutQuestion() {
    ProgramFolders folders;
    folders.writeSettings();
    // An OK, a cancelled and a failed entry: none of them is working, so closing asks nothing.
    folders.writeEntries({{"http://www.youtube.com/watch?v=a", SourceWatchPage, StatusOk},
                          {"http://www.youtube.com/watch?v=b", SourceWatchPage, StatusCancelled},
                          {"/x.wav", SourceLocalFile, StatusConversionError}});
    auto window = StartMainWindow(folders);
    QVERIFY(CloseMainWindow(*window));
    QVERIFY(shell_->boxes.empty());
}

void MainWindowTest::pendingEntriesComeBackCancelledAndKeepTheirFiles() {
    ProgramFolders folders;
    folders.writeSettings();
    // Unfinished or unknown statuses, as a list saved while jobs ran (or a damaged one) holds
    // them; no run of this session chose the files they name.
    const std::string half = folders.path("half.avi");
    const std::string other = folders.path("ok.avi");
    // Statuses in the middle of a job, and -5, which no status uses, show how a list saved mid-run
    // or damaged is loaded.
    folders.writeEntries({{"http://www.youtube.com/watch?v=a", SourceWatchPage, StatusGetVideoInfo,
                           "a", other},
                          {"http://www.youtube.com/watch?v=b", SourceWatchPage, StatusOk, "b",
                           other},
                          {"/in.mpg", SourceLocalFile, StatusConverting, "in", half},
                          {"http://www.youtube.com/watch?v=c", SourceWatchPage, -5, "c", other}});
    {
        // Both files are written in their own block, so the streams are closed before the window
        // loads the list.
        std::ofstream(half) << "partial";
        std::ofstream(other) << "complete";
    }
    auto window = StartMainWindow(folders);
    const QString shown[] = {QStringLiteral("Cancelled"), QStringLiteral("OK"),
                             QStringLiteral("Cancelled"), QStringLiteral("Cancelled")};
    // Every unfinished or unknown status shows as Cancelled; the OK entry is unchanged.
    for (int row = 0; row < 4; ++row) QCOMPARE(CellText(*window, row, 2), shown[row]);
    // None counts as working: each can be deleted, and closing asks nothing.
    window->LVBook->lvdGoto(3);
    QVERIFY(window->DeleteEntry1->isEnabled());
    QVERIFY(CloseMainWindow(*window));
    QVERIFY(shell_->boxes.empty());
    window.reset();

    // Shutdown writes the list back with the cancelled statuses replacing the stored ones.
    const std::vector<StoredEntry> stored = folders.readEntries();
    QCOMPARE(stored.size(), size_t{4});
    const std::int16_t expected[] = {StatusCancelled, StatusOk, StatusCancelled, StatusCancelled};
    for (int row = 0; row < 4; ++row) QCOMPARE(stored[row].status, expected[row]);
    // Neither the partial file nor the complete one is removed when its entry comes back
    // cancelled.
    QVERIFY(std::filesystem::exists(half));
    QVERIFY(std::filesystem::exists(other));
}

// QTEST_MAIN creates the application object and runs every private slot of MainWindowTest in
// declaration order.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
