// The stream plan: what the extractor's answer asks us to fetch and how the one conversion joins
// it. A value made by a pure function; the transfer executes it and knows nothing of sites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "site/ExtractorJson.h"
#include "site/SegmentList.h"
#include "site/StreamChoice.h"

enum class PlanKind {
    NoStream,  // nothing we can fetch (reason says why)
    OneFile,   // one file over http(s)
    Pair,      // a picture file and a sound file, fetched at once, joined by the conversion
    Segmented, // an HLS or DASH stream (one, or a picture and a sound rendition)
    List,      // several videos behind one address: items
    Later,     // an item the extractor left unread: ask it again for url when its turn comes
};

// One stream to fetch.
struct PlannedStream {
    std::string url;
    std::string protocol; // "http", "https", "m3u8_native", "m3u8", "http_dash_segments"
    std::string formatId; // to ask the extractor for the same stream again
    std::string ext;
    std::vector<std::string> headers; // sent with every request of the stream
    std::int64_t chunkBytes = 0;      // fetched in ranges of this size; 0: in one request
    std::int64_t fileSize = -1;       // the extractor's figure, -1 when unknown
    // When the address stops being served (seconds since 1970, from its expire= field); 0: never
    // said.
    std::int64_t expiresAt = 0;
    bool picture = true;
    bool sound = true;
    // Segmented streams only.
    std::string manifestUrl;
    std::string fragmentBaseUrl;
    std::vector<StreamFragment> fragments;
};

struct StreamPlan {
    PlanKind kind = PlanKind::NoStream;
    std::string id;
    std::string title;
    // The extractor's figure for the video's length, in microseconds; -1 when unknown.
    std::int64_t durationUs = -1;
    // What comes with the video: tags, thumbnails, chapters.
    VideoExtras extras;
    // For NoStream: why, in a line for the user.
    std::string reason;
    // OneFile: one; Pair: the picture, then the sound; Segmented: one or two, the same way.
    std::vector<PlannedStream> streams;
    // The page has sound and no picture at all.
    bool soundOnly = false;
    // Later: the item's own address.
    std::string url;
    // List: its items in order, each planned on its own (a Later item is read again when its
    // turn comes); itemCount counts the items the answer held, also those beyond the limit.
    std::vector<StreamPlan> items;
    std::size_t itemCount = 0;
};

// The most items of one list that are added; the rest are left out, and the user is told so.
inline constexpr std::size_t PlanListLimit = 1000;


// The plan for an extractor's answer to address (the address it was asked about, so that a list
// that names itself among its items is seen).
StreamPlan MakeStreamPlan(const ExtractedVideo& video, const std::string& address);

// The item of a list plan whose id is id; nullptr when none has it.
const StreamPlan* FindPlanItem(const StreamPlan& list, const std::string& id);

// The expire= time of a stream address (seconds since 1970), 0 when it has none.
std::int64_t AddressExpiry(const std::string& url);
