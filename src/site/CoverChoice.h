// Which thumbnail becomes a sound file's cover, and whether what came is a picture at all.
#pragma once

#include <cstddef>
#include <vector>

#include "entries/VideoExtras.h"

// Covers larger than this on their longer side are more than any player shows.
inline constexpr int CoverLargestSide = 1280;

// The largest thumbnail whose longer side is at most CoverLargestSide; when every one with a size
// is larger, the smallest of them; without sizes, the last (the extractor ranks its best last).
// nullptr when there is none.
const VideoThumbnail* ChooseCoverThumbnail(const std::vector<VideoThumbnail>& thumbnails);

// The picture formats the encoder reads as a cover, told by their first bytes.
enum class CoverKind { NotAPicture, Jpeg, Png, Webp, Gif };
CoverKind CoverKindOf(const unsigned char* bytes, std::size_t size);
