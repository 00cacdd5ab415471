// The 24 fixed output presets, looked up by id.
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

inline constexpr int PresetCount = 24;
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
// out must hold at least 5 bytes.
void PresetExtension(int id, char* out);
