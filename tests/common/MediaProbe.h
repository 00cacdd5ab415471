// What ffprobe says of a result: its streams and its duration.
#pragma once

#include <string>
#include <string_view>

#include "support/ChildProcess.h"

// Fields stay false or zero when ffprobe prints nothing.
struct Probed {
    bool picture = false;
    bool sound = false;
    double seconds = 0;
};

inline Probed Probe(const std::string& path) {
    Probed probed;
    ChildOptions options;
    // ffprobe prints one bare value per line, a codec type per stream and the duration; a line
    // starting with a digit, such as 12.48, sets seconds, so N/A leaves it at 0.
    options.outputLine = [&probed](std::string_view line) {
        if (line == "video") probed.picture = true;
        if (line == "audio") probed.sound = true;
        if (!line.empty() && line.front() >= '0' && line.front() <= '9')
            probed.seconds = std::stod(std::string(line));
        return true;
    };
    RunChildProcess({"ffprobe", "-v", "error", "-show_entries", "stream=codec_type:format=duration",
                     "-of", "default=nw=1:nk=1", path},
                    options);
    return probed;
}
