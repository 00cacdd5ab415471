#include "jobs/JobCallbacks.h"

#include "entries/EntryList.h"
#include "entries/EntryListView.h"
#include "jobs/AppState.h"
#include "jobs/ConvertJob.h"
#include "jobs/DownloadJob.h"
#include "jobs/UiBridge.h"
#include "jobs/Worker.h"
#include "site/Http.h"

namespace {

VideoEntry* StartRun(WorkerThread* worker) {
    auto* entry = static_cast<VideoEntry*>(worker->context);
    entry->cancel.store(0);
    entry->status.store(StatusStarting);
    entry->progressKind.store(ProgressNone);
    entry->bytesDone.store(0);
    entry->totalBytes.store(0);
    SetEntryReason(entry, "");
    UiBridgeCall(&RefreshEntryRow, entry);
    return entry;
}

} // namespace

int DownloadThreadEntry(WorkerThread* worker) {
    return RunDownloadJob(StartRun(worker));
}

int ConvertThreadEntry(WorkerThread* worker) {
    return RunConvertJob(StartRun(worker));
}

void OnJobDone(WorkerThread* worker) {
    AppState& app = App();
    if (app.closing()) return;
    // The entry's final status is one the file must keep.
    ++app.entryList->changes;
    if (CountActiveEntries(app.entryList.get()) == 0) ShowBusyAnimation(false);
    if (app.window.updateCommandStates) app.window.updateCommandStates();
    if (app.window.entryEnded) app.window.entryEnded(static_cast<const VideoEntry*>(worker->context));
}

void RefreshEntryRow(VideoEntry* entry) {
    AppState& app = App();
    if (app.closing()) return;
    auto guard = app.listLock.acquire();
    if (app.view != nullptr) app.view->lvdUpdate(entry->row.load(std::memory_order_relaxed));
}

int DownloadProgress(ProgressInfo* info) {
    if (App().closing()) return 0;
    auto* entry = static_cast<VideoEntry*>(info->context);
    if (info->phase == PhaseReceiving) {
        entry->progressKind.store(ProgressCounts, std::memory_order_relaxed);
        entry->bytesDone.store(info->bytesDone, std::memory_order_relaxed);
        entry->totalBytes.store(info->totalBytes, std::memory_order_relaxed);
        entry->elapsedMs.store(info->elapsedMs, std::memory_order_relaxed);
        if (entry->cancel.load() != 0) info->cancel = 1;
    } else {
        entry->progressKind.store(ProgressNoCounts, std::memory_order_relaxed);
    }
    // The transfer does not wait for the redraw: the row is marked for the UI thread at most
    // once at a time, and the job's next synchronous call runs after it, so it never outlives
    // the entry.
    UiBridgePost(&RefreshEntryRow, entry, &entry->refreshPending);
    return 0;
}

void ShowEntryWaiting(VideoEntry* entry) {
    UiBridgeCall(&RefreshEntryRow, entry);
}

void ShowBusyAnimation(bool on) {
    AppState& app = App();
    if (app.window.showBusyAnimation) app.window.showBusyAnimation(on);
}

int StartEntryWorker(VideoEntry* entry) {
    // The output of an earlier run is no longer this run's to delete.
    entry->outputChosenByRun.store(0);
    const WorkerBody body =
        entry->sourceKind == SourceLocalFile ? &ConvertThreadEntry : &DownloadThreadEntry;
    // The record serves one thread at a time (StartWorker refuses); its run keeps its place.
    if (WorkerActive(entry->worker)) return 0;
    JobQueue& queue = App().queue;
    const JobSlot first =
        entry->sourceKind == SourceLocalFile ? JobSlot::Conversion : JobSlot::Transfer;
    entry->queueOrder = queue.enter(first);
    const int started =
        StartWorker(&entry->worker, ThreadPriorityNormal, 1, body, entry, &OnJobDone);
    if (started == 0) queue.leave(first, entry->queueOrder);
    return started;
}

int AddAndStartEntry(const char* source, SourceKind kind) {
    AppState& app = App();
    OwnedVideoEntry entry(NewVideoEntry(source));
    entry->sourceKind = kind;
    entry->preset = app.settings.preset;
    if (AppendEntry(app.entryList.get(), app.view, &app.listLock, entry.get()) == 0) return 0;
    VideoEntry* added = entry.release();
    ShowBusyAnimation(true);
    StartEntryWorker(added);
    return 1;
}

bool WithdrawWaitingEntry(VideoEntry* entry) {
    if (!App().queue.withdraw(entry)) return false;
    UiBridgeServeUntil([entry] { return !WorkerActive(entry->worker); });
    return true;
}
