// Where the jobs meet whoever started them: the two thread bodies, the completion callback, the
// row redraw and the transfer's progress callback, and starting an entry's run.
#pragma once

#include "entries/VideoEntry.h"
#include "entries/WorkerThread.h"

struct JobContext;
struct ProgressInfo;

// Worker bodies: reset the entry to Starting, redraw it, run the job.
int DownloadThreadEntry(WorkerThread* worker);
int ConvertThreadEntry(WorkerThread* worker);

// UI thread, after every job: counts the change for the list file, tells the context's events
// that the entry ended and, once no entry is unfinished, that the work is done. Nothing once
// the context is closing.
void OnJobDone(WorkerThread* worker);
// UI thread: redraws the entry's row under the list lock. Nothing once the context is closing.
void RefreshEntryRow(VideoEntry* entry);
// Worker, inside the transfer: copies the counts into the entry, hands a Stop over to the
// transfer and posts a redraw of the row without waiting for it. Leaves the entry alone once the
// context is closing.
int DownloadProgress(ProgressInfo* info);

// Worker: redraws the row of an entry that has begun to wait in the job queue.
void ShowEntryWaiting(VideoEntry* entry);

// Tells the context's events that work began (true) or ended (false).
void ShowWorkBusy(JobContext& context, bool busy);
// Starts the entry's worker in context as every command does: normal priority, closing itself,
// OnJobDone at its end, its run placed last in the job queue. 1 when the thread runs.
int StartEntryWorker(JobContext& context, VideoEntry* entry);
// Adds an entry for source, with the context's preset and the part range of the video, as the
// list's last row and starts its worker, as every add does. Returns its row, or -1 when the
// list has no room for it.
int AddAndStartEntry(JobContext& context, const char* source, SourceKind kind,
                     const TimeRange& range = {});
// UI thread, before a waiting entry is deleted: takes its run out of the queue and waits
// (serving the bridge) until its worker has ended it Cancelled. False when the entry was not
// waiting.
bool WithdrawWaitingEntry(VideoEntry* entry);
