#include "presets/TodayPresets.h"

namespace {

// Sound rates: 160 kbit/s AAC or 128 kbit/s Opus is transparent for a stereo film sound; the
// sound presets keep music at the best their format usually carries.
constexpr TodayPreset TodayPresetTable[] = {
    {100, TodayPicture::H264, 480, TodaySound::Aac, 160},
    {101, TodayPicture::H264, 720, TodaySound::Aac, 160},
    {102, TodayPicture::H264, 1080, TodaySound::Aac, 160},
    {103, TodayPicture::H264, 0, TodaySound::Aac, 160},
    {110, TodayPicture::Vp9, 720, TodaySound::Opus, 128},
    {111, TodayPicture::Vp9, 1080, TodaySound::Opus, 128},
    {120, TodayPicture::AsItIs, 0, TodaySound::AsItIs, 0},
    {130, TodayPicture::None, 0, TodaySound::Mp3, 320},
    {131, TodayPicture::None, 0, TodaySound::Aac, 256},
    {132, TodayPicture::None, 0, TodaySound::Opus, 160},
    {133, TodayPicture::None, 0, TodaySound::Flac, 0},
};

} // namespace

const TodayPreset* FindTodayPreset(int id) {
    for (const TodayPreset& preset : TodayPresetTable) {
        if (preset.id == id) return &preset;
    }
    return nullptr;
}
