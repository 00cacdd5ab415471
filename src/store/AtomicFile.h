// Replacing a data file so that a failed write never destroys the previous one.
#pragma once

#include <functional>

struct RecordStream;

// Writes a new file beside path through a RecordStream, makes it durable and renames it over
// path. Returns 1 on success; 0 (a write failed, the disk is full, the folder cannot be written)
// leaves any old file at path untouched and removes the new one.
int ReplaceFileAtomically(const char* path, const std::function<void(RecordStream*)>& write);

// Deletes what saves of path that were killed midway left beside it (a save in progress in a live
// process is left alone). Returns the number of files deleted.
int RemoveSaveLeftovers(const char* path);
