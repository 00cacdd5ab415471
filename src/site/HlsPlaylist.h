// Reading an HLS media playlist into the pieces of one file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "site/SegmentList.h"

// A playlist is read no further than this.
inline constexpr std::size_t HlsPlaylistLimitBytes = 16 * 1024 * 1024;

// The pieces of the media playlist text, fetched from playlistUrl (relative addresses are
// resolved against it): init sections (EXT-X-MAP) where they change, byte ranges
// (EXT-X-BYTERANGE), AES-128 keys (EXT-X-KEY, the IV from the tag or else the media sequence
// number). A playlist that is no HLS playlist, lists other playlists, is still being recorded
// (no EXT-X-ENDLIST), uses another encryption, lacks a key's address, or holds more than
// SegmentListLimit segments gives no pieces and its problem.
SegmentList ParseHlsPlaylist(std::string_view text, const std::string& playlistUrl);
