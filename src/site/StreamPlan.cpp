/*
 * Turns an extractor's answer into a StreamPlan without side effects. MakeStreamPlan sends a
 * single video to VideoPlan and plans each kept entry of a list through ItemPlan, which either
 * refuses it, defers an unread entry as a Later item, or plans it through VideoPlan too. VideoPlan
 * picks the formats with Chosen, checks each address and protocol, copies each into a
 * PlannedStream with Planned (which reads the expiry through AddressExpiry), and then derives the
 * plan's kind and soundOnly from the copied streams.
 */
#include "site/StreamPlan.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsHttpAddress(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// An empty protocol counts as a plain file fetch, like "http" and "https".
bool IsFileProtocol(const std::string& protocol) {
    return protocol.empty() || protocol == "http" || protocol == "https";
}

bool IsSegmentedProtocol(const std::string& protocol) {
    return protocol == "m3u8_native" || protocol == "m3u8" || protocol == "http_dash_segments";
}

// The returned plan keeps the default kind, PlanKind::NoStream, so only the reason needs to be
// set.
StreamPlan NoStream(std::string reason) {
    StreamPlan plan;
    plan.reason = std::move(reason);
    return plan;
}

PlannedStream Planned(const StreamFormat& format) {
    PlannedStream stream;
    stream.url = format.url;
    stream.protocol = format.protocol;
    stream.formatId = format.formatId;
    stream.ext = format.ext;
    stream.headers = format.headers;
    stream.chunkBytes = format.chunkBytes;
    stream.fileSize = format.fileSize;
    // The expiry comes from url alone, so a segmented stream whose url has no expire= field gets
    // 0.
    stream.expiresAt = AddressExpiry(format.url);
    stream.picture = !format.noVideo;
    stream.sound = !format.noAudio;
    stream.manifestUrl = format.manifestUrl;
    stream.fragmentBaseUrl = format.fragmentBaseUrl;
    stream.fragments = format.fragments;
    return stream;
}

// What the extractor chose: its choice, else the best it ranked (the last of its formats). A
// choice of more parts than a picture and a sound keeps the first of each.
std::vector<StreamFormat> Chosen(const ExtractedVideo& video) {
    if (video.chosen.empty()) {
        if (video.formats.empty()) return {};
        return {video.formats.back()};
    }
    // A single choice is kept as it is, whatever it holds.
    if (video.chosen.size() == 1) return video.chosen;
    // The picture is the first chosen format with a picture, which may also carry sound. The sound
    // must be sound-only, so a file that holds both is never taken as the sound part.
    const auto picture = std::find_if(video.chosen.begin(), video.chosen.end(),
                                      [](const StreamFormat& f) { return !f.noVideo; });
    const auto sound = std::find_if(video.chosen.begin(), video.chosen.end(),
                                    [&](const StreamFormat& f) {
                                        return f.noVideo && !f.noAudio;
                                    });
    // For example, a choice of two files that both have a picture has no sound-only part, so only
    // the first file is kept.
    if (picture == video.chosen.end() || sound == video.chosen.end())
        return {video.chosen.front()};
    return {*picture, *sound};
}

StreamPlan VideoPlan(const ExtractedVideo& video) {
    // A live stream is refused before any format is looked at.
    if (video.isLive) return NoStream(LiveStreamReason);
    const std::vector<StreamFormat> chosen = Chosen(video);
    if (chosen.empty()) return NoStream("the extractor found no stream");
    StreamPlan plan;
    plan.id = video.id;
    plan.title = video.title;
    plan.durationUs = video.durationUs;
    plan.extras = video.extras;
    bool segmented = false;
    for (const StreamFormat& format : chosen) {
        // An address passes when url is http(s), or, for a segmented protocol, when the manifest
        // address is. So m3u8_native with an empty url and an https manifest is accepted, while
        // protocol "http" with a non-http url is refused.
        if (!IsHttpAddress(format.url) && !(IsSegmentedProtocol(format.protocol) &&
                                             IsHttpAddress(format.manifestUrl)))
            return NoStream("the stream's address is not http(s)");
        if (IsSegmentedProtocol(format.protocol)) {
            segmented = true;
        } else if (!IsFileProtocol(format.protocol)) {
            // The protocol name is cut to 40 characters, so that the line shown to the user stays
            // short.
            return NoStream("the stream's protocol (" + format.protocol.substr(0, 40) +
                            ") is not supported");
        }
        plan.streams.push_back(Planned(format));
    }
    // One segmented stream makes the whole plan Segmented, even when the other stream is a plain
    // file. Two file streams make a Pair, and one makes a OneFile.
    plan.kind = segmented ? PlanKind::Segmented
                          : plan.streams.size() == 2 ? PlanKind::Pair : PlanKind::OneFile;
    // soundOnly needs no stream with a picture and at least one with sound. A lone stream marked
    // with neither picture nor sound therefore gives false.
    plan.soundOnly = std::none_of(plan.streams.begin(), plan.streams.end(),
                                  [](const PlannedStream& s) { return s.picture; }) &&
                     std::any_of(plan.streams.begin(), plan.streams.end(),
                                 [](const PlannedStream& s) { return s.sound; });
    return plan;
}

// Trailing slashes are ignored, so "x/a/" equals "x/a". An empty first address never matches.
bool SameAddress(const std::string& a, const std::string& b) {
    const auto bare = [](std::string_view url) {
        while (!url.empty() && url.back() == '/') url.remove_suffix(1);
        return url;
    };
    return !a.empty() && bare(a) == bare(b);
}

StreamPlan ItemPlan(const ExtractedVideo& item, const ExtractedVideo& list,
                    const std::string& address) {
    StreamPlan plan;
    // A list nested in a list is refused rather than expanded.
    if (item.isList) {
        plan = NoStream("the item is itself a list of videos");
    } else if (item.flat) {
        if (!IsHttpAddress(item.url)) {
            plan = NoStream("the item's address is not http(s)");
        } else if (SameAddress(item.url, address) || SameAddress(item.url, list.pageUrl)) {
            plan = NoStream("the item is the list itself");
        } else {
            plan.kind = PlanKind::Later;
            plan.url = item.url;
        }
    } else {
        plan = VideoPlan(item);
    }
    // The item's id and title replace whatever the plan holds, for refused items too, so that
    // FindPlanItem can find every item by its id.
    plan.id = item.id;
    plan.title = item.title;
    return plan;
}

} // namespace

StreamPlan MakeStreamPlan(const ExtractedVideo& video, const std::string& address) {
    // A single video ignores address; only list items compare against it.
    if (!video.isList) return VideoPlan(video);
    if (video.entries.empty()) return NoStream("the list holds no videos");
    StreamPlan plan;
    plan.kind = PlanKind::List;
    plan.id = video.id;
    plan.title = video.title;
    // For example, with 1500 entries, itemCount is 1500 while only PlanListLimit (1000) items are
    // planned.
    plan.itemCount = video.entries.size();
    const std::size_t kept = std::min(video.entries.size(), PlanListLimit);
    plan.items.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        plan.items.push_back(ItemPlan(video.entries[i], video, address));
    return plan;
}

const StreamPlan* FindPlanItem(const StreamPlan& list, const std::string& id) {
    // An empty id never matches, so items without an id cannot be found. The pointer points into
    // list.items and stays valid only while list is alive and unchanged.
    if (id.empty()) return nullptr;
    for (const StreamPlan& item : list.items)
        if (item.id == id) return &item;
    return nullptr;
}

std::int64_t AddressExpiry(const std::string& url) {
    // The keys are tried in order, and the first one followed by at least one digit wins. For
    // "?expire=x&expire=170", the first key has no digits and "&expire=" gives 170.
    for (const char* key : {"?expire=", "&expire=", "/expire/"}) {
        const std::size_t at = url.find(key);
        if (at == std::string::npos) continue;
        std::int64_t seconds = 0;
        int digits = 0;
        // At most 12 digits are read, which keeps seconds below 10^12, so the sum cannot overflow.
        for (std::size_t i = at + std::char_traits<char>::length(key);
             i < url.size() && std::isdigit(static_cast<unsigned char>(url[i])) && digits < 12;
             ++i, ++digits)
            seconds = seconds * 10 + (url[i] - '0');
        if (digits > 0) return seconds;
    }
    return 0;
}
