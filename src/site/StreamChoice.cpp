#include "site/StreamChoice.h"

std::string FormatSelector(const StreamNeed& need) {
    return need.audioOnly ? "ba/b" : "bv*+ba/b";
}

std::string FormatSort(const StreamNeed& need) {
    std::string sort;
    const auto add = [&sort](const std::string& field) {
        if (!sort.empty()) sort += ',';
        sort += field;
    };
    if (need.audioOnly) {
        add(need.audioKbps > 0 ? "abr:" + std::to_string(need.audioKbps) : "abr");
        // Where only streams with a picture exist, the least picture is fetched.
        add("+res");
    } else {
        add(need.height > 0 ? "res:" + std::to_string(need.height) : "res");
        if (!need.copyableVideo.empty()) add("vcodec:" + need.copyableVideo);
    }
    if (!need.copyableAudio.empty()) add("acodec:" + need.copyableAudio);
    // The best sound up to the rate: a smaller file must never mean a worse sound.
    if (!need.audioOnly) add(need.audioKbps > 0 ? "abr:" + std::to_string(need.audioKbps) : "abr");
    add("+size");
    return sort;
}
