// The boxes of an MP4/MOV file: a size, a four-letter type and a body, nested inside each other.
#pragma once

#include <cstdint>

#include "convert/MediaDuration.h"

struct Mp4Box {
    char type[4] = {};
    std::uint64_t body = 0; // where the body starts
    std::uint64_t end = 0;  // just past the box
};

// Whether the box's type is the four letters given.
bool IsMp4Box(const Mp4Box& box, const char* type);

// Reads the box at *offset, which must lie within limit, and moves *offset past it. False at the
// end of what read() gives, at the limit, or for a damaged size. A box "to the end of the file"
// ends at limit.
bool NextMp4Box(const ReadAt& read, std::uint64_t* offset, std::uint64_t limit, Mp4Box* box);

// The first child of that type in [begin, end); false when there is none among the first few
// thousand boxes.
bool FindMp4Box(const ReadAt& read, std::uint64_t begin, std::uint64_t end, const char* type,
                Mp4Box* found);

// The movie box of a file that starts with a file-type box.
bool FindMp4MovieBox(const ReadAt& read, Mp4Box* movie);
