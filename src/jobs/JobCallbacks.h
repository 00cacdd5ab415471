// Where the jobs and the window meet: the two thread bodies, the completion callback, the row
// redraw and the transfer's progress callback.
#pragma once

#include "entries/VideoEntry.h"
#include "entries/WorkerThread.h"

struct ProgressInfo;

// Worker bodies: reset the entry to Starting, redraw it, run the job.
int DownloadThreadEntry(WorkerThread* worker);
int ConvertThreadEntry(WorkerThread* worker);

// UI thread, after every job: stops the busy animation once no entry is unfinished and brings
// the command states up to date. Nothing once the program is closing.
void OnJobDone(WorkerThread* worker);
// UI thread: redraws the entry's row under the list lock. Nothing once the program is closing.
void RefreshEntryRow(VideoEntry* entry);
// Worker, inside the transfer: copies the counts into the entry, hands a Stop over to the
// transfer and posts a redraw of the row without waiting for it. Leaves the entry alone once the
// program is closing.
int DownloadProgress(ProgressInfo* info);

// Worker: redraws the row of an entry that has begun to wait in the job queue.
void ShowEntryWaiting(VideoEntry* entry);

// The busy animation through the window's hook (nothing without one).
void ShowBusyAnimation(bool on);
// Starts the entry's worker as every command does: normal priority, closing itself, OnJobDone
// at its end, its run placed last in the job queue. 1 when the thread runs.
int StartEntryWorker(VideoEntry* entry);
// Adds an entry for source, with the current preset, as the list's last row and starts its
// worker, as both add commands do. 0 when the list has no room for it.
int AddAndStartEntry(const char* source, SourceKind kind);
// UI thread, before a waiting entry is deleted: takes its run out of the queue and waits
// (serving the bridge) until its worker has ended it Cancelled. False when the entry was not
// waiting.
bool WithdrawWaitingEntry(VideoEntry* entry);
