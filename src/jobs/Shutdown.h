// Ending every job when the main window goes.
#pragma once

// UI thread, with appClosing set: stops every running transfer, ends every running encoder and
// waits until no worker runs, serving the bridge meanwhile. Then every entry that was unfinished
// when it began (and did not end OK meanwhile) becomes Cancelled, and the output file that its
// run of this session chose, if any, is deleted; no other file is. Afterwards no worker touches
// an entry or a window, so the list may be saved and freed.
void EndAllJobs();

// UI thread: waits, serving the bridge, until no entry's worker runs.
void WaitForAllWorkers();
