// Marking a file as in use by this process, and removing such files that no live process uses.
#pragma once

#include <functional>

// Takes an exclusive advisory lock on the open file: the mark that a live process still uses it.
// The lock goes with the last descriptor of the open file, so also when the process is killed.
// 1 when taken.
int MarkFileInUse(int fd);

// Deletes every regular file directly in folder whose name ownName accepts and that no process
// has marked in use (the writer that made it was killed before it could delete it). Returns the
// number deleted; 0 when the folder cannot be read.
int RemoveAbandonedFiles(const char* folder, const std::function<bool(const char* name)>& ownName);

// True when name is prefix, then count characters of the set mkstemp draws from, then suffix.
bool IsUniqueName(const char* name, const char* prefix, int count, const char* suffix);
