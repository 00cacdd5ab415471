// Reading the elements of a data file that may be damaged: every read says whether it got the
// whole element, and over-long texts have their surplus skipped so later fields stay in place.
#pragma once

#include <cstdint>

struct RecordStream;

enum ElementRead {
    ElementComplete = 0,
    // The stored text did not fit: the result is empty (String16) or cut (String32), and the
    // surplus characters were skipped, so the stream stands after the element.
    ElementTooLong = 1,
    // The file ended or failed inside the element, or its count cannot be valid.
    ElementDamaged = 2,
};

bool ReadExact(RecordStream* stream, void* destination, int length);
bool ReadU16Exact(RecordStream* stream, std::uint16_t* value);
bool ReadU32Exact(RecordStream* stream, std::uint32_t* value);
// Skips count bytes; false when the file ended first.
bool SkipBytes(RecordStream* stream, std::uint64_t count);

// A String16 of at most size - 2 characters into buffer; a longer one gives the empty text,
// a negative count is damage. On damage the buffer holds what was delivered.
ElementRead ReadString16Element(RecordStream* stream, char* buffer, int size);
// A String32 cut to maximum - 1 characters, as a new string (CheckedAlloc) that is never null.
ElementRead ReadString32Element(RecordStream* stream, int maximum, char** text);
