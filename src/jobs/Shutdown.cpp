#include "jobs/Shutdown.h"

#include <vector>

#include "convert/Encoder.h"
#include "entries/EntryList.h"
#include "jobs/JobContext.h"
#include "jobs/UiBridge.h"

namespace {

bool AnyWorkerActive(const EntryList* list) {
    const int count = EntryCount(list);
    for (int i = 0; i < count; ++i)
        if (WorkerActive(EntryAt(list, i)->worker)) return true;
    return false;
}

// Repeated while waiting: a run that had not begun clears its cancel flag when it starts, and an
// encoder may be started just after a look found none.
void StopRunningWork(JobContext& context) {
    const EntryList* list = context.entryList.get();
    const int count = EntryCount(list);
    for (int i = 0; i < count; ++i) {
        VideoEntry* entry = EntryAt(list, i);
        if (!WorkerActive(entry->worker)) continue;
        entry->cancel.store(1);
        EndEncoder(&entry->encoderPid);
    }
    context.queue.wakeAll();
}

} // namespace

void WaitForAllWorkers(const JobContext& context) {
    const EntryList* list = context.entryList.get();
    if (list == nullptr) return;
    UiBridgeServeUntil([list] { return !AnyWorkerActive(list); });
}

void EndAllJobs(JobContext& context) {
    EntryList* list = context.entryList.get();
    if (list == nullptr) return;
    std::vector<VideoEntry*> unfinished;
    for (int i = 0; i < EntryCount(list); ++i) {
        VideoEntry* entry = EntryAt(list, i);
        if (entry->status.load() < StatusOk) unfinished.push_back(entry);
    }
    UiBridgeServeUntil([&context, list] {
        StopRunningWork(context);
        return !AnyWorkerActive(list);
    });
    // An unfinished conversion's working file went with its run; its output name was never
    // written, so no file is deleted here.
    for (VideoEntry* entry : unfinished)
        if (entry->status.load() != StatusOk) entry->status.store(StatusCancelled);
}
