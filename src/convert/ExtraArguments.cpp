#include "convert/ExtraArguments.h"

#include <algorithm>
#include <cctype>

#include "convert/OutputFormat.h"
#include "presets/Presets.h"
#include "presets/TodayPresets.h"
#include "support/Utf8Text.h"

namespace {

using Arguments = std::vector<std::string>;

// How a container keeps tags.
struct ContainerTags {
    const char* muxer;
    // A sound file: the date is its year alone.
    bool sound;
    // Has a tag for the source address ("purl" becomes TXXX, PURL or a Vorbis comment); where it
    // has none, the address is the comment's last line.
    bool addressTag;
    bool chapters;
};

// The containers that keep tags, as the encoder writes them; MPEG program streams keep none.
constexpr ContainerTags Containers[] = {
    {"mp3", true, true, true},       {"ipod", true, false, true},
    {"mp4", false, false, true},     {"matroska", false, true, true},
    {"webm", false, true, true},     {"opus", true, true, true},
    {"flac", true, true, false},     {"wav", true, false, false},
    {"avi", false, false, false},    {"flv", false, true, false},
};

const ContainerTags* ContainerOf(int presetId) {
    char extension[PresetExtensionBufferSize];
    PresetExtension(presetId, extension);
    const std::string muxer = MuxerForExtension(extension[0] == '.' ? extension + 1 : extension);
    for (const ContainerTags& row : Containers)
        if (muxer == row.muxer) return &row;
    return nullptr;
}

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7f;
}

std::string CutUtf8(std::string text, std::size_t limit) {
    text.resize(Utf8CutLength(text.data(), text.size(), limit));
    return text;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "YYYYMMDD" (or "YYYY-MM-DD") as "YYYY-MM-DD", or its year alone; empty for anything else.
std::string TagDate(const std::string& date, bool yearOnly) {
    std::string digits;
    for (char c : date)
        if (c != '-') digits += c;
    if (digits.size() != 8 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return {};
    if (yearOnly) return digits.substr(0, 4);
    return digits.substr(0, 4) + '-' + digits.substr(4, 2) + '-' + digits.substr(6, 2);
}

void AddTag(Arguments* options, const char* key, const std::string& value) {
    // One argument each, so that no value is ever read as an option of its own.
    if (!value.empty()) options->insert(options->end(), {"-metadata", key + ("=" + value)});
}

Arguments TagOptions(const ContainerTags& container, const VideoTags& tags) {
    const std::string source = CleanTagLine(tags.source);
    std::string comment = CleanTagText(tags.description);
    if (!container.addressTag && !source.empty())
        comment += (comment.empty() ? "" : "\n\n") + source;
    Arguments options;
    AddTag(&options, "title", CleanTagLine(tags.title));
    AddTag(&options, "artist", CleanTagLine(tags.artist));
    AddTag(&options, "date", TagDate(tags.date, container.sound));
    AddTag(&options, "comment", comment);
    if (container.addressTag) AddTag(&options, "purl", source);
    return options;
}

// Where the next input goes: after the path of the last "-i" (the inputs come first).
Arguments::iterator AfterInputs(Arguments& arguments, int* inputCount) {
    auto after = arguments.begin() + 1;
    *inputCount = 0;
    for (auto it = arguments.begin() + 1; it + 1 < arguments.end() - 1; ++it) {
        if (*it == "-i") {
            ++*inputCount;
            after = it + 2;
        }
    }
    return after;
}

} // namespace

std::string CleanTagLine(const std::string& text, std::size_t limit) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) line += IsControl(static_cast<unsigned char>(c)) ? ' ' : c;
    return TrimBlanks(CutUtf8(std::move(line), limit));
}

std::string CleanTagText(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            clean += '\n';
        } else if (c == '\n' || c == '\t' || !IsControl(static_cast<unsigned char>(c))) {
            clean += c;
        }
    }
    return CutUtf8(std::move(clean), TagDescriptionLimit);
}

bool PresetHoldsChapters(int presetId) {
    const ContainerTags* container = ContainerOf(presetId);
    return container != nullptr && container->chapters;
}

bool PresetTakesCover(int presetId) {
    // Today's sound presets whose container holds a picture (the encoder's Ogg writer has none).
    const TodayPreset* today = FindTodayPreset(presetId);
    return today != nullptr && today->picture == TodayPicture::None &&
           today->sound != TodaySound::Opus;
}

Arguments AddExtraArguments(Arguments arguments, int presetId, const OutputExtras& extras,
                            std::uint8_t* embedded) {
    std::uint8_t added = 0;
    const ContainerTags* container = ContainerOf(presetId);
    if (arguments.size() < 2 || container == nullptr) {
        if (embedded != nullptr) *embedded = added;
        return arguments;
    }
    Arguments inputs;
    Arguments options;
    int inputCount = 0;
    const auto insertAt = AfterInputs(arguments, &inputCount);
    const std::size_t insertIndex = static_cast<std::size_t>(insertAt - arguments.begin());
    if (!extras.chaptersPath.empty() && container->chapters) {
        inputs.insert(inputs.end(), {"-f", "ffmetadata", "-i", extras.chaptersPath});
        options.insert(options.end(), {"-map_chapters", std::to_string(inputCount++)});
        added |= EmbeddedChapters;
    }
    if (!extras.coverPath.empty() && PresetTakesCover(presetId)) {
        // After the sound, so that a player finds the sound first; JPEG for MP3 and MP4, PNG
        // for FLAC, whose pictures are lossless.
        const bool flac = FindTodayPreset(presetId)->sound == TodaySound::Flac;
        inputs.insert(inputs.end(), {"-i", extras.coverPath});
        options.insert(options.end(), {"-map", std::to_string(inputCount++) + ":v:0", "-c:v:0",
                                       flac ? "png" : "mjpeg", "-disposition:v:0",
                                       "attached_pic"});
        if (extras.squareCover)
            options.insert(options.end(), {"-filter:v:0", "crop=min(iw\\,ih):min(iw\\,ih)"});
        added |= EmbeddedCover;
    }
    const Arguments tags = TagOptions(*container, extras.tags);
    options.insert(options.end(), tags.begin(), tags.end());
    if (!tags.empty()) added |= EmbeddedTags;
    arguments.insert(arguments.end() - 1, options.begin(), options.end());
    arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(insertIndex), inputs.begin(),
                     inputs.end());
    if (embedded != nullptr) *embedded = added;
    return arguments;
}
