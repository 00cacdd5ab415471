// The encoder's arguments for what comes with a video (tags, cover, chapters): a pure step after
// AddTodayArguments and before the dialect translation. The presets' own options stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "entries/VideoExtras.h"

// What one conversion is to write besides picture and sound; each part may be missing.
struct OutputExtras {
    // As they came; cleaned and cut here.
    VideoTags tags;
    // An FFmpeg metadata file that holds the chapters (see ChapterMetadata.h); empty: none.
    std::string chaptersPath;
    // The cover picture (any image the encoder reads); empty: none.
    std::string coverPath;
    // The cover cut to a square around its middle.
    bool squareCover = false;
};

// The most bytes a one-line tag keeps, and the description; both far below the system's limit of
// one argument (128 KiB).
inline constexpr std::size_t TagLineLimit = 1024;
inline constexpr std::size_t TagDescriptionLimit = 64 * 1024;

// text as one line of a tag: control characters (line breaks too) become blanks, blanks at both
// ends go, and at most limit bytes are kept, cut on a character boundary.
std::string CleanTagLine(const std::string& text, std::size_t limit = TagLineLimit);
// A description: line breaks kept (CR LF and CR become LF), tabs kept, other control characters
// dropped, cut to TagDescriptionLimit bytes on a character boundary.
std::string CleanTagText(const std::string& text);

// arguments as AddTodayArguments gives them (the output path last, the inputs as "-i" pairs
// before the output options): the tags as "-metadata" pairs in the container's own way, the
// chapters file and the cover as further inputs, each only where the preset's container holds
// it. *embedded (when given) gets which of them went in, as EmbeddedExtra bits.
std::vector<std::string> AddExtraArguments(std::vector<std::string> arguments, int presetId,
                                           const OutputExtras& extras,
                                           std::uint8_t* embedded = nullptr);

// Whether the preset's output holds chapters, and whether it is a sound file that takes a cover.
bool PresetHoldsChapters(int presetId);
bool PresetTakesCover(int presetId);
