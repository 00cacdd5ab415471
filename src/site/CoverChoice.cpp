/*
 * Picks a cover among a video's thumbnails by the longer side of each, and tells a picture's
 * format from its first bytes. ChooseCoverThumbnail answers a pointer into the vector it is given,
 * so that vector must stay unchanged while the pointer is used.
 */
#include "site/CoverChoice.h"

#include <algorithm>
#include <cstring>

namespace {

int LongerSide(const VideoThumbnail& thumbnail) {
    return std::max(thumbnail.width, thumbnail.height);
}

bool StartsWith(const unsigned char* bytes, std::size_t size, std::size_t at, const char* text) {
    const std::size_t length = std::strlen(text);
    // The size check comes first, so a buffer shorter than the signature, or under 12 bytes for
    // WebP, is never read past its end.
    return size >= at + length && std::memcmp(bytes + at, text, length) == 0;
}

} // namespace

const VideoThumbnail* ChooseCoverThumbnail(const std::vector<VideoThumbnail>& thumbnails) {
    const VideoThumbnail* fitting = nullptr;
    const VideoThumbnail* smallestLarger = nullptr;
    for (const VideoThumbnail& thumbnail : thumbnails) {
        const int side = LongerSide(thumbnail);
        if (side <= 0) continue;
        if (side <= CoverLargestSide) {
            // The >= lets a later thumbnail of equal size win: sides 300, 600 and a second 600
            // within the limit pick the second 600.
            if (fitting == nullptr || side >= LongerSide(*fitting)) fitting = &thumbnail;
        } else if (smallestLarger == nullptr || side < LongerSide(*smallestLarger)) {
            smallestLarger = &thumbnail;
        }
    }
    if (fitting != nullptr) return fitting;
    if (smallestLarger != nullptr) return smallestLarger;
    // Reached only when every side is 0 or less; the last thumbnail is then taken.
    return thumbnails.empty() ? nullptr : &thumbnails.back();
}

CoverKind CoverKindOf(const unsigned char* bytes, std::size_t size) {
    if (bytes == nullptr) return CoverKind::NotAPicture;
    if (StartsWith(bytes, size, 0, "\xFF\xD8\xFF")) return CoverKind::Jpeg;
    if (StartsWith(bytes, size, 0, "\x89PNG\r\n\x1A\n")) return CoverKind::Png;
    if (StartsWith(bytes, size, 0, "RIFF") && StartsWith(bytes, size, 8, "WEBP"))
        return CoverKind::Webp;
    if (StartsWith(bytes, size, 0, "GIF87a") || StartsWith(bytes, size, 0, "GIF89a"))
        return CoverKind::Gif;
    return CoverKind::NotAPicture;
}
