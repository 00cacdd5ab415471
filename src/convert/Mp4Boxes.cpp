/*
 * Walks the boxes of an MP4/MOV file through a ReadAt reader without loading the file. NextMp4Box
 * decodes one header and advances the offset past the box, FindMp4Box repeats it over siblings
 * inside a parent's byte range until the wanted type turns up, and FindMp4MovieBox checks that the
 * file opens with a file-type box before searching the top level for the movie box.
 */
#include "convert/Mp4Boxes.h"

#include <cstring>

#include "convert/ByteOrder.h"

namespace {

// Enough for any real file's siblings; a damaged one cannot keep the walk going for ever.
constexpr int BoxLimit = 4096;

} // namespace

bool IsMp4Box(const Mp4Box& box, const char* type) {
    return std::memcmp(box.type, type, sizeof box.type) == 0;
}

bool NextMp4Box(const ReadAt& read, std::uint64_t* offset, std::uint64_t limit, Mp4Box* box) {
    // The 8-byte minimum is the short header; the first test also keeps limit - *offset from
    // wrapping.
    if (*offset >= limit || limit - *offset < 8) return false;
    unsigned char header[16];
    const std::size_t got = read(*offset, header, sizeof header);
    if (got < 8) return false;
    std::uint64_t size = BigEndian(header, 4);
    std::uint64_t headerSize = 8;
    // A size of 1 means a 64-bit size follows the type, making the header 16 bytes.
    if (size == 1) {
        if (got < 16) return false;
        size = BigEndian(header + 8, 8);
        headerSize = 16;
    }
    std::memcpy(box->type, header + 4, sizeof box->type);
    box->body = *offset + headerSize;
    // A size of 0 means the box runs to the end of its container.
    if (size == 0) {
        box->end = limit;
    } else {
        // Rejecting a size below its own header ensures every box advances the offset; writing the
        // test as limit - *offset cannot overflow. Example: offset 100, size 8 gives body 108 and
        // end 108.
        if (size < headerSize || size > limit - *offset) return false;
        box->end = *offset + size;
    }
    *offset = box->end;
    return true;
}

bool FindMp4Box(const ReadAt& read, std::uint64_t begin, std::uint64_t end, const char* type,
                Mp4Box* found) {
    std::uint64_t offset = begin;
    Mp4Box box;
    for (int boxes = 0; boxes < BoxLimit && NextMp4Box(read, &offset, end, &box); ++boxes) {
        if (IsMp4Box(box, type)) {
            *found = box;
            return true;
        }
    }
    return false;
}

bool FindMp4MovieBox(const ReadAt& read, Mp4Box* movie) {
    // An all-ones limit lets the top-level walk stop only where read() runs out.
    constexpr std::uint64_t WholeFile = ~std::uint64_t{0};
    std::uint64_t offset = 0;
    Mp4Box first;
    if (!NextMp4Box(read, &offset, WholeFile, &first) || !IsMp4Box(first, "ftyp")) return false;
    return FindMp4Box(read, offset, WholeFile, "moov", movie);
}
