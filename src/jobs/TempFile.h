// A new, empty temporary file with a chosen prefix, deleted when the object goes.
#pragma once

#include "support/Strings.h"

// The longest path a temporary file may have.
inline constexpr int TempPathMaxLength = 260;

class TempFile {
public:
    // Creates "<folder>/<prefix>XXXXXX.tmp" atomically with a name no file has yet. When that
    // cannot be done (no such folder, no room, a path too long) made() is false and path() empty.
    TempFile(const char* folder, const char* prefix);
    ~TempFile() { remove(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool made() const { return path_[0] != '\0'; }
    const char* path() const { return path_; }
    // Deletes the file now (ignoring failure); the path stays readable.
    void remove();

private:
    char path_[PathBufferSize]{};
    bool removed_ = false;
    // Held open, and marked in use, until the file is deleted.
    int fd_ = -1;
};

// Deletes the temporary files of downloads that a killed run left in folder: names of the shape
// TempFile makes with the prefixes "htm", "flv", "chp" (chapters) and "img" (covers) that no live
// process uses. Returns the number deleted.
int RemoveTempFileLeftovers(const char* folder);
