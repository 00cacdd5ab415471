/*
 * Maps a preset's output extension to the encoder's muxer name through a case-insensitive table
 * lookup, and inserts "-f" with that muxer before the output path. This lets the container follow
 * the final name even when the encoder writes to a working name whose own extension it would not
 * recognise.
 */
#include "convert/OutputFormat.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

struct ExtensionMuxer {
    const char* extension;
    const char* muxer;
};

// What the encoder guesses for every extension the presets write.
constexpr ExtensionMuxer Muxers[] = {
    {"avi", "avi"},      {"mpg", "mpeg"},  {"flv", "flv"},   {"mp4", "mp4"},
    {"mp3", "mp3"},      {"m4a", "ipod"},  {"wav", "wav"},   {"webm", "webm"},
    {"mkv", "matroska"}, {"opus", "opus"}, {"flac", "flac"},
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string MuxerForExtension(const std::string& extension) {
    const std::string wanted = Lower(extension);
    for (const ExtensionMuxer& row : Muxers)
        if (wanted == row.extension) return row.muxer;
    return {};
}

void NameOutputContainer(std::vector<std::string>* arguments, const std::string& finalName) {
    if (arguments->size() < 2) return;
    const auto output = arguments->end() - 1;
    // The search starts at rbegin() + 1 so the output path itself is never taken for "-i".
    const auto lastInput = std::find(arguments->rbegin() + 1, arguments->rend(), "-i");
    // Past the last input's path: what follows it up to the output path is output options.
    const auto outputOptions = lastInput == arguments->rend()
                                   ? arguments->begin() + 1
                                   : std::min(lastInput.base() + 1, output);
    // An "-f" before the last input is an input option and does not name the output's container.
    if (std::find(outputOptions, output, "-f") != output) return;
    const std::size_t slash = finalName.rfind('/');
    const std::size_t dot = finalName.rfind('.');
    // A dot before the last slash belongs to the folder: "a.b/clip" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    std::string muxer = MuxerForExtension(finalName.substr(dot + 1));
    if (muxer.empty()) return;
    // Inserting before the output keeps the output path last.
    arguments->insert(output, {"-f", std::move(muxer)});
}
