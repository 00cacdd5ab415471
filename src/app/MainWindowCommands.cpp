#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/AboutDialog.h"
#include "app/EntryDetails.h"
#include "app/EntryDialog.h"
#include "app/FolderChoice.h"
#include "app/LocalFilesDialog.h"
#include "app/MainWindow.h"
#include "app/OptionsDialog.h"
#include "app/SelectionCommands.h"
#include "app/TipDialog.h"
#include "app/WorkIntake.h"
#include "controls/ListViewData.h"
#include "entries/DeleteEntries.h"
#include "entries/EntryList.h"
#include "jobs/ConvertJob.h"
#include "jobs/DownloadJob.h"
#include "jobs/ExtractorVersionJob.h"
#include "jobs/JobCallbacks.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"
#include "support/ShellHelpers.h"
#include "support/ShellHooks.h"

namespace {

void OpenWebPage(const char* address) {
    if (OpenUrl(address) == 0)
        AppMessageBox(MbIconInformation, AppTitle, OpenPageFailedMessage, address);
}

bool FileExists(const char* path) {
    struct stat info {};
    return path[0] != '\0' && stat(path, &info) == 0;
}

} // namespace

int TFMain::PlayFocusedEntry() {
    const int row = LVBook->lvdIndexFocused();
    if (row == -1) return 1;
    const VideoEntry* entry = EntryAt(state_.entryList.get(), row);
    if (entry == nullptr || entry->status.load(std::memory_order_acquire) != StatusOk) return 1;
    char outputPath[ProgramPathBufferSize];
    CopyEntryOutputPath(entry, outputPath, sizeof outputPath);
    // A file moved or deleted since: say so instead of handing the launcher a missing path.
    if (!FileExists(outputPath))
        AppMessageBox(MbIconInformation, AppTitle, VideoMissingMessage, outputPath);
    else if (OpenUrl(outputPath) == 0)
        AppMessageBox(MbIconInformation, AppTitle, OpenVideoFailedMessage, outputPath);
    return 1;
}

int TFMain::ConvertLocalVideos() {
    std::vector<std::string> files;
    if (ChooseLocalFiles(this, &state_.settings, &files) == 0) return 0;
    for (const std::string& file : files) AddLocalEntry(file.c_str());
    return 1;
}

void TFMain::AddVideo1Click() {
    // The dialog opens with the address the user has just copied, if any.
    char address[VideoUrlBufferSize] = "";
    StrCopyN(address, ClipboardAddress().toUtf8().constData(), VideoUrlBufferSize);
    if (AskVideoUrl(this, address)) AddWatchEntry(address);
}
void TFMain::AddVideo2Click() {
    AddVideo1Click();
}
void TFMain::TBAddVideoClick() {
    AddVideo1Click();
}

void TFMain::ConvertLocalVideo1Click() {
    ConvertLocalVideos();
}
void TFMain::ConvertLocalVideos1Click() {
    ConvertLocalVideo1Click();
}
void TFMain::TBConvertClick() {
    ConvertLocalVideo1Click();
}

void TFMain::DeleteEntry1Click() {
    EntryList* list = state_.entryList.get();
    const std::vector<int> rows = CommandRows(LVBook, EntryCount(list));
    // One row keeps the single-entry command as it always was; with several, entries still
    // working (waiting ones too) are skipped.
    if (rows.size() <= 1)
        DeleteFocusedEntry(list, this, &state_.listLock, &WithdrawWaitingEntry);
    else
        DeleteEntryRows(list, this, &state_.listLock, rows);
    UpdateCommandStates();
}
void TFMain::DeleteEntry2Click() {
    DeleteEntry1Click();
}

void TFMain::Stop1Click() {
    const EntryList* list = state_.entryList.get();
    for (int row : RowsFor(list, CommandRows(LVBook, EntryCount(list)), &CommandStates::stop))
        StopDownload(row);
}
void TFMain::Stop2Click() {
    Stop1Click();
}
void TFMain::Resume1Click() {
    const EntryList* list = state_.entryList.get();
    for (int row : RowsFor(list, CommandRows(LVBook, EntryCount(list)), &CommandStates::resume))
        ResumeDownload(row);
    UpdateCommandStates();
}
void TFMain::Resume2Click() {
    Resume1Click();
}

void TFMain::OpenOutputFolder1Click() {
    if (OpenUrl(state_.settings.destFolder) == 0)
        AppMessageBox(MbIconInformation, AppTitle, OpenFolderFailedMessage,
                      state_.settings.destFolder);
}
void TFMain::OpenOutputFolder2Click() {
    OpenOutputFolder1Click();
}

void TFMain::PlayVideo1Click() {
    PlayFocusedEntry();
}
void TFMain::PlayVideo2Click() {
    PlayVideo1Click();
}
void TFMain::TBPlayClick() {
    PlayVideo1Click();
}
void TFMain::Details1Click() {
    const int row = FocusedRow();
    if (row == -1) return;
    ShowEntryDetails(EntryAt(state_.entryList.get(), row), state_.closing());
}
void TFMain::LVBookDblClick() {
    PlayFocusedEntry();
}

void TFMain::Exit1Click() {
    close();
}

void TFMain::Settings1Click() {
    if (!EditSettings(this, &state_.settings)) return;
    SaveSettings(&state_.settings, state_.settingsPath);
    ApplyJobLimits();
    ShowPanelSettings();
}

void TFMain::ApplyJobLimits() {
    state_.queue.setLimits(state_.settings.maxConversions, state_.settings.maxTransfers);
}
void TFMain::TBOptionsClick() {
    Settings1Click();
}

void TFMain::ViewToolbar1Click() {
    SetToolbarVisible(!ViewToolbar1->isChecked());
}
void TFMain::ViewURLEntry1Click() {
    SetUrlEntryVisible(!ViewURLEntry1->isChecked());
}
void TFMain::ViewSettings1Click() {
    SetMainSettingsVisible(!ViewSettings1->isChecked());
}

void TFMain::Index1Click() {
    bool callHelp = false;
    ApplicationHelp(HelpCommandNone, 0, &callHelp);
}
void TFMain::TBHelpClick() {
    Index1Click();
}

void TFMain::TipoftheDay1Click() {
    TipOfTheDayCommand(&state_.settings, this);
}
void TFMain::ProgramHomePage1Click() {
    OpenWebPage(HomePageUrl);
}
void TFMain::LBFindVideosClick() {
    OpenWebPage(VideoSearchUrl);
}
void TFMain::About1Click() {
    AboutCommand(this, AboutExtractorLine(state_.extractorPath, extractorVersion_->version()));
}

void TFMain::Label4Click() {
    EVideoEntry->setText(QString::fromUtf8(ExampleWatchUrl));
}

void TFMain::BDownloadClick() {
    const QByteArray address = EVideoEntry->text().toUtf8();
    AddWatchEntry(address.constData());
    EVideoEntry->clear();
}

void TFMain::EVideoEntryKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) BDownloadClick();
}

void TFMain::BSelectDirClick() {
    char folder[PathBufferSize];
    const QByteArray current = EdDir->text().toUtf8();
    StrCopyN(folder, current.constData(), PathBufferSize);
    if (BrowseForFolder(this, "Select Output Folder", 0, folder) == 0) return;
    if (!AcceptChosenFolder(folder, FolderRole::Destination)) return;
    EdDir->setText(QString::fromUtf8(folder));
    StorePanelSettings();
}

void TFMain::CBVideoForChange() {
    StorePanelSettings();
}

void TFMain::LVBookLVDChange(TListViewData*, const LvChange&) {
    UpdateCommandStates();
}
void TFMain::LVBookKeyDown(TListViewData*, int key) {
    UpdateCommandStates();
    // Enter on a row plays it, as a double-click does.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) PlayFocusedEntry();
}
void TFMain::MainMenu1Change() {
    UpdateCommandStates();
}
void TFMain::PopupMenu1Change() {
    UpdateCommandStates();
}
void TFMain::PopupMenu1Popup() {
    UpdateCommandStates();
}

void TFMain::LVBookLVFastDisplayShort(TListViewData*, LvItem& plv) {
    if ((plv.mask & LvifText) == 0) return;
    const VideoEntry* entry = EntryAt(state_.entryList.get(), plv.iItem);
    if (entry == nullptr) return;
    EntryCellText(entry, plv.iSubItem, plv.pszText, plv.cchTextMax, state_.closing());
}
