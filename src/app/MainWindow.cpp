/*
 * Implements the main window's life cycle and the callbacks the jobs use to report to it. The
 * constructor builds the controls, menus and handlers, and FormCreate then loads the settings and
 * the entry list, repairs the folders, starts the background checks and creates the auto-save.
 * showEvent defers FormActivate until the window is on the screen, and FormActivate fills the
 * list. FormDestroy, run from the destructor, stops the background jobs and saves the settings,
 * placement and list before the state is torn down. In between, the jobs reach the window through
 * state_.display and state_.events to update rows, commands and announcements.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMovie>
#include <QTimer>

#include <optional>

#include "app/CommandStates.h"
#include "app/DesktopNotifier.h"
#include "app/EndAnnouncement.h"
#include "app/DialogLook.h"
#include "app/FolderChoice.h"
#include "app/SelectionCommands.h"
#include "app/ShellHelpers.h"
#include "app/ShellHooks.h"
#include "app/TipDialog.h"
#include "app/WindowPlacement.h"
#include "app/WindowSize.h"
#include "app/WorkIntake.h"
#include "controls/ColumnShares.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"
#include "entries/KeptDownload.h"
#include "jobs/DataFileCare.h"
#include "jobs/DownloadJob.h"
#include "jobs/ExtractorUpdateJob.h"
#include "jobs/ExtractorVersionJob.h"
#include "jobs/InterruptedConversions.h"
#include "jobs/KeptDownloadBounds.h"
#include "jobs/ProgramTools.h"
#include "jobs/Shutdown.h"
#include "jobs/UiBridge.h"
#include "jobs/UpdateCheckJob.h"
#include "presets/Presets.h"
#include "site/UpdateCheck.h"
#include "store/DataFolder.h"
#include "store/EntryExtrasFile.h"
#include "store/EntryListFile.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"
#include "support/Translations.h"

// The live main window; set in the constructor and cleared in the destructor only while it still
// points here.
TFMain* FMain = nullptr;

namespace {

void OfferUpdate() {
    // The question is shown as it is; a "%" in it must not be read as a conversion.
    if (AppMessageBox(MbOkCancel | MbIconQuestion, AppTitle, "%s",
                      qUtf8Printable(QCoreApplication::translate("Messages", UpdateQuestion))) ==
        IdOk)
        OpenUrl(HomePageUrl);
}

// The update check runs beside the window; a newer version is offered from the window's own
// loop, so the request's thread does not wait while the question is open.
void StartUpdateCheck(UpdateCheckJob& job, JobContext& state, QObject* window) {
    if (state.settings.checkForUpdates == 0) return;
    job.start(VersionUrl, &state.settings.lastUpdateCheckDay, UpdateCheckIntervalDays,
              TodayDayNumber(), [&state, window](const char* published) {
                  // The published text is copied into the queued call, and with window as its
                  // context Qt drops the call if the window is gone.
                  QTimer::singleShot(0, window, [&state, text = std::string(published)] {
                      // Checked again when the call runs: no question is asked once closing has
                      // begun.
                      if (!state.closing() && IsNewerVersion(text.c_str(), VersionText))
                          OfferUpdate();
                  });
              });
}

QString PlacementFile(const char* dataFolder) {
    char path[ProgramPathBufferSize];
    JoinFolder(path, dataFolder, WindowPlacementFileName);
    return QString::fromUtf8(path);
}

} // namespace

TFMain::TFMain(const MainWindowSetup& setup, QWidget* parent)
    : QMainWindow(parent), updateCheck_(std::make_unique<UpdateCheckJob>()),
      extractorVersion_(std::make_unique<ExtractorVersionJob>()),
      extractorUpdate_(std::make_unique<ExtractorUpdateJob>()) {
    // The setup's paths are copied into fixed buffers, cut to their sizes.
    StrCopyN(programFolder_, setup.programFolder.c_str(), ProgramPathBufferSize);
    StrCopyN(dataFolder_, setup.dataFolder.c_str(), ProgramPathBufferSize);
    StrCopyN(destinationDefault_, setup.destinationDefault.c_str(), PathBufferSize);
    FMain = this;
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/vidferry.png")));
    CreateControls();
    CreateMenus();
    ConnectHandlers();
    // The intake is parented to the window and hands the work items it gets for LVBook to
    // AddWorkItems.
    new WorkIntake(this, LVBook, [this](const QList<WorkItem>& items) { AddWorkItems(items); });
    FormCreate();
}

TFMain::~TFMain() {
    FormDestroy();
    qApp->removeEventFilter(this);
    if (FMain == this) FMain = nullptr;
}

void TFMain::FormCreate() {
    // Cleared first, because callbacks started below check closing().
    state_.appClosing.store(0, std::memory_order_release);

    const WindowSize inner = InnerWindowSize(OuterWindowSize(DesignedOuterWidth));
    FitWindowToScreen(this, QSize(inner.width, inner.height));

    UiBridgeCreate();

    // Rows are never edited in place.
    LVBook->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVBook->lvdSetFullRow();

    EVideoEntry->clear();
    EdDir->clear();

    FillPresetList(CBVideoFor);

    ShowBusyAnimation(false);

    ChooseProgramTools(state_, programFolder_, dataFolder_);

    // The help in the program's language where its pages are there, else the English pages.
    JoinFolder(helpFile_, programFolder_, TranslatedUtf8("Help", HelpFileName).constData());
    if (!QFileInfo::exists(QString::fromUtf8(helpFile_)))
        JoinFolder(helpFile_, programFolder_, HelpFileName);
    SetHelpHandler([this](int helpContext) {
        bool callHelp = true;
        // callHelp is local; the handler does not look at whether help was handled.
        ApplicationHelp(HelpContext, helpContext, &callHelp);
    });

    SetMenuHelpContext(menuBar(), MainMenuHelpContext);

    setWindowTitle(QString::fromUtf8(AppTitle));

    SetDefaultSettings(&state_.settings);
    JoinFolder(settingsPath_, dataFolder_, SettingsFileName);
    LoadOutcome settingsLoad = LoadOutcome::NoFile;
    // settingsLoad tells later whether a file was found and whether it was damaged.
    LoadSettings(&state_.settings, settingsPath_, &settingsLoad);
    // What the file holds: the repair and the update check below may change the record, and
    // those changes are saved like any other.
    const AppSettings stored = state_.settings;

    RefusedFolders refusedFolders;
    // refusedFolders collects the folders the repair replaced; their messages wait until the
    // window is set up.
    RepairSettingsFolders(&state_.settings, dataFolder_, destinationDefault_, &refusedFolders);
    ApplyJobLimits();

    // The checks start after the repair, so they see the repaired settings.
    StartUpdateCheck(*updateCheck_, state_, this);
    StartExtractorQuestions();
    StartWeeklyExtractorUpdate();

    ShowPanelSettings();

    // Each setter also writes its value back into settings, keeping the menu check, the panel and
    // the setting in step.
    SetToolbarVisible(state_.settings.showToolbar != 0);
    SetUrlEntryVisible(state_.settings.showUrlEntry != 0);
    SetMainSettingsVisible(state_.settings.showMainSettings != 0);

    state_.entryList.reset(CreateEntryList());
    JoinFolder(entryListPath_, dataFolder_, EntryListFileName);
    LoadOutcome listLoad = LoadOutcome::NoFile;
    LoadEntryList(state_.entryList.get(), entryListPath_, &listLoad);
    LoadEntryExtras(state_.entryList.get(), EntryExtrasPath(entryListPath_).c_str());
    char defaultTemp[ProgramPathBufferSize];
    JoinFolder(defaultTemp, dataFolder_, DefaultTempFolderName);
    RemoveLeftoversOfKilledRuns(settingsPath_, entryListPath_, defaultTemp,
                                state_.settings.tempFolder);
    // Applies the keep bounds from settings to downloads kept from earlier runs.
    TrimKeptDownloads(state_.entryList.get(), state_.settings.tempFolder, state_.settings.keepDays,
                      state_.settings.keepGigabytes);
    const SettledConversions settled = SettleInterruptedConversions(
        state_.entryList.get(), state_.encoderPath, {state_.settings.destFolder});

    // From here the jobs report through this window's display and event overrides.
    state_.display = this;
    state_.events = this;
    // Stop keeps what arrived, for Resume and for converting again.
    state_.keepDownloads = true;
    // The callback tells the notifier whether the window is active.
    notifier_ = new DesktopNotifier([this] { return isActiveWindow(); }, {}, this);

    if (!state_.listLock.exists()) state_.listLock.create();

    // Centred first, as the place to keep when no saved place is restored.
    CenterWindowOnScreen(this);
    RestoreWindowPlace(this, PlacementFile(dataFolder_));
    UpdateCommandStates();
    created_ = true;

    // With no settings file the auto-save gets no stored record to compare against; otherwise it
    // gets the record as loaded, before the repair.
    autoSave_ = std::make_unique<AutoSave>(&state_.settings, settingsPath_, state_.entryList.get(),
                                           entryListPath_,
                                           settingsLoad == LoadOutcome::NoFile ? nullptr : &stored);
    TellRefusedFolders(refusedFolders, state_.settings);
    std::string keptAs;
    const bool settingsDamaged = KeepDamagedFile(settingsLoad, settingsPath_, &keptAs);
    if (settingsDamaged)
        AppMessageBox(MbOk | MbIconInformation, AppTitle, DamagedSettingsMessage, keptAs.c_str());
    const bool listDamaged = KeepDamagedFile(listLoad, entryListPath_, &keptAs);
    if (listDamaged)
        AppMessageBox(MbOk | MbIconInformation, AppTitle, DamagedListMessage, keptAs.c_str());
    // A damaged file was kept aside, and settled conversions changed entries, so the list and
    // settings are written out soon.
    if (listDamaged || settingsDamaged || settled.entriesMadeOk > 0) autoSave_->saveSoon();
}

ListSaveTicket TFMain::saveEntryList() {
    // Returns an empty ticket before the auto-save exists or once closing has begun.
    if (autoSave_ == nullptr || state_.closing()) return {};
    // The change count is raised so the save sees the list as changed.
    ++state_.entryList->changes;
    return autoSave_->saveListNow();
}

void TFMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show activates the window and schedules FormActivate.
    if (activated_) return;
    activated_ = true;
    activateWindow();
    // Runs once the window is on the screen, as its first activation.
    QTimer::singleShot(0, this, &TFMain::FormActivate);
}

void TFMain::FormActivate() {
    formActivated_ = true;
    const int count = EntryCount(state_.entryList.get());
    showAllRows(count);
    LVBook->setFocus(Qt::ActiveWindowFocusReason);
    RestoreColumnWidths(LVBook, PlacementFile(dataFolder_));
    ShareColumnsFromNowOn(LVBook);
    // Focuses the last row when the list has any rows.
    if (count > 0) LVBook->lvdGoto(count - 1);
    UpdateCommandStates();
    if (state_.settings.showTips != 0) TipoftheDay1Click();
}

bool TFMain::FormCloseQuery() {
    const int active = CountActiveEntries(state_.entryList.get());
    // With no active entries the window closes without asking.
    if (active <= 0) return true;
    // %n puts the count in the question ("3 remaining threads"), and the text goes through "%s" so
    // a "%" in a translation is not read as a conversion.
    return AppMessageBox(MbOkCancel | MbIconQuestion, AppTitle, "%s",
                         qUtf8Printable(tr("%n remaining threads. Quit ?", nullptr, active))) ==
           IdOk;
}

void TFMain::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TFMain::FormDestroy() {
    // Runs at most once and only after FormCreate finished; the closing flag stops a second call.
    if (!created_ || state_.closing()) return;
    // Set before any job is stopped, so callbacks that check closing() do no more work.
    state_.appClosing.store(1, std::memory_order_release);
    state_.listLock.close();
    updateCheck_->stop();
    // Nothing saves behind the final saves below.
    autoSave_.reset();
    extractorVersion_->stop();
    // Stops at once: the copy in place stays as it was.
    extractorUpdate_->stop();
    // The panel's folder and preset go into settings before the settings are saved.
    StorePanelSettings();
    SaveSettings(&state_.settings, settingsPath_);
    SaveWindowPlacement(this, LVBook, PlacementFile(dataFolder_));
    // Unfinished entries become Cancelled and lose their output files; their transfers and
    // encoders are ended first and every worker has ended afterwards, so none touches a freed
    // entry.
    EndAllJobs(state_);
    SaveEntryListAndExtras(state_.entryList.get(), entryListPath_);
    // The list is freed only after every worker has ended and the list was saved.
    state_.entryList.reset();
    UiBridgeClose();
    state_.display = nullptr;
    state_.events = nullptr;
    SetHelpHandler({});
}

bool TFMain::ApplicationHelp(std::uint16_t command, std::int32_t data, bool* callHelp) {
    // Opens the help file for a context request or a plain request without data, and reports a
    // failure with the file's path.
    if (((command == HelpCommandNone && data == 0) || command == HelpContext) &&
        OpenUrl(helpFile_) == 0)
        AppMessageBox(MbIconInformation, AppTitle, OpenHelpFailedMessage, helpFile_);
    // Always tells the caller not to run other help, and always returns false.
    if (callHelp != nullptr) *callHelp = false;
    return false;
}

void TFMain::SetToolbarVisible(bool on) {
    ViewToolbar1->setChecked(on);
    PanelTop->setVisible(on);
    state_.settings.showToolbar = on ? 1 : 0;
}

void TFMain::SetUrlEntryVisible(bool on) {
    ViewURLEntry1->setChecked(on);
    PanelURLEntry->setVisible(on);
    state_.settings.showUrlEntry = on ? 1 : 0;
}

void TFMain::SetMainSettingsVisible(bool on) {
    ViewSettings1->setChecked(on);
    PanelSettings->setVisible(on);
    state_.settings.showMainSettings = on ? 1 : 0;
}

void TFMain::ShowPanelSettings() {
    EdDir->setText(QString::fromUtf8(state_.settings.destFolder));
    // Maps the stored preset id to its row in the list that FillPresetList filled.
    CBVideoFor->setCurrentIndex(PresetIndexById(state_.settings.preset));
}

void TFMain::StorePanelSettings() {
    const QByteArray folder = EdDir->text().toUtf8();
    StrCopyN(state_.settings.destFolder, folder.constData(), PathBufferSize);
    // Maps the chosen row back to the preset's id, the form kept in settings.
    state_.settings.preset = static_cast<std::int16_t>(PresetIdByIndex(CBVideoFor->currentIndex()));
}

void TFMain::ShowBusyAnimation(bool on) {
    if (on) {
        RxGIFAnimator1->setVisible(true);
        RxGIFAnimator1->setEnabled(true);
        busyMovie_->start();
    } else {
        busyMovie_->stop();
        RxGIFAnimator1->setEnabled(false);
        RxGIFAnimator1->setVisible(false);
    }
}

int TFMain::FocusedRow() const {
    const EntryList* list = state_.entryList.get();
    const int count = list != nullptr ? EntryCount(list) : 0;
    // With no entries, -1 is passed as the focused index.
    return FocusedEntryRow(count, count > 0 ? LVBook->lvdIndexFocused() : -1);
}

void TFMain::UpdateCommandStates() {
    // Enabling an item reports a change of its menu, which asks for this again.
    if (updatingStates_) return;
    updatingStates_ = true;
    const EntryList* list = state_.entryList.get();
    const int count = list != nullptr ? EntryCount(list) : 0;
    const int row = FocusedRow();
    const CommandStates states = SelectionCommandStates(list, row, CommandRows(LVBook, count));
    Stop1->setEnabled(states.stop);
    Stop2->setEnabled(states.stop);
    Resume1->setEnabled(states.resume);
    Resume2->setEnabled(states.resume);
    DeleteEntry1->setEnabled(states.deleteEntry);
    DeleteEntry2->setEnabled(states.deleteEntry);
    PlayVideo1->setEnabled(states.play);
    PlayVideo2->setEnabled(states.play);
    TBPlay->setEnabled(states.play);
    // Details and Convert Again need a focused row; -1 means there is none.
    Details1->setEnabled(row != -1);
    ConvertAgain1->setEnabled(row != -1 && ConvertAgainAllowed(EntryAt(list, row)));
    updatingStates_ = false;
}

void TFMain::showAllRows(int count) {
    // The wait cursor is pushed and popped around the reload; the two calls must pair.
    setBusyCursor(true);
    LVBook->lvdClearAll();
    LVBook->lvdSetCount(count);
    if (count > 0) LVBook->lvdRedraw(count);
    setBusyCursor(false);
}
void TFMain::showRowChanged(int row) {
    LVBook->lvdUpdate(row);
}
void TFMain::showRowRemoved(int row) {
    LVBook->lvdRemove(row);
}

void TFMain::workBusy(bool busy) {
    ShowBusyAnimation(busy);
}
void TFMain::entryEnded(const VideoEntry* entry) {
    // What the run kept counts against the bounds at once. A run that kept nothing (a local
    // file's conversion) leaves them as they were, and spares the walk over the list and Temp.
    if (!CopyKeptDownload(entry).files[KeptPicture].name.empty())
        TrimKeptDownloads(state_.entryList.get(), state_.settings.tempFolder,
                          state_.settings.keepDays, state_.settings.keepGigabytes);
    UpdateCommandStates();
    notifier_->entryEnded(entry);
    // An entry for which EndedEntryOf gives nothing is not announced.
    if (const std::optional<EndedEntry> ended = EndedEntryOf(entry))
        AnnounceEntryEnded(LVBook, *ended);
}
void TFMain::encoderMissing() {
    // Nothing interrupts: each entry that could not convert keeps its place and says on its row
    // which package to install; Resume runs it again then.
}
bool TFMain::addWholeList(const VideoEntry*, int count, bool more) {
    // The long-list question takes the count twice; either way, true comes back only for Yes.
    const int answer =
        more ? AppMessageBox(MbYesNo | MbIconQuestion, AppTitle, LongListQuestion, count, count)
             : AppMessageBox(MbYesNo | MbIconQuestion, AppTitle, WholeListQuestion, count);
    return answer == IdYes;
}

// These forward the jobs' list requests to LVBook.
void TFMain::lvdGoto(int row) {
    LVBook->lvdGoto(row);
}
int TFMain::lvdIndexFocused() {
    return LVBook->lvdIndexFocused();
}
void TFMain::focusList() {
    LVBook->setFocus(Qt::OtherFocusReason);
}

void TFMain::setBusyCursor(bool busy) {
    // Qt stacks override cursors, so each true must be matched by a false.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
