// Cutting UTF-8 text by bytes without splitting a character.
#pragma once

#include <cstddef>

// The longest prefix of text's first length bytes, at most limit bytes, that does not end
// inside a UTF-8 sequence (bytes that are no UTF-8 count as characters of their own).
std::size_t Utf8CutLength(const char* text, std::size_t length, std::size_t limit);

// Copies source into destination (size bytes), cut on a character boundary to at most
// size - 1 bytes. Nothing for a null destination or a size below 1.
void Utf8CopyN(char* destination, const char* source, int size);
