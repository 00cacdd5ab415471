#include "jobs/DownloadJob.h"

#include <memory>

#include "convert/Encoder.h"
#include "entries/EntryList.h"
#include "entries/EntryListView.h"
#include "entries/EntryRules.h"
#include "jobs/AppState.h"
#include "jobs/EntryConversion.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobCallbacks.h"
#include "jobs/RunFolders.h"
#include "jobs/StreamSource.h"
#include "jobs/TempFile.h"
#include "jobs/UiBridge.h"
#include "jobs/Worker.h"
#include "site/Address.h"
#include "site/Http.h"
#include "support/FixedTexts.h"
#include "support/ShellHooks.h"

namespace {

// Stream, then conversion; returns the run's final status. The transfer slot is given back
// before the conversion waits for its own.
EntryStatus FetchAndConvert(VideoEntry* entry, const RunFolders& folders, const TempFile& pageFile,
                            const TempFile& streamFile, JobSlotLease& transfer) {
    StreamSource source;
    EntryStatus found = FindStreamSource(entry, pageFile, &source);
    if (found != StatusDownloading) return found;
    HttpFailure failure;
    int result = FetchStream(entry, source, streamFile, &failure);
    if (result == HttpNotMedia) {
        // A page, not a file: the extractor finds its stream.
        found = ExtractStreamSource(entry, &source);
        if (found != StatusDownloading) return found;
        failure = HttpFailure{};
        result = FetchStream(entry, source, streamFile, &failure);
    }
    if (result != HttpComplete) return TransferFailure(entry, result, failure);
    transfer.release();

    return ConvertEntry(entry, streamFile.path(), folders.destFolder, source.title.c_str());
}

VideoEntry* EntryAtRow(int row) {
    AppState& app = App();
    return row < 0 ? nullptr : EntryAt(app.entryList.get(), row);
}

int FocusedRow() {
    AppState& app = App();
    return app.view != nullptr ? app.view->lvdIndexFocused() : -1;
}

} // namespace

int AddWatchEntry(const char* typed) {
    char address[AddressBufferSize];
    if (!NormaliseAddress(typed, address, AddressBufferSize)) {
        AppMessageBox(MbOk | MbIconInformation, AppTitle, "%s", InvalidUrlMessage);
        return 0;
    }
    if (NeedsExtractor(address) && App().extractorPath[0] == '\0') {
        AppMessageBox(MbOk | MbIconInformation, AppTitle, "%s", NoExtractorMessage);
        return 0;
    }
    return AddAndStartEntry(address, SourceWatchPage);
}

int RunDownloadJob(VideoEntry* entry) {
    RunFolders folders{};
    TakeRunFolders(&folders);
    entry->status.store(StatusGetVideoInfo);
    JobSlotLease transfer(App().queue, JobSlot::Transfer, entry, &ShowEntryWaiting);
    if (!transfer.held()) {
        entry->status.store(StatusCancelled);
    } else {
        TempFile pageFile(folders.tempFolder, "htm");
        TempFile streamFile(folders.tempFolder, "flv");
        // Without both temporary files nothing can be fetched.
        const bool made = pageFile.made() && streamFile.made();
        if (!made) SetEntryReason(entry, TempFolderUnusableReason);
        const EntryStatus final = made
                                      ? FetchAndConvert(entry, folders, pageFile, streamFile, transfer)
                                      : StatusCancelledNotFound;
        entry->status.store(final);
    }
    UiBridgeCall(&RefreshEntryRow, entry);
    return 1;
}

bool StopDownload(int row) {
    VideoEntry* entry = EntryAtRow(row);
    if (entry == nullptr || !StopAllowed(entry->status.load())) return false;
    entry->cancel.store(1);
    // A waiting run leaves the queue; a running encoder is ended as at shutdown.
    App().queue.wakeAll();
    EndEncoder(&entry->encoderPid);
    return true;
}

bool ResumeDownload(int row) {
    VideoEntry* entry = EntryAtRow(row);
    if (entry == nullptr || !ResumeAllowed(entry->status.load(), entry->sourceKind)) return false;
    // The status becomes final a few steps before the worker ends; a new run waits for that.
    if (WorkerActive(entry->worker)) return false;
    entry->cancel.store(0);
    ShowBusyAnimation(true);
    StartEntryWorker(entry);
    return true;
}

void Stop1Click() {
    StopDownload(FocusedRow());
}

void Resume1Click() {
    ResumeDownload(FocusedRow());
}
