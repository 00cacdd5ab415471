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
#include "jobs/TempFile.h"
#include "jobs/UiBridge.h"
#include "jobs/Worker.h"
#include "site/Http.h"
#include "site/WatchPage.h"
#include "support/FixedTexts.h"
#include "support/Memory.h"
#include "support/ShellHooks.h"

namespace {

// A failed transfer ends the run; its reason goes with the entry.
EntryStatus TransferFailure(VideoEntry* entry, int result, const HttpFailure& failure) {
    if (result == HttpCancelled) return StatusCancelled;
    SetEntryReason(entry, failure.text[0] != '\0' ? failure.text : "the transfer failed");
    return StatusCancelledNotFound;
}

int Fetch(VideoEntry* entry, const char* url, const TempFile& destination,
          const HttpFileRules& rules, HttpFailure* failure) {
    return HttpGetToFile(url, destination.path(), AgentText, &DownloadProgress, entry,
                         &entry->cancel, rules, failure);
}

// The watch page is read as far as the parser needs; its error answer is read like any page,
// whose reading then fails.
HttpFileRules PageRules() {
    HttpFileRules rules;
    rules.cutAtBytes = HttpPageLimitBytes;
    rules.stallLimitMs = App().transferStallMs;
    return rules;
}

// The stream must be the video itself: an error answer is no stream.
HttpFileRules StreamRules() {
    HttpFileRules rules;
    rules.refuseErrorStatus = true;
    rules.stallLimitMs = App().transferStallMs;
    return rules;
}

// Page, stream, conversion; returns the run's final status. The transfer slot is given back
// before the conversion waits for its own.
EntryStatus FetchAndConvert(VideoEntry* entry, const RunFolders& folders, const TempFile& pageFile,
                            const TempFile& streamFile, JobSlotLease& transfer) {
    HttpFailure failure;
    int result = Fetch(entry, entry->source, pageFile, PageRules(), &failure);
    if (result != HttpComplete) return TransferFailure(entry, result, failure);
    // The page's last counts are drawn before the stream's replace them.
    UiBridgeCall(&RefreshEntryRow, entry);

    // Working memory of the run: released when it returns.
    OwnedString title(static_cast<char*>(CheckedAlloc(TitleBufferSize)));
    OwnedString streamAddress(static_cast<char*>(CheckedAlloc(StreamAddressBufferSize)));
    title.get()[0] = streamAddress.get()[0] = '\0';
    if (!ParseWatchPage(pageFile.path(), title.get(), streamAddress.get())) {
        SetEntryReason(entry, PageHoldsNoVideoReason);
        return StatusCancelledNotFound;
    }
    SetEntryTitle(entry, title.get());
    entry->status.store(StatusDownloading);

    result = Fetch(entry, streamAddress.get(), streamFile, StreamRules(), &failure);
    if (result != HttpComplete) return TransferFailure(entry, result, failure);
    transfer.release();

    return ConvertEntry(entry, streamFile.path(), folders.destFolder, title.get());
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

int AddWatchEntry(const char* address) {
    if (!IsWatchPageUrl(address)) {
        AppMessageBox(MbOk | MbIconInformation, AppTitle, "%s", InvalidUrlMessage);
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
