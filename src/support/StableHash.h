// A hash of text that stays the same from run to run and from build to build (unlike
// std::hash), for names and fingerprints that are stored or compared across runs.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::uint64_t StableHashStart = 14695981039346656037ull;

// FNV-1a of text, continuing from hash.
inline std::uint64_t StableHash(std::string_view text, std::uint64_t hash = StableHashStart) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}
