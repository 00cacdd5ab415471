/*
 * The window's commands: menu items, popup items and tool buttons each forward to one shared
 * handler, such as AddVideo1Click, ConvertLocalVideos, DeleteEntry1Click, Stop1Click,
 * Resume1Click, PlayFocusedEntry or Settings1Click. Every address and local file reaches the list
 * through AddWatchAddress or AddLocalFile, which hand the work to the intake on state_;
 * ShowAddOutcome then focuses the new row or tells why nothing was added. Row commands take their
 * rows from CommandRows on LVBook and the entry count. Several end with UpdateCommandStates so the
 * enabled commands follow the changed list. The list view asks LVBookLVFastDisplayShort for each
 * cell's text.
 */
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/AboutDialog.h"
#include "app/ConvertAgainDialog.h"
#include "app/EntryDetails.h"
#include "app/EntryDialog.h"
#include "app/FolderChoice.h"
#include "app/LocalFilesDialog.h"
#include "app/MainWindow.h"
#include "app/OptionsDialog.h"
#include "app/ReadableAddress.h"
#include "app/SelectionCommands.h"
#include "app/ShellHelpers.h"
#include "app/ShellHooks.h"
#include "app/TipDialog.h"
#include "app/WorkIntake.h"
#include "controls/ListViewData.h"
#include "entries/DeleteEntries.h"
#include "entries/EntryList.h"
#include "jobs/ConversionExtras.h"
#include "jobs/ConvertJob.h"
#include "jobs/DownloadJob.h"
#include "jobs/ExtractorVersionJob.h"
#include "jobs/JobCallbacks.h"
#include "jobs/ProgramTools.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"
#include "support/Utf8Text.h"

namespace {

// OpenUrl returning 0 counts as failure, and the message then names the address that could not be
// opened.
void OpenWebPage(const char* address) {
    if (OpenUrl(address) == 0)
        AppMessageBox(MbIconInformation, AppTitle, OpenPageFailedMessage, address);
}

// An empty path is false without calling stat; otherwise anything stat can reach counts, a folder
// included.
bool FileExists(const char* path) {
    struct stat info {};
    return path[0] != '\0' && stat(path, &info) == 0;
}

} // namespace

// Returns 1 in every case; only a focused entry whose status reads StatusOk is opened, through the
// launcher on its output path.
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

// Returns 0 only when the chooser returns 0; otherwise each chosen file is added in order and 1 is
// returned, even for an empty choice.
int TFMain::ConvertLocalVideos() {
    std::vector<std::string> files;
    if (ChooseLocalFiles(this, &state_.settings, &files) == 0) return 0;
    for (const std::string& file : files) AddLocalFile(file.c_str());
    return 1;
}

// Local files go through QFile::encodeName, the local file-name encoding; every other kind is
// taken as an address in UTF-8.
void TFMain::AddWorkItems(const QList<WorkItem>& items) {
    for (const WorkItem& item : items) {
        if (item.kind == WorkItem::LocalFile)
            AddLocalFile(QFile::encodeName(item.text).constData());
        else
            AddWatchAddress(item.text.toUtf8().constData());
    }
}

void TFMain::AddWatchAddress(const char* typed, const TimeRange& range) {
    ShowAddOutcome(AddWatchEntry(state_, typed, range));
}

// A negative row from AddLocalEntry becomes ListFull, which ShowAddOutcome passes over without a
// message; row 3 becomes Added and row 3 is focused.
void TFMain::AddLocalFile(const char* path) {
    const int row = AddLocalEntry(state_, path);
    ShowAddOutcome({row < 0 ? AddOutcome::ListFull : AddOutcome::Added, row});
}

void TFMain::ShowAddOutcome(const AddOutcome& outcome) {
    switch (outcome.kind) {
    case AddOutcome::Added:
        focusList();
        lvdGoto(outcome.row);
        break;
    case AddOutcome::InvalidAddress:
        // The translated text is passed as the argument of "%s", so a percent sign in it is not
        // read as a format directive.
        AppMessageBox(MbOk | MbIconInformation, AppTitle, "%s",
                      qUtf8Printable(QCoreApplication::translate("Messages", InvalidUrlMessage)));
        break;
    case AddOutcome::ListFull:
        break;
    }
}

// A negative row means nothing to show, and the focus stays where it is.
void TFMain::ShowRow(int row) {
    if (row >= 0) lvdGoto(row);
}

void TFMain::AddVideo1Click() {
    // The dialog opens with the address the user has just copied, if any.
    char address[VideoUrlBufferSize] = "";
    // StrCopyN bounds the clipboard text to VideoUrlBufferSize; AskVideoUrl then edits the address
    // and the range in place.
    StrCopyN(address, ClipboardAddress().toUtf8().constData(), VideoUrlBufferSize);
    TimeRange range;
    if (AskVideoUrl(this, address, &range)) AddWatchAddress(address, range);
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
    // With no rows or one row the focused entry is taken, not the rows vector; two or more go
    // through the checks for a selection.
    const std::vector<int> rows = CommandRows(LVBook, EntryCount(list));
    // One row keeps the single-entry command as it always was; with several, entries still
    // working (waiting ones too) are skipped.
    if (rows.size() <= 1)
        DeleteFocusedEntry();
    else
        DeleteSelectedEntries(rows);
    UpdateCommandStates();
}

void TFMain::DeleteFocusedEntry() {
    EntryList* list = state_.entryList.get();
    // Check, confirm, delete: no entry returns silently, an entry in use is refused with a
    // message, and only OK deletes.
    const EntryDeletion checked = CheckEntryDeletion(list, lvdIndexFocused(), true);
    if (checked.verdict == EntryDeletion::NoEntry) return;
    if (checked.verdict == EntryDeletion::InUse) {
        AppMessageBox(MbOk | MbIconInformation, AppTitle,
                      QT_TRANSLATE_NOOP("Messages", "Cannot delete a processing entry"));
        return;
    }
    if (AppMessageBox(MbOkCancel | MbIconQuestion, AppTitle,
                      QT_TRANSLATE_NOOP("Messages", "Delete Entry ?")) != IdOk)
        return;
    // A waiting entry is withdrawn from the queue through the WithdrawWaitingEntry callback; the
    // row that DeleteCheckedEntry returns is then shown.
    ShowRow(DeleteCheckedEntry(list, this, &state_.listLock, checked, &WithdrawWaitingEntry,
                               state_.settings.tempFolder));
}

void TFMain::DeleteSelectedEntries(const std::vector<int>& rows) {
    EntryList* list = state_.entryList.get();
    const RowsDeletion checked = CheckRowsDeletion(list, rows);
    // Entries in use are reported before anything is asked; for example 5 rows with 2 working tell
    // "Cannot delete 2 processing entries" and then ask "Delete 3 entries ?".
    if (checked.inUse == 1)
        AppMessageBox(MbOk | MbIconInformation, AppTitle,
                      QT_TRANSLATE_NOOP("Messages", "Cannot delete a processing entry"));
    else if (checked.inUse > 1)
        AppMessageBox(
            MbOk | MbIconInformation, AppTitle, "%s",
            qUtf8Printable(tr("Cannot delete %n processing entries", nullptr, checked.inUse)));
    const int asked = static_cast<int>(checked.chosen.size());
    // When every selected entry is in use, only the refusal is shown and nothing is deleted.
    if (asked == 0) return;
    const int answer =
        asked == 1 ? AppMessageBox(MbOkCancel | MbIconQuestion, AppTitle,
                                   QT_TRANSLATE_NOOP("Messages", "Delete Entry ?"))
                   : AppMessageBox(MbOkCancel | MbIconQuestion, AppTitle, "%s",
                                   qUtf8Printable(tr("Delete %n entries ?", nullptr, asked)));
    if (answer != IdOk) return;
    ShowRow(DeleteCheckedRows(list, this, &state_.listLock, checked, state_.settings.tempFolder)
                .rowToShow);
}
void TFMain::DeleteEntry2Click() {
    DeleteEntry1Click();
}

void TFMain::Stop1Click() {
    const EntryList* list = state_.entryList.get();
    // RowsFor keeps the rows whose CommandStates allow stop, so rows that cannot stop are passed
    // over.
    for (int row : RowsFor(list, CommandRows(LVBook, EntryCount(list)), &CommandStates::stop))
        StopDownload(state_, row);
}
void TFMain::Stop2Click() {
    Stop1Click();
}
void TFMain::Resume1Click() {
    // Runs before the rows are resumed, so they can start with an extractor installed since
    // start-up.
    FindExtractorInstalledSince();
    const EntryList* list = state_.entryList.get();
    for (int row : RowsFor(list, CommandRows(LVBook, EntryCount(list)), &CommandStates::resume))
        ResumeDownload(state_, row);
    UpdateCommandStates();
}
void TFMain::FindExtractorInstalledSince() {
    // A non-empty path means one was found, and it is kept without looking again.
    if (state_.extractorPath[0] != '\0') return;
    // Runs take the extractor on this thread as they start, so it may be chosen anew at any time.
    ExtractorChanged();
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
void TFMain::ConvertAgain1Click() {
    const int row = FocusedRow();
    // With no focus ConvertAgainAllowed receives nullptr; the entry is read only after it has been
    // accepted.
    const VideoEntry* entry = row == -1 ? nullptr : EntryAt(state_.entryList.get(), row);
    if (!ConvertAgainAllowed(entry)) return;
    int preset = entry->preset;
    TimeRange range = entry->range;
    // The dialog edits copies of the entry's preset and range; ConvertAgainAs runs only when it is
    // accepted.
    if (AskConvertAgainPreset(this, &preset, &range)) ConvertAgainAs(state_, row, preset, range);
    UpdateCommandStates();
}
void TFMain::LVBookDblClick() {
    PlayFocusedEntry();
}

void TFMain::Exit1Click() {
    // close() passes through closeEvent, so Exit keeps the same checks as closing the window.
    close();
}

void TFMain::Settings1Click() {
    // A cancelled dialog changes nothing; an accepted one is saved to settingsPath_, applied to
    // the jobs and shown in the panel.
    if (!EditSettings(this, &state_.settings, LastExtractorUpdateLine(OwnExtractor()))) return;
    SaveSettings(&state_.settings, settingsPath_);
    ApplyJobLimits();
    ShowPanelSettings();
}

void TFMain::ApplyJobLimits() {
    // The limits go to the queue together, conversions first and transfers second.
    state_.queue.setLimits(state_.settings.maxConversions, state_.settings.maxTransfers);
    ChooseExtras(state_, state_.settings);
}
void TFMain::TBOptionsClick() {
    Settings1Click();
}

void TFMain::ViewToolbar1Click() {
    // Asks for the opposite of the item's current check mark.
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
    // HelpCommandNone is one of the two requests that ApplicationHelp answers with the table of
    // contents; the callHelp it sets is not read.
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
    // The extractor line joins its path, the version the version job reports and the line of its
    // last update.
    AboutCommand(this, AboutExtractorLine(state_.extractorPath, extractorVersion_->version(),
                                          LastExtractorUpdateLine(OwnExtractor())));
}

void TFMain::Label4Click() {
    // Only fills the box with the example address; nothing is added until Download.
    EVideoEntry->setText(QString::fromUtf8(ExampleWatchUrl));
}

void TFMain::BDownloadClick() {
    const QByteArray address = EVideoEntry->text().toUtf8();
    // An empty or malformed address is refused through ShowAddOutcome with a message, and the box
    // is cleared in either case.
    AddWatchAddress(address.constData());
    EVideoEntry->clear();
    // The next address follows at once (paste, Enter, paste): the box keeps the keyboard, while
    // the new entry stays the list's focused and selected row for Stop, Resume and Delete.
    if (EVideoEntry->isVisible()) EVideoEntry->setFocus(Qt::OtherFocusReason);
}

void TFMain::EVideoEntryKeyDown(int key) {
    // Both the main Return key and the keypad Enter add the address.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) BDownloadClick();
}

void TFMain::BSelectDirClick() {
    char folder[PathBufferSize];
    const QByteArray current = EdDir->text().toUtf8();
    // The browser starts from the box's text, cut to PathBufferSize; a cancelled or refused folder
    // leaves both the box and the settings as they were.
    StrCopyN(folder, current.constData(), PathBufferSize);
    if (BrowseForFolder(this, qUtf8Printable(tr("Select Output Folder")), 0, folder) == 0) return;
    if (!AcceptChosenFolder(folder, FolderRole::Destination)) return;
    EdDir->setText(QString::fromUtf8(folder));
    StorePanelSettings();
}

void TFMain::CBVideoForChange() {
    // Each change of the choice is stored at once.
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
    // Only requests for text are answered; a row beyond the list gives no entry and leaves the
    // buffer as it was.
    if ((plv.mask & LvifText) == 0) return;
    const VideoEntry* entry = EntryAt(state_.entryList.get(), plv.iItem);
    if (entry == nullptr) return;
    if (plv.iSubItem == ColumnSource && entry->sourceKind == SourceWatchPage) {
        // Shown decoded for reading; the entry keeps the address exactly as it was given.
        const QByteArray shown = ReadableAddress(QString::fromUtf8(entry->source)).toUtf8();
        Utf8CopyN(plv.pszText, shown.constData(), plv.cchTextMax);
        return;
    }
    // Every other cell is filled by EntryCellText within cchTextMax.
    EntryCellText(entry, plv.iSubItem, plv.pszText, plv.cchTextMax, state_.closing());
}
