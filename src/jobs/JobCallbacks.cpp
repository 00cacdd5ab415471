/*
 * Connects the workers to the UI thread. StartEntryWorker places an entry's run in the job queue
 * and starts its thread, whose body resets the entry through StartRun before running the job.
 * Progress reaches the row through RefreshEntryRow over the bridge, and OnJobDone ends each run on
 * the UI thread. Each callback that shows or changes something checks the closing flag first, so
 * nothing touches the list or display once shutdown has begun.
 */
#include "jobs/JobCallbacks.h"

#include "entries/EntryList.h"
#include "entries/KeptDownload.h"
#include "jobs/ConvertJob.h"
#include "jobs/DownloadJob.h"
#include "jobs/JobContext.h"
#include "jobs/UiBridge.h"
#include "jobs/Worker.h"
#include "site/Http.h"

namespace {

// Clears what an earlier run left in the entry (cancel flag, counts, reason) before the job reads
// it, so a Stop from the last run does not end this one, then waits for the row to show Starting.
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
    const auto* entry = static_cast<const VideoEntry*>(worker->context);
    JobContext& context = ContextOf(entry);
    if (context.closing()) return;
    // The entry's final status is one the file must keep.
    ++context.entryList->changes;
    // Busy is turned off only when the last unfinished entry has ended.
    if (CountActiveEntries(context.entryList.get()) == 0) ShowWorkBusy(context, false);
    if (context.events != nullptr) context.events->entryEnded(entry);
}

void RefreshEntryRow(VideoEntry* entry) {
    JobContext& context = ContextOf(entry);
    if (context.closing()) return;
    auto guard = context.listLock.acquire();
    if (context.display != nullptr)
        context.display->showRowChanged(entry->row.load(std::memory_order_relaxed));
}

int DownloadProgress(ProgressInfo* info) {
    auto* entry = static_cast<VideoEntry*>(info->context);
    if (ContextOf(entry).closing()) return 0;
    if (info->phase == PhaseReceiving) {
        entry->progressKind.store(ProgressCounts, std::memory_order_relaxed);
        entry->bytesDone.store(info->bytesDone, std::memory_order_relaxed);
        entry->totalBytes.store(info->totalBytes, std::memory_order_relaxed);
        entry->elapsedMs.store(info->elapsedMs, std::memory_order_relaxed);
        // A Stop reaches the transfer only while it is receiving; other phases just switch the row
        // to a display without counts.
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

void ShowWorkBusy(JobContext& context, bool busy) {
    if (context.events != nullptr) context.events->workBusy(busy);
}

int StartEntryWorker(JobContext& context, VideoEntry* entry) {
    // The record serves one thread at a time (StartWorker refuses); its run keeps its place.
    if (WorkerActive(entry->worker)) return 0;
    entry->jobContext = &context;
    if (context.keepDownloads && entry->sourceKind == SourceWatchPage)
        NameKeptDownload(context.entryList.get(), entry);
    // Local files start in the conversion lane; every other source starts in the transfer lane.
    const WorkerBody body =
        entry->sourceKind == SourceLocalFile ? &ConvertThreadEntry : &DownloadThreadEntry;
    const JobSlot first =
        entry->sourceKind == SourceLocalFile ? JobSlot::Conversion : JobSlot::Transfer;
    entry->queueOrder = context.queue.enter(first);
    const int started =
        StartWorker(&entry->worker, ThreadPriorityNormal, 1, body, entry, &OnJobDone);
    // When the thread could not start, its place is given back; a stale lowest place would keep
    // every later run of that lane waiting.
    if (started == 0) context.queue.leave(first, entry->queueOrder);
    return started;
}

int AddAndStartEntry(JobContext& context, const char* source, SourceKind kind,
                     const TimeRange& range) {
    OwnedVideoEntry entry(NewVideoEntry(source));
    entry->sourceKind = kind;
    entry->range = range;
    entry->preset = context.settings.preset;
    const int row =
        AppendEntry(context.entryList.get(), context.display, &context.listLock, entry.get());
    // release() comes only after AppendEntry gave a row, so on failure the record stays with the
    // owning object.
    if (row < 0) return -1;
    VideoEntry* added = entry.release();
    ShowWorkBusy(context, true);
    StartEntryWorker(context, added);
    return row;
}

bool WithdrawWaitingEntry(VideoEntry* entry) {
    if (!ContextOf(entry).queue.withdraw(entry)) return false;
    // The cancel flag alone does not end the run: the worker must wake in acquire, give up and
    // end, and the UI thread keeps serving bridge calls meanwhile.
    UiBridgeServeUntil([entry] { return !WorkerActive(entry->worker); });
    return true;
}
