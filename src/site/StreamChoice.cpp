#include "site/StreamChoice.h"

#include <functional>

namespace {

bool HasPictureAndSound(const StreamFormat& format) {
    return !format.noVideo && !format.noAudio;
}

bool IsSoundOnly(const StreamFormat& format) {
    return format.noVideo && !format.noAudio;
}

// Of the usable streams, the smallest whose size is at least wanted, else the largest; the
// extractor's rank (the index) breaks ties, lower first for the smallest, higher for the largest.
int SmallestAtLeast(const std::vector<StreamFormat>& formats,
                    const std::function<bool(const StreamFormat&)>& usable,
                    const std::function<double(const StreamFormat&)>& size, double wanted) {
    int smallest = -1;
    int largest = -1;
    for (int i = 0; i < static_cast<int>(formats.size()); ++i) {
        const StreamFormat& format = formats[static_cast<std::size_t>(i)];
        if (!IsSingleFileHttp(format) || !usable(format)) continue;
        const double value = size(format);
        if (value >= wanted &&
            (smallest < 0 || value < size(formats[static_cast<std::size_t>(smallest)])))
            smallest = i;
        if (largest < 0 || value >= size(formats[static_cast<std::size_t>(largest)])) largest = i;
    }
    return smallest >= 0 ? smallest : largest;
}

bool StartsWithAny(const std::string& codec, const std::vector<std::string>& beginnings) {
    for (const std::string& beginning : beginnings) {
        if (codec.rfind(beginning, 0) == 0) return true;
    }
    return false;
}

} // namespace

bool IsSingleFileHttp(const StreamFormat& format) {
    const bool httpAddress =
        format.url.rfind("http://", 0) == 0 || format.url.rfind("https://", 0) == 0;
    const bool httpProtocol =
        format.protocol.empty() || format.protocol == "http" || format.protocol == "https";
    return httpAddress && httpProtocol;
}

int ChooseStream(const std::vector<StreamFormat>& formats, const StreamNeed& need) {
    const auto height = [](const StreamFormat& format) { return double(format.height); };
    if (need.audioOnly) {
        const int sound = SmallestAtLeast(
            formats, IsSoundOnly, [](const StreamFormat& format) { return format.audioKbps; },
            need.audioKbps);
        if (sound >= 0) return sound;
        return SmallestAtLeast(formats, HasPictureAndSound, height, 0);
    }
    const int chosen = SmallestAtLeast(formats, HasPictureAndSound, height, need.height);
    if (chosen < 0 || need.copyableVideo.empty()) return chosen;
    const auto copyable = [&need](const StreamFormat& format) {
        return HasPictureAndSound(format) && StartsWithAny(format.videoCodec, need.copyableVideo) &&
               StartsWithAny(format.audioCodec, need.copyableAudio);
    };
    // Only at the same height: a taller stream to copy would still have to be scaled.
    const int preferred = SmallestAtLeast(formats, copyable, height, need.height);
    if (preferred >= 0 && formats[static_cast<std::size_t>(preferred)].height ==
                              formats[static_cast<std::size_t>(chosen)].height)
        return preferred;
    return chosen;
}
