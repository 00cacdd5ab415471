// The main window: menus, tool bar, the URL and settings panels and the entry list; its
// start-up and shutdown, its commands and the rule that enables them.
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entries/EntryListDisplay.h"
#include "entries/TimeRange.h"
#include "jobs/AutoSave.h"
#include "jobs/ExtractorUpdate.h"
#include "jobs/JobContext.h"
#include "jobs/JobEvents.h"
#include "jobs/WorkItems.h"
#include "support/Strings.h"

class ClickLabel;
class DesktopNotifier;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMovie;
class QPushButton;
class QToolBar;
class TListViewData;
class ExtractorUpdateJob;
class ExtractorVersionJob;
class UpdateCheckJob;
struct LvChange;
struct LvItem;
struct AddOutcome;

// Where the window finds its files: the program folder holds the help and may hold the encoder;
// the data folder holds the settings, the entry list and the default Download and Temp folders.
struct MainWindowSetup {
    std::string programFolder;
    std::string dataFolder;
    // Where results go until the user chooses (DefaultDestinationFor); empty: the data
    // folder's Download.
    std::string destinationDefault;
};

// What ApplicationHelp answers: the table of contents for these two requests, nothing else.
enum HelpCommand : std::uint16_t { HelpCommandNone = 0, HelpContext = 1 };
inline constexpr int MainMenuHelpContext = 10;

class TFMain : public QMainWindow, public EntryListDisplay, public JobEvents {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate; the window is not shown yet.
    explicit TFMain(const MainWindowSetup& setup, QWidget* parent = nullptr);
    // Runs FormDestroy unless it has run already.
    ~TFMain() override;

    JobContext& state() { return state_; }
    const char* settingsPath() const { return settingsPath_; }
    const char* entryListPath() const { return entryListPath_; }
    const char* helpFile() const { return helpFile_; }
    // True once FormActivate has begun.
    bool hasActivated() const { return formActivated_; }
    const UpdateCheckJob& updateCheck() const { return *updateCheck_; }
    const ExtractorVersionJob& extractorVersion() const { return *extractorVersion_; }
    const ExtractorUpdateJob& extractorUpdate() const { return *extractorUpdate_; }

    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void FormDestroy();

    bool ApplicationHelp(std::uint16_t command, std::int32_t data, bool* callHelp);
    void SetMenuHelpContext(QWidget* item, int helpContext);
    void SetToolbarVisible(bool on);
    void SetUrlEntryVisible(bool on);
    void SetMainSettingsVisible(bool on);
    void ShowPanelSettings();
    void StorePanelSettings();
    void ShowBusyAnimation(bool on);
    // Hands the settings' limits of conversions and transfers at once to the job queue, and their
    // tag and cover choices to the conversions.
    void ApplyJobLimits();
    int PlayFocusedEntry();
    void UpdateCommandStates();
    int ConvertLocalVideos();
    // Adds each item the way of its kind, in order, and says so when one is refused.
    void AddWorkItems(const QList<WorkItem>& items);
    // Adds an entry for a typed or handed-over address: a refused one is told with a message,
    // an added one is focused in the list.
    void AddWatchAddress(const char* typed, const TimeRange& range = {});
    void AddLocalFile(const char* path);

    void AddVideo1Click();
    void AddVideo2Click();
    void TBAddVideoClick();
    void ConvertLocalVideo1Click();
    void ConvertLocalVideos1Click();
    void TBConvertClick();
    void DeleteEntry1Click();
    void DeleteEntry2Click();
    void Stop1Click();
    void Stop2Click();
    void Resume1Click();
    void Resume2Click();
    void OpenOutputFolder1Click();
    void OpenOutputFolder2Click();
    void PlayVideo1Click();
    void PlayVideo2Click();
    void TBPlayClick();
    void Details1Click();
    void ConvertAgain1Click();
    // The entry row the commands act on (a focus beyond the list is its last row); -1 for none.
    int FocusedRow() const;
    void LVBookDblClick();
    void Exit1Click();
    void Settings1Click();
    void TBOptionsClick();
    void ViewToolbar1Click();
    void ViewURLEntry1Click();
    void ViewSettings1Click();
    void Index1Click();
    void TBHelpClick();
    void TipoftheDay1Click();
    void ProgramHomePage1Click();
    void LBFindVideosClick();
    void About1Click();
    void UpdateExtractor1Click();
    void Label4Click();
    void BDownloadClick();
    void EVideoEntryKeyDown(int key);
    void BSelectDirClick();
    void CBVideoForChange();
    void LVBookLVDChange(TListViewData* Sender, const LvChange& pnmv);
    void LVBookKeyDown(TListViewData* Sender, int key);
    void MainMenu1Change();
    void PopupMenu1Change();
    void PopupMenu1Popup();
    void LVBookLVFastDisplayShort(TListViewData* Sender, LvItem& plv);

    // The entry list as the jobs and the list change it.
    void showAllRows(int count) override;
    void showRowChanged(int row) override;
    void showRowRemoved(int row) override;
    // What the jobs tell.
    void workBusy(bool busy) override;
    void entryEnded(const VideoEntry* entry) override;
    void encoderMissing() override;
    ListSaveTicket saveEntryList() override;
    bool addWholeList(const VideoEntry* entry, int count, bool more) override;

    // Focuses and selects the row and scrolls to it.
    void lvdGoto(int row);
    int lvdIndexFocused();
    // Gives the list the keyboard focus.
    void focusList();
    void setBusyCursor(bool busy);

    QFrame* PanelTop = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* TBAddVideo = nullptr;
    QAction* TBConvert = nullptr;
    QAction* TBPlay = nullptr;
    QAction* TBOptions = nullptr;
    QAction* TBHelp = nullptr;
    QLabel* RxGIFAnimator1 = nullptr;
    QFrame* Panel1 = nullptr;
    QWidget* PanelURLEntry = nullptr;
    QLabel* Label1 = nullptr;
    ClickLabel* Label4 = nullptr;
    ClickLabel* LBFindVideos = nullptr;
    QLineEdit* EVideoEntry = nullptr;
    QPushButton* BDownload = nullptr;
    TListViewData* LVBook = nullptr;
    QWidget* PanelSettings = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* EdDir = nullptr;
    QPushButton* BSelectDir = nullptr;
    QComboBox* CBVideoFor = nullptr;

    QMenu* File1 = nullptr;
    QAction* AddVideo1 = nullptr;
    QAction* ConvertLocalVideo1 = nullptr;
    QAction* DeleteEntry1 = nullptr;
    QAction* Stop1 = nullptr;
    QAction* Resume1 = nullptr;
    QAction* OpenOutputFolder1 = nullptr;
    QAction* PlayVideo1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* edit1 = nullptr;
    QAction* Settings1 = nullptr;
    QAction* ViewToolbar1 = nullptr;
    QAction* ViewURLEntry1 = nullptr;
    QAction* ViewSettings1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Index1 = nullptr;
    QAction* TipoftheDay1 = nullptr;
    QAction* ProgramHomePage1 = nullptr;
    QAction* UpdateExtractor1 = nullptr;
    QAction* About1 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* AddVideo2 = nullptr;
    QAction* ConvertLocalVideos1 = nullptr;
    QAction* DeleteEntry2 = nullptr;
    QAction* Stop2 = nullptr;
    QAction* Resume2 = nullptr;
    QAction* OpenOutputFolder2 = nullptr;
    QAction* PlayVideo2 = nullptr;
    QAction* Details1 = nullptr;
    QAction* ConvertAgain1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreatePanelTop();
    void CreatePanelURLEntry();
    void CreateListView();
    void CreatePanelSettings();
    void CreateMenus();
    void CreatePopupMenu();
    void ConnectHandlers();
    bool RouteWindowKey(QObject* watched, QEvent* event);

    // Shows an added entry, or tells why nothing was added.
    void ShowAddOutcome(const AddOutcome& outcome);
    // The row to focus after a change of the list, if any.
    void ShowRow(int row);
    // Delete Entry on the focused row alone, or on several selected rows.
    void DeleteFocusedEntry();
    void DeleteSelectedEntries(const std::vector<int>& rows);
    // An extractor installed since start-up (none was found then) is taken before a Resume.
    void FindExtractorInstalledSince();
    // The weekly update of the extractor's own copy, silent, when the settings ask for it and a
    // week has passed since the last one.
    void StartWeeklyExtractorUpdate();
    ExtractorUpdateRequest ExtractorUpdateRequestHere() const;
    // After an install: the runs that start from now on use the extractor chosen anew (each run
    // takes it as it starts), and the About box asks it for its version.
    void ExtractorChanged();
    // Asks the chosen extractor for its version and whether it takes a JavaScript runtime.
    void StartExtractorQuestions();
    std::string OwnExtractor() const;

    JobContext state_;
    char settingsPath_[ProgramPathBufferSize]{};
    char entryListPath_[ProgramPathBufferSize]{};
    DesktopNotifier* notifier_ = nullptr;
    std::unique_ptr<UpdateCheckJob> updateCheck_;
    std::unique_ptr<AutoSave> autoSave_;
    std::unique_ptr<ExtractorVersionJob> extractorVersion_;
    std::unique_ptr<ExtractorUpdateJob> extractorUpdate_;
    char programFolder_[ProgramPathBufferSize]{};
    char dataFolder_[ProgramPathBufferSize]{};
    char destinationDefault_[ProgramPathBufferSize]{};
    char helpFile_[ProgramPathBufferSize]{};
    QMovie* busyMovie_ = nullptr;
    bool created_ = false;
    bool activated_ = false;
    bool formActivated_ = false;
    bool updatingStates_ = false;
};

// The one main window while it exists.
extern TFMain* FMain;
