// Every preset through the installed FFmpeg, on a Flash video as the site served it and on a
// present-day H.264/AAC file, each output checked with ffprobe against its preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/Sandbox.h"
#include "convert/Encoder.h"
#include "convert/OutputName.h"
#include "presets/Presets.h"
#include "support/Strings.h"

namespace {

namespace fs = std::filesystem;

// Both input clips are made with "-t 3", and each output's duration must come within 0.5 seconds
// of this.
constexpr double ClipSeconds = 3.0;

// The clip's channels and sample rate are what ffprobe must report for a preset that keeps the
// input's values.
struct InputClip {
    const char* name;
    std::vector<std::string> makeArguments; // ffmpeg options that write the clip (output last)
    int channels;
    int sampleRate;
};

// A mono 22050 Hz Flash video with MP3 audio at 320x240 and 25 frames per second.
const InputClip FlashVideo = {
    "in.flv",
    {"-f",   "lavfi", "-i",   "testsrc=size=320x240:rate=25",
     "-f",   "lavfi", "-i",   "sine=frequency=440:sample_rate=22050",
     "-t",   "3",     "-c:v", "flv1",
     "-b:v", "300k",  "-c:a", "libmp3lame",
     "-ac",  "1",     "-ar",  "22050",
     "-b:a", "64k"},
    1,
    22050,
};

// A stereo 44100 Hz clip at 640x360 and 30 frames per second.
const InputClip H264Video = {
    "in.mp4",
    {"-f",      "lavfi",     "-i",       "testsrc=size=640x360:rate=30",
     "-f",      "lavfi",     "-i",       "sine=frequency=440:sample_rate=44100",
     "-t",      "3",         "-c:v",     "libx264",
     "-preset", "ultrafast", "-pix_fmt", "yuv420p",
     "-c:a",    "aac",       "-ac",      "2",
     "-ar",     "44100"},
    2,
    44100,
};

// What ffprobe must find in each preset's output. No video codec: the output has no video.
// Channels or sample rate 0: as in the input.
struct Expected {
    int id;
    // Matched against any one of the comma-separated names that ffprobe gives in format_name.
    const char* container; // one of ffprobe's format names
    const char* videoCodec;
    const char* frameSize;
    // Compared as the exact r_frame_rate text, unless frameRateTolerance is set.
    const char* frameRate;
    const char* audioCodec;
    int channels;
    int sampleRate;
    // Set only for the mp2 and mp3 rows; the AAC and PCM rows are checked without a bit rate.
    bool constantAudioRate; // the audio bit rate is exactly the preset's
    // FLV keeps times in whole milliseconds, so ffprobe sees 19.98 frames per second as 20.
    double frameRateTolerance = 0.0;
};

// A 0 in the channels or sample-rate column means the input's value is expected, as in rows 80 and
// 90.
const Expected ExpectedTable[] = {
    {0, "avi", "msmpeg4v2", "160x120", "15000/1001", "mp2", 2, 22050, true},
    {1, "avi", "msmpeg4v2", "320x240", "20000/1001", "mp2", 2, 44100, true},
    {2, "avi", "msmpeg4v2", "320x240", "30000/1001", "mp2", 2, 44100, true},
    // MPEG-1 has no 19.98 frames per second; the nearest rate it has.
    {10, "mpeg", "mpeg1video", "160x120", "24000/1001", "mp2", 2, 22050, true},
    {11, "mpeg", "mpeg1video", "320x240", "24000/1001", "mp2", 2, 44100, true},
    {12, "mpeg", "mpeg1video", "320x240", "30000/1001", "mp2", 2, 44100, true},
    {30, "flv", "flv1", "160x120", "15000/1001", "mp3", 2, 22050, true, 0.05},
    {31, "flv", "flv1", "320x240", "20000/1001", "mp3", 2, 44100, true, 0.05},
    {32, "flv", "flv1", "320x240", "30000/1001", "mp3", 2, 44100, true, 0.05},
    {40, "mp4", "mpeg4", "176x144", "20000/1001", "aac", 2, 22050, false},
    {41, "mp4", "mpeg4", "320x240", "20000/1001", "aac", 2, 32000, false},
    {42, "mp4", "mpeg4", "320x240", "24000/1001", "aac", 2, 48000, false},
    {50, "mp4", "mpeg4", "176x96", "15000/1001", "aac", 2, 24000, false},
    {51, "mp4", "mpeg4", "368x192", "30000/1001", "aac", 2, 24000, false},
    {52, "mp4", "mpeg4", "368x208", "30000/1001", "aac", 2, 24000, false},
    {60, "mp4", "mpeg4", "128x96", "10000/1001", "aac", 1, 22050, false},
    {61, "mp4", "mpeg4", "176x144", "12000/1001", "aac", 2, 32000, false},
    {62, "mp4", "mpeg4", "176x144", "15000/1001", "aac", 2, 48000, false},
    {70, "mp3", nullptr, nullptr, nullptr, "mp3", 2, 22050, true},
    {71, "mp3", nullptr, nullptr, nullptr, "mp3", 2, 44100, true},
    {72, "mp3", nullptr, nullptr, nullptr, "mp3", 2, 44100, true},
    {73, "mp3", nullptr, nullptr, nullptr, "mp3", 2, 48000, true},
    {80, "mp4", nullptr, nullptr, nullptr, "aac", 2, 0, false},
    {90, "wav", nullptr, nullptr, nullptr, "pcm_s16le", 0, 0, false},
};

using Fields = std::map<std::string, std::string>;

struct Probe {
    Fields format;
    std::vector<Fields> streams;
    // Returns the first stream whose codec_type matches, or nullptr when there is none; a section
    // without codec_type is skipped rather than read with at().
    const Fields* stream(const char* type) const {
        for (const Fields& fields : streams) {
            if (fields.count("codec_type") != 0 && fields.at("codec_type") == type) return &fields;
        }
        return nullptr;
    }
};

std::string Encoder() {
    // FindEncoderPath fills the buffer with the path of the installed encoder.
    char path[ProgramPathBufferSize];
    FindEncoderPath(path);
    return path;
}

// ffprobe's sections of the file, or an empty probe when it could not read it.
Probe ProbeFile(const std::string& path) {
    // ffprobe writes its report through -o into a file beside the probed file, and the code then
    // reads that file back.
    const std::string report = path + ".probe";
    int exitCode = -1;
    Probe probe;
    // If ffprobe cannot be run or exits with a nonzero code, the probe comes back empty, so every
    // later Field call gives "(none)" and the check prints that value.
    if (!RunHiddenAndWait(
            {"ffprobe", "-v", "error", "-show_entries",
             "format=format_name,duration,bit_rate:stream=codec_type,codec_name,width,"
             "height,r_frame_rate,channels,sample_rate,bit_rate",
             "-of", "default", "-o", report, path},
            &exitCode) ||
        exitCode != 0) {
        return probe;
    }
    std::istringstream lines(Sandbox::read(report));
    std::string line;
    Fields* section = nullptr;
    // A "[STREAM]" line opens a new map and "[FORMAT]" points at the format map. Any line starting
    // "[/" closes the section, and key=value lines outside a section are dropped.
    while (std::getline(lines, line)) {
        if (line == "[STREAM]")
            section = &probe.streams.emplace_back();
        else if (line == "[FORMAT]")
            section = &probe.format;
        else if (line.rfind("[/", 0) == 0)
            section = nullptr;
        else if (section != nullptr && line.find('=') != std::string::npos) {
            (*section)[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        }
    }
    return probe;
}

std::string Field(const Fields* fields, const char* key) {
    // A missing stream or key gives "(none)" rather than following a null pointer, and the
    // mismatch shows in the failure message.
    if (fields == nullptr || fields->count(key) == 0) return "(none)";
    return fields->at(key);
}

// "30000/1001" gives 29.97 and "25" gives 25; a zero denominator gives 0 instead of dividing.
double RateValue(const std::string& rate) {
    const std::size_t slash = rate.find('/');
    if (slash == std::string::npos) return std::atof(rate.c_str());
    const double denominator = std::atof(rate.c_str() + slash + 1);
    return denominator == 0.0 ? 0.0 : std::atof(rate.substr(0, slash).c_str()) / denominator;
}

// The format names are taken one by one between commas, so a list such as "mov,mp4" matches "mp4"
// but not "mp".
bool HasFormat(const std::string& formatNames, const std::string& wanted) {
    std::istringstream names(formatNames);
    std::string name;
    while (std::getline(names, name, ',')) {
        if (name == wanted) return true;
    }
    return false;
}

// Each conversion's result and probe are written by only one worker thread and read only after all
// workers have joined.
struct Conversion {
    const Expected* expected = nullptr;
    std::string output;
    int result = 0;
    Probe probe;
};

// Each conversion is one encoder process; run as many side by side as there are cores.
void ConvertAll(const std::string& input, std::vector<Conversion>& conversions) {
    // The encoder path is looked up once, before the threads start, and then shared read-only.
    const std::string encoder = Encoder();
    // next++ returns the old value atomically, so each index goes to exactly one worker.
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0, and the clamp then gives 2 workers; more than 4 cores
    // still gives 4.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            for (std::size_t n; (n = next++) < conversions.size();) {
                Conversion& conversion = conversions[n];
                // Under its working name, as the program writes it: the container comes from
                // the output's extension all the same.
                const std::string working = WorkingOutputPath(conversion.output.c_str());
                // The remaining RunEncoder parameters keep their defaults.
                conversion.result = RunEncoder(encoder.c_str(), input.c_str(), working.c_str(),
                                               conversion.expected->id);
                // The probe reads the working path, because that is the file the encoder wrote.
                if (conversion.result == EncoderSuccess) conversion.probe = ProbeFile(working);
            }
        });
    }
    // Joining every thread first makes all results visible to the checks that follow.
    for (std::thread& thread : threads) thread.join();
}

// Makes the input clip, runs one conversion per ExpectedTable row and then checks each output
// against its row.
void CheckEveryPreset(const InputClip& clip) {
    Sandbox box;
    std::vector<std::string> make = {Encoder(), "-y", "-v", "error"};
    make.insert(make.end(), clip.makeArguments.begin(), clip.makeArguments.end());
    const std::string input = box.path(clip.name);
    make.push_back(input);
    int exitCode = -1;
    // An ASSERT here returns from this helper, so no conversion runs when the clip could not be
    // made.
    ASSERT_TRUE(RunHiddenAndWait(make, &exitCode));
    ASSERT_EQ(exitCode, 0) << "could not make " << clip.name;

    ASSERT_EQ(std::size(ExpectedTable), static_cast<std::size_t>(ClassicPresetCount));
    std::vector<Conversion> conversions;
    for (const Expected& expected : ExpectedTable) {
        // The output is named "preset <id>" plus the preset's extension, with a blank in the name.
        char extension[8];
        PresetExtension(expected.id, extension);
        Conversion& conversion = conversions.emplace_back();
        conversion.expected = &expected;
        conversion.output = box.path("preset " + std::to_string(expected.id) + extension);
    }
    ConvertAll(input, conversions);

    for (const Conversion& conversion : conversions) {
        const Expected& expected = *conversion.expected;
        // The preset is looked up by id, for its name in the trace and for its bit rates.
        const OutputPreset& preset = PresetTable[PresetIndexById(expected.id)];
        SCOPED_TRACE(std::string("preset ") + std::to_string(expected.id) + " " + preset.name +
                     " from " + clip.name);
        // This ASSERT ends the whole check at the first failed conversion.
        ASSERT_EQ(conversion.result, EncoderSuccess);
        const Probe& probe = conversion.probe;
        EXPECT_TRUE(HasFormat(Field(&probe.format, "format_name"), expected.container))
            << Field(&probe.format, "format_name");
        EXPECT_NEAR(std::atof(Field(&probe.format, "duration").c_str()), ClipSeconds, 0.5);

        const Fields* video = probe.stream("video");
        if (expected.videoCodec == nullptr) {
            EXPECT_EQ(video, nullptr) << "unexpected video " << Field(video, "codec_name");
        } else {
            EXPECT_EQ(Field(video, "codec_name"), expected.videoCodec);
            EXPECT_EQ(Field(video, "width") + "x" + Field(video, "height"), expected.frameSize);
            // Kilobits, not kilobytes (eight times more): the file keeps near the preset's rates.
            const double limit = 3.0 * (preset.videoKbps + preset.audioKbps) * 1000 + 64000;
            EXPECT_LT(std::atof(Field(&probe.format, "bit_rate").c_str()), limit);
            const std::string rate = Field(video, "r_frame_rate");
            // The FLV rows compare the rates as numbers: 20000/1001 is 19.98, within 0.05 of 20.
            if (expected.frameRateTolerance == 0.0)
                EXPECT_EQ(rate, expected.frameRate);
            else
                EXPECT_NEAR(RateValue(rate), RateValue(expected.frameRate),
                            expected.frameRateTolerance)
                    << rate;
        }

        const Fields* audio = probe.stream("audio");
        EXPECT_EQ(Field(audio, "codec_name"), expected.audioCodec);
        // For example, preset 90 from the Flash video expects 1 channel at 22050 Hz, as the input
        // has.
        const int channels = expected.channels != 0 ? expected.channels : clip.channels;
        const int sampleRate = expected.sampleRate != 0 ? expected.sampleRate : clip.sampleRate;
        EXPECT_EQ(Field(audio, "channels"), std::to_string(channels));
        EXPECT_EQ(Field(audio, "sample_rate"), std::to_string(sampleRate));
        if (expected.constantAudioRate) {
            // For preset 1, the exact text "96000" is expected.
            EXPECT_EQ(Field(audio, "bit_rate"), std::to_string(preset.audioKbps * 1000));
        }
        // The output must hold exactly two streams when it has video and exactly one otherwise.
        EXPECT_EQ(probe.streams.size(), expected.videoCodec != nullptr ? 2u : 1u);
    }
}

TEST(EncoderPresets, EveryPresetConvertsAFlashVideo) {
    CheckEveryPreset(FlashVideo);
}

TEST(EncoderPresets, EveryPresetConvertsAnH264Video) {
    CheckEveryPreset(H264Video);
}

TEST(EncoderPresets, AwkwardPathsConvertAsGiven) {
    Sandbox box;
    // The folder name holds double and single quotes, a command substitution, backticks and
    // non-ASCII bytes.
    const fs::path folder =
        box.root() / "my \"videos\" 'here' $(touch pwned) `touch pwned` \xC3\xA9t\xC3\xA9 \xFF";
    fs::create_directory(folder);
    // The file name begins with a dash and holds ';' and '&'.
    const std::string input = (folder / "-clip; touch pwned &.flv").string();
    std::vector<std::string> make = {Encoder(), "-y", "-v", "error"};
    make.insert(make.end(), FlashVideo.makeArguments.begin(), FlashVideo.makeArguments.end());
    // The file: prefix makes FFmpeg take the whole text as a local file name while it makes the
    // clip.
    make.push_back("file:" + input);
    int exitCode = -1;
    ASSERT_TRUE(RunHiddenAndWait(make, &exitCode));
    ASSERT_EQ(exitCode, 0);

    const std::string output = (folder / "-out | touch pwned $(x) \xE6\x97\xA5.avi").string();
    // Preset 1 writes an AVI file with msmpeg4v2 video, which the probe checks by codec name.
    EXPECT_EQ(RunEncoder(Encoder().c_str(), input.c_str(), output.c_str(), 1), EncoderSuccess);
    EXPECT_EQ(Field(ProbeFile(output).stream("video"), "codec_name"), "msmpeg4v2");

    // Relative names that an encoder would read as an option or a protocol.
    const fs::path old = fs::current_path();
    // The working directory moves to the folder so that the relative names below resolve there; it
    // is set back before any check runs.
    fs::current_path(folder);
    // As a bare word, "-y.wav" would read as an option and "pipe:1.mp3" as a protocol; both must
    // end up as ordinary files in the folder.
    const int dash = RunEncoder(Encoder().c_str(), "-clip; touch pwned &.flv", "-y.wav", 90);
    const int colon = RunEncoder(Encoder().c_str(), "-clip; touch pwned &.flv", "pipe:1.mp3", 70);
    fs::current_path(old);
    EXPECT_EQ(dash, EncoderSuccess);
    EXPECT_EQ(Field(ProbeFile((folder / "-y.wav").string()).stream("audio"), "codec_name"),
              "pcm_s16le");
    EXPECT_EQ(colon, EncoderSuccess);
    EXPECT_EQ(Field(ProbeFile((folder / "pipe:1.mp3").string()).stream("audio"), "codec_name"),
              "mp3");

    // No file named pwned may appear in the sandbox, in the folder or in the earlier working
    // directory, which shows that no part of any path was run as a command.
    for (const fs::path& place : {box.root(), folder, old})
        EXPECT_FALSE(fs::exists(place / "pwned"));
}

} // namespace
