#include "convert/TodayArguments.h"

#include <algorithm>
#include <cstdlib>

#include "presets/TodayPresets.h"

namespace {

using Arguments = std::vector<std::string>;

// An MP3 within this share of the preset's rate is taken as made at that rate.
constexpr double Mp3RateTolerance = 0.02;

const char* ProbeCodecName(TodayPicture picture) {
    return picture == TodayPicture::H264 ? "h264" : "vp9";
}

const char* ProbeCodecName(TodaySound sound) {
    switch (sound) {
    case TodaySound::Aac:
        return "aac";
    case TodaySound::Opus:
        return "opus";
    case TodaySound::Mp3:
        return "mp3";
    case TodaySound::Flac:
        return "flac";
    case TodaySound::AsItIs:
        break;
    }
    return "";
}

const char* EncoderName(TodaySound sound) {
    switch (sound) {
    case TodaySound::Aac:
        return "aac";
    case TodaySound::Opus:
        return "libopus";
    case TodaySound::Mp3:
        return "libmp3lame";
    case TodaySound::Flac:
        return "flac";
    case TodaySound::AsItIs:
        break;
    }
    return "copy";
}

bool PictureFits(const TodayPreset& preset, const InputStream* picture) {
    if (picture == nullptr) return false;
    const bool withinFrame =
        preset.maxHeight == 0 || (picture->height > 0 && picture->height <= preset.maxHeight);
    return picture->codec == ProbeCodecName(preset.picture) && withinFrame &&
           picture->squarePixels && picture->frameRate <= TodayMaxFrameRate;
}

bool SoundFits(const TodayPreset& preset, const InputStream* sound) {
    if (sound == nullptr || sound->codec != ProbeCodecName(preset.sound)) return false;
    if (preset.sound != TodaySound::Mp3) return true;
    const double wanted = preset.soundKbps * 1000.0;
    return std::abs(static_cast<double>(sound->bitRate) - wanted) <= wanted * Mp3RateTolerance;
}

// Square pixels first (the width takes the sample aspect ratio), then the preset's height at
// most, never more than the source's; the width follows the aspect. Both sides even, as 4:2:0
// pictures need; the rounding to even would leave a sample aspect ratio a hair off 1:1, which
// the last setsar takes back.
std::string FrameFilter(int maxHeight) {
    std::string filter = "scale=trunc(iw*sar/2)*2:trunc(ih/2)*2";
    if (maxHeight > 0)
        filter += ",setsar=1,scale=-2:trunc(min(ih\\," + std::to_string(maxHeight) + ")/2)*2";
    return filter + ",setsar=1";
}

void AddPicture(Arguments* options, const TodayPreset& preset, const InputStream* picture) {
    options->insert(options->end(), {"-map", "0:v:0?"});
    if (PictureFits(preset, picture)) {
        options->insert(options->end(), {"-c:v", "copy"});
        return;
    }
    if (preset.picture == TodayPicture::H264) {
        // CRF 22 with the medium preset: close to the source at a size every phone and
        // television plays, at a speed that suits a desktop; yuv420p is what they all decode.
        options->insert(options->end(), {"-c:v", "libx264", "-preset", "medium", "-crf", "22",
                                         "-pix_fmt", "yuv420p"});
    } else {
        // Constant quality (CRF 32, no bit-rate cap) at libvpx's usual good-speed setting.
        options->insert(options->end(),
                        {"-c:v", "libvpx-vp9", "-crf", "32", "-b:v", "0", "-row-mt", "1",
                         "-deadline", "good", "-cpu-used", "2", "-pix_fmt", "yuv420p"});
    }
    options->insert(options->end(), {"-vf", FrameFilter(preset.maxHeight), "-fpsmax", "60"});
}

void AddSound(Arguments* options, const TodayPreset& preset, const InputStream* sound,
              const std::string& from) {
    // Sound alone must have a sound stream, and so must the sound of a pair; beside a picture of
    // the same input it may be missing.
    const bool required = preset.picture == TodayPicture::None || from != "0";
    options->insert(options->end(), {"-map", from + (required ? ":a:0" : ":a:0?")});
    if (SoundFits(preset, sound)) {
        options->insert(options->end(), {"-c:a", "copy"});
        return;
    }
    options->insert(options->end(), {"-c:a", EncoderName(preset.sound)});
    if (preset.soundKbps > 0)
        options->insert(options->end(), {"-b:a", std::to_string(preset.soundKbps) + "k"});
}

Arguments TodayOptions(const TodayPreset& preset, const InputStreams& input,
                       const SoundInput* soundInput) {
    // A pair's sound comes from the second input.
    const std::string soundFrom = soundInput != nullptr ? "1" : "0";
    const InputStreams& soundStreams = soundInput != nullptr ? soundInput->streams : input;
    if (preset.picture == TodayPicture::AsItIs) {
        // Every picture and sound stream as it is; other kinds (data, subtitles in a format the
        // container lacks) could make the copy fail.
        return {"-map", "0:v?", "-map", soundFrom + ":a" + (soundInput != nullptr ? "" : "?"),
                "-c", "copy"};
    }
    // Nothing is taken to fit when the probe gave no answer.
    const InputStream* picture = input.known ? input.first("video") : nullptr;
    const InputStream* sound = soundStreams.known ? soundStreams.first("audio") : nullptr;
    Arguments options;
    if (preset.picture != TodayPicture::None) AddPicture(&options, preset, picture);
    AddSound(&options, preset, sound, soundFrom);
    // MP4 and M4A: the index at the front, so that a player can start before the whole file.
    if (preset.picture == TodayPicture::H264 ||
        (preset.picture == TodayPicture::None && preset.sound == TodaySound::Aac))
        options.insert(options.end(), {"-movflags", "+faststart"});
    return options;
}

} // namespace

std::vector<std::string> AddTodayArguments(std::vector<std::string> arguments, int presetId,
                                           const InputStreams& input, const SoundInput* sound) {
    if (arguments.empty()) return arguments;
    const TodayPreset* preset = FindTodayPreset(presetId);
    Arguments options;
    if (preset != nullptr) {
        options = TodayOptions(*preset, input, sound);
    } else if (sound != nullptr) {
        options = {"-map", "0:v:0?", "-map", "1:a:0"};
    }
    arguments.insert(arguments.end() - 1, options.begin(), options.end());
    if (sound != nullptr) {
        const auto first = std::find(arguments.begin(), arguments.end(), "-i");
        const auto after = first == arguments.end() || first + 1 == arguments.end() ? first
                                                                                   : first + 2;
        arguments.insert(after, {"-i", sound->path});
    }
    return arguments;
}
