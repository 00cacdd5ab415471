/*
 * Reads the elements of a record file through RecordStream and reports for each one whether it
 * arrived whole. The fixed-size readers compare the byte count delivered with the count asked for.
 * The two string readers read a length prefix, keep what fits, and use SkipBytes to step over the
 * surplus, so the next element is read from its own start.
 */
#include "store/ElementReader.h"

#include <algorithm>
#include <cstdlib>

#include "store/RecordStream.h"
#include "support/Memory.h"

bool ReadExact(RecordStream* stream, void* destination, int length) {
    // Zero or negative lengths read nothing and succeed, so callers may pass a count of zero.
    if (length <= 0) return true;
    return RecordStream_Read(stream, destination, length) == length;
}

bool ReadU16Exact(RecordStream* stream, std::uint16_t* value) {
    return RecordStream_ReadU16(stream, value) == 2;
}

bool ReadU32Exact(RecordStream* stream, std::uint32_t* value) {
    return RecordStream_ReadU32(stream, value) == 4;
}

bool SkipBytes(RecordStream* stream, std::uint64_t count) {
    unsigned char scratch[4096];
    while (count > 0) {
        // Reading at most 4096 bytes at a time lets any 64-bit count pass through the fixed
        // scratch buffer.
        const int piece = static_cast<int>(std::min<std::uint64_t>(count, sizeof scratch));
        if (!ReadExact(stream, scratch, piece)) return false;
        count -= static_cast<std::uint64_t>(piece);
    }
    return true;
}

ElementRead ReadString16Element(RecordStream* stream, char* buffer, int size) {
    buffer[0] = '\0';
    std::uint16_t stored = 0;
    if (!ReadU16Exact(stream, &stored)) return ElementDamaged;
    // The count is read as signed, so stored values of 0x8000 and above become negative and are
    // treated as damage.
    const int count = static_cast<std::int16_t>(stored);
    if (count < 0) return ElementDamaged;
    // With size 10 the longest kept text is 8 characters; a count of 9 is skipped whole and the
    // buffer stays empty.
    if (count >= size - 1) return SkipBytes(stream, count) ? ElementTooLong : ElementDamaged;
    const int delivered = RecordStream_Read(stream, buffer, count);
    buffer[std::max(delivered, 0)] = '\0';
    return delivered == count ? ElementComplete : ElementDamaged;
}

ElementRead ReadString32Element(RecordStream* stream, int maximum, char** text) {
    std::uint32_t count = 0;
    if (!ReadU32Exact(stream, &count)) {
        *text = CheckedStrDup("");
        return ElementDamaged;
    }
    // The allocation follows the limit, never the stored count.
    const std::uint32_t limit = static_cast<std::uint32_t>(std::max(maximum - 1, 0));
    const std::uint32_t taken = std::min(count, limit);
    auto* buffer = static_cast<char*>(CheckedAlloc(taken + 1));
    const int delivered = RecordStream_Read(stream, buffer, static_cast<int>(taken));
    buffer[std::max(delivered, 0)] = '\0';
    *text = buffer;
    if (delivered != static_cast<int>(taken)) return ElementDamaged;
    if (taken == count) return ElementComplete;
    // Only the surplus is skipped: a count of 5000 with maximum 4096 keeps 4095 characters and
    // skips 905.
    return SkipBytes(stream, count - taken) ? ElementTooLong : ElementDamaged;
}
