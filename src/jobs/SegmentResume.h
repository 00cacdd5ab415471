// What a segmented transfer leaves beside its working file so that a later run (a Resume, a
// restart) continues it: how many pieces of which list the file holds, and their length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SegmentResumeState {
    std::size_t pieceCount = 0;
    std::uint64_t listHash = 0;
    std::size_t piecesDone = 0;
    std::int64_t bytesDone = 0;
};

// The file beside workingFile that holds its state.
std::string SegmentResumePath(const std::string& workingFile);

// The state saved for workingFile. False when there is none or it is damaged.
bool ReadSegmentResume(const std::string& workingFile, SegmentResumeState* state);
// Saves the state for workingFile, replacing the old one atomically. False when it could not.
bool WriteSegmentResume(const std::string& workingFile, const SegmentResumeState& state);
