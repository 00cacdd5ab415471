// Starting and closing the thread that runs one job.
#pragma once

#include <cstdint>

#include "entries/WorkerThread.h"

// The only priority the jobs ask for; threads run at the scheduler's normal priority.
inline constexpr int ThreadPriorityNormal = 0;

// Fills the record and starts its thread: 1 when it runs, 0 when no thread could be made or the
// record's previous thread is still running (a record serves one thread at a time).
int StartWorker(WorkerThread* worker, int priority, std::uint8_t autoClose, WorkerBody body,
                void* context, WorkerDone onDone);
// The whole life of a worker thread: the body, then onDone on the UI thread, then closing.
int WorkerThreadProc(WorkerThread* worker);
// Releases the thread handle. Before the body has returned it asks the thread to stop and waits
// for it; on the UI thread that wait keeps serving the bridge. With autoClose set only the worker
// itself calls this.
void CloseWorker(WorkerThread* worker);
