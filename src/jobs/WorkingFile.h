// The file a conversion's encoder writes under its working name, until it is whole and renamed to
// the output's name; removed on every other path.
#pragma once

#include <string>

#include "support/FileDescriptor.h"

class WorkingFile {
public:
    // Makes the working file of outputPath (see WorkingOutputPath), new and empty, and marks it
    // in use by this process until it is renamed or removed, so that no start-up of another
    // Vidferry process takes it for a leftover.
    explicit WorkingFile(const char* outputPath);
    // Removes the file unless it was renamed.
    ~WorkingFile();
    WorkingFile(const WorkingFile&) = delete;
    WorkingFile& operator=(const WorkingFile&) = delete;

    // 0 when made, else why not (an errno value).
    int error() const { return error_; }
    const std::string& path() const { return path_; }

    // Gives the file the name outputPath, never replacing a file there. 0 when renamed (the file
    // is no longer ours to remove); EEXIST when outputPath is taken; another errno value when
    // the rename failed.
    int renameTo(const char* outputPath);

private:
    std::string path_;
    FileDescriptor fd_{-1};
    int error_ = 0;
    bool renamed_ = false;
};
