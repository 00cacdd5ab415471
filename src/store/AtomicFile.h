// Replacing a data file so that a failed write never destroys the previous one.
#pragma once

#include <functional>

struct RecordStream;

// How far a replacement is made safe: against a crash of the system (synced to the disk, which
// may take tens of milliseconds), or only against the end of the process (the rename alone), for
// files that describe other data that is not synced either.
enum class FileSafety { AgainstSystemCrash, AgainstProcessEnd };

// Writes a new file beside path through a RecordStream, makes it durable (as safety says) and
// renames it over path. Returns 1 on success; 0 (a write failed, the disk is full, the folder
// cannot be written) leaves any old file at path untouched and removes the new one.
int ReplaceFileAtomically(const char* path, const std::function<void(RecordStream*)>& write,
                          FileSafety safety = FileSafety::AgainstSystemCrash);

// Deletes what saves of path that were killed midway left beside it (a save in progress in a live
// process is left alone). Returns the number of files deleted.
int RemoveSaveLeftovers(const char* path);
