// Reading the one JSON document the extractor prints for an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "entries/VideoExtras.h"
#include "site/StreamChoice.h"

// One video of the answer, or a list of them (a playlist, a channel, a page with two videos).
struct ExtractedVideo {
    std::string id;
    std::string title;
    // How long the video lasts by the extractor's figure, in microseconds; -1 when it gives none.
    std::int64_t durationUs = -1;
    // The page's own address as the extractor names it (for a list: the list's).
    std::string pageUrl;
    // Worst first, as the extractor ranks them. A document without a list of formats yields its
    // own top-level stream as the only one.
    std::vector<StreamFormat> formats;
    // What the extractor chose to fetch: one stream, or a picture and a sound stream to be
    // joined. Empty when it chose nothing.
    std::vector<StreamFormat> chosen;
    // The extractor says that the video is being streamed live.
    bool isLive = false;
    // Its tags (title, uploader, date, description, page), thumbnails and chapters.
    VideoExtras extras;
    // A list: its items follow in entries.
    bool isList = false;
    // An item the extractor left unread ("_type": "url"): only its address (url), id and title.
    bool flat = false;
    std::string url;
    std::vector<ExtractedVideo> entries;
};

// Items of a list read, at most; the extractor's list has ended there or is cut.
inline constexpr std::size_t ExtractedEntriesLimit = 100000;

// False when json is not an object (damaged, cut off, empty).
bool ParseExtractorJson(std::string_view json, ExtractedVideo* video);

// The request headers a stream needs, as "Name: value" lines: the extractor's header object,
// then a Cookie header made of its cookie text ("a=1; Domain=x; Path=/; b=2" keeps a and b).
// Headers that would change the transfer itself (Accept-Encoding, Range, Content-Length, Host)
// and any name or value with a line break or another control character are left out.
std::vector<std::string> StreamRequestHeaders(
    const std::vector<std::pair<std::string, std::string>>& headers, const std::string& cookies);
