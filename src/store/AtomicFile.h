// Replacing a data file so that a failed write never destroys the previous one.
#pragma once

#include <functional>

struct RecordStream;

// Writes a new file beside path through a RecordStream, makes it durable and renames it over
// path. Returns 1 on success; 0 (a write failed, the disk is full, the folder cannot be written)
// leaves any old file at path untouched and removes the new one.
int ReplaceFileAtomically(const char* path, const std::function<void(RecordStream*)>& write);
