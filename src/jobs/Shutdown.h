// Ending every job when their owner goes.
#pragma once

struct JobContext;

// UI thread, with the context's closing flag set: stops every running transfer, ends every
// running encoder and waits until no worker runs, serving the bridge meanwhile. Then every entry
// that was unfinished when it began (and did not end OK meanwhile) becomes Cancelled; a
// conversion's working file is removed as its run ends, and no other file is deleted.
// Afterwards no worker touches an entry or the context, so the list may be saved and freed.
void EndAllJobs(JobContext& context);

// UI thread: waits, serving the bridge, until no entry's worker runs.
void WaitForAllWorkers(const JobContext& context);
