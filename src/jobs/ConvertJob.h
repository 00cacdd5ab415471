// The local conversion job: a file already on the computer is converted with the entry's preset.
#pragma once

#include "entries/VideoEntry.h"

struct JobContext;

// The open dialog's filter text: five description|patterns| pairs, 305 characters.
inline constexpr int LocalFilesFilterSize = 1026;
inline constexpr int LocalFilesFilterCapacity = 1024;
// Room of one extension token.
inline constexpr int FilterTokenSize = 100;

// Writes "<description> (*.a;*.b)|*.A;*.B|" into buffer (every append bounded by capacity):
// the extensions split at blanks and commas, lower case in the description, upper case in the
// patterns. Returns 1.
int BuildFilterPair(char* buffer, int capacity, const char* description, const char* extensions);
// The whole filter of the Convert Local Videos dialog (buffer of LocalFilesFilterSize bytes).
void BuildLocalFilesFilter(char* buffer);

// UI thread: appends a local-file entry for path with the context's preset and starts its
// worker; only the part range of the file is converted. Returns its row, or -1 when it could not
// be appended.
int AddLocalEntry(JobContext& context, const char* path, const TimeRange& range = {});

// Worker: takes the file's base name as title, chooses the output name and converts.
int RunConvertJob(VideoEntry* entry);
