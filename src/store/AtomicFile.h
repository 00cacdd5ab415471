// Replacing a data file so that a failed write never destroys the previous one.
#pragma once

#include <cstdint>
#include <functional>

struct RecordStream;

// Writes a new file beside path through a RecordStream, makes it durable and renames it over
// path. write returns the number of bytes it handed to the stream; the file must then hold
// exactly that many, or the save counts as failed (the stream itself ignores write errors).
// Returns 1 on success; 0 leaves any old file at path untouched and removes the new one.
int ReplaceFileAtomically(const char* path,
                          const std::function<std::int64_t(RecordStream*)>& write);
