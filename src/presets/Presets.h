// The output presets, looked up by id: the 24 classic ones, then today's (see TodayPresets.h).
#pragma once

#include <cstdint>

struct OutputPreset {
    std::int16_t id;
    const char* name;
    std::int16_t width;
    std::int16_t height;
    std::int16_t frameRate;
    std::int16_t videoKbps;
    std::int16_t audioKbps;
    std::int16_t channels;
    std::int32_t sampleRate;
    const char* videoCodec;
    const char* audioCodec;
    const char* format;
    const char* extension;
    const char* extraOptions;
};

// The classic presets come first and always encode as their row says.
inline constexpr int ClassicPresetCount = 24;
inline constexpr int PresetCount = 35;
// A new user's choice: MP4 (H.264 720p).
inline constexpr int DefaultPresetId = 101;
// The presets in table order, followed by the end record whose id is -1.
extern const OutputPreset PresetTable[PresetCount + 1];

int PresetIndexById(int id);
// The short name of the preset at index, as the command line takes it ("avi-320"); names never
// change once given. Empty for an index outside the table.
const char* PresetShortName(int index);
// The index of the preset that text names by its id ("1") or its short name (in any case); -1
// when none does.
int FindPreset(const char* text);
int PresetIdByIndex(int index);
// The dot and the extension (at most four characters).
inline constexpr int PresetExtensionBufferSize = 6;
// out must hold PresetExtensionBufferSize bytes.
void PresetExtension(int id, char* out);
