// The download of a segmented stream (HLS, DASH): its playlist read, its pieces fetched into
// working files that stay in the temporary folder until the conversion succeeded, so that a Stop,
// a failure or a restart is continued with the first piece missing.
#pragma once

#include <cstdint>

#include <memory>
#include <string>

#include "entries/VideoEntry.h"
#include "jobs/EntryConversion.h"
#include "jobs/EntryTransfer.h"
#include "site/Http.h"
#include "support/FileDescriptor.h"

// The working files of an entry's segmented streams (one, or a picture and a sound), each with
// its resume file beside it. Their names come from the entry's source, list item and preset, so
// that every run of the entry finds them again; a name that another run of this machine holds
// (the same video added twice) is passed over for the next free one.
class SegmentedWorkingFiles {
public:
    SegmentedWorkingFiles(const char* tempFolder, const VideoEntry* entry, int count);
    SegmentedWorkingFiles(const SegmentedWorkingFiles&) = delete;
    SegmentedWorkingFiles& operator=(const SegmentedWorkingFiles&) = delete;

    // False when a file could not be made (no such folder, a path too long).
    bool made() const { return made_; }
    int count() const { return count_; }
    const std::string& path(int index) const { return paths_[index]; }
    // Deletes the files and their resume files: the result is whole.
    void remove();

private:
    std::string paths_[2];
    // Held open and marked in use while the run lasts.
    std::unique_ptr<FileDescriptor> marks_[2];
    int count_ = 0;
    bool made_ = false;
};

// Worker: fetches the source's segmented streams into the files (the picture, or the one stream,
// first), continuing what an earlier run of the entry left when its list is the same (else from
// the start, the entry's details saying so). The entry shows "Downloading" with bytes and a
// percentage that grow with the pieces done. Results as HttpGetToFile's; a stream that cannot
// be fetched at all (a live one, a damaged playlist) is HttpUrlFailed with its reason. Files that
// hold no piece when the transfer ends are removed. For an entry with a part range only the
// segments covering it are fetched (see PiecesCovering); a part past the stream's end is
// HttpUrlFailed with its reason. *inputs (when given) tells where each file begins in the video
// and how long the first plays as its manifest states it (0 when it does not).
int FetchSegmentedStreams(VideoEntry* entry, const StreamSource& source,
                          SegmentedWorkingFiles& files, HttpFailure* failure,
                          InputsKnown* inputs = nullptr);
