/*
 * Tests AddTodayArguments, which takes the classic command from BuildEncoderArguments and, using
 * the preset id and the probed input streams, inserts maps and codec options before the output
 * path. A stream is copied when its codec and its size, frame rate, square pixels or bit rate
 * already fit the preset; otherwise it is encoded with the options listed here. A sound fetched
 * separately becomes a second input, and the maps take the sound from it. The ids in the classic
 * test come back unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/EncoderCommand.h"
#include "convert/TodayArguments.h"

namespace {

using Arguments = std::vector<std::string>;

// The leading true marks a probe answer; InputStreams{} stands for no answer at all.
InputStreams Streams(std::vector<InputStream> streams) {
    return {true, std::move(streams)};
}

// Pictures carry a bit rate of 0 and sounds a size of 0; the square flag records whether pixels
// are square.
InputStream Picture(const char* codec, int width, int height, double rate = 30,
                    bool square = true) {
    return {"video", codec, width, height, square, rate, 0};
}

InputStream Sound(const char* codec, std::int64_t bitRate = 128000) {
    return {"audio", codec, 0, 0, true, 0, bitRate};
}

const Arguments EncodeH264 = {"-c:v", "libx264", "-preset",  "medium",
                              "-crf", "22",      "-pix_fmt", "yuv420p"};
const Arguments EncodeVp9 = {"-c:v",      "libvpx-vp9", "-crf",     "32",        "-b:v",
                             "0",         "-row-mt",    "1",        "-deadline", "good",
                             "-cpu-used", "2",          "-pix_fmt", "yuv420p"};

Arguments Join(std::initializer_list<Arguments> parts) {
    Arguments all;
    for (const Arguments& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Frame(0) only makes pixels square and both sides even. With a height, it then scales to at most
// that height, rounded to even, with "-2" keeping the width even and in proportion. The backslash
// escapes the comma inside min, so the filter list is not split there, and "-fpsmax 60" caps the
// frame rate.
Arguments Frame(int height) {
    const std::string filter =
        height == 0 ? "scale=trunc(iw*sar/2)*2:trunc(ih/2)*2,setsar=1"
                    : "scale=trunc(iw*sar/2)*2:trunc(ih/2)*2,setsar=1,scale=-2:trunc(min(ih\\," +
                          std::to_string(height) + ")/2)*2,setsar=1";
    return {"-vf", filter, "-fpsmax", "60"};
}

struct TodayRow {
    const char* name;
    int presetId;
    InputStreams input;
    Arguments options; // what goes between the input path and the output path
};

// In ffmpeg, a trailing "?" makes a map optional, so a missing stream is no error; the sound-only
// presets map the sound without it, so that stream is required.
const Arguments MapPicture = {"-map", "0:v:0?"};
const Arguments MapSoundBeside = {"-map", "0:a:0?"};
const Arguments MapSoundAlone = {"-map", "0:a:0"};
const Arguments CopyPicture = {"-c:v", "copy"};
const Arguments CopySound = {"-c:a", "copy"};
const Arguments FastStart = {"-movflags", "+faststart"};

// Rows show the rules: a 720-high H.264 copies but a 1080-high one is scaled down, wide pixels or
// more than 60 frames a second force encoding, and preset 103 keeps the source's size unless it is
// odd. A picture with no sound still gets AAC options under an optional map. MP3 copies only at
// 320000, M4A copies any AAC, and FLAC encodes without a bit rate.
const TodayRow TodayTable[] = {
    {"MP4 720p: H.264 720p and AAC are copied", 101,
     Streams({Picture("h264", 1280, 720), Sound("aac")}),
     Join({MapPicture, CopyPicture, MapSoundBeside, CopySound, FastStart})},
    {"MP4 720p: a taller H.264 is encoded, its AAC copied", 101,
     Streams({Picture("h264", 1920, 1080), Sound("aac")}),
     Join({MapPicture, EncodeH264, Frame(720), MapSoundBeside, CopySound, FastStart})},
    {"MP4 720p: VP9 and Opus are encoded", 101, Streams({Picture("vp9", 1280, 720), Sound("opus")}),
     Join({MapPicture,
           EncodeH264,
           Frame(720),
           MapSoundBeside,
           {"-c:a", "aac", "-b:a", "160k"},
           FastStart})},
    {"MP4 480p: wide pixels are made square", 100,
     Streams({Picture("h264", 720, 480, 30, false), Sound("aac")}),
     Join({MapPicture, EncodeH264, Frame(480), MapSoundBeside, CopySound, FastStart})},
    {"MP4 1080p: above sixty frames a second is encoded", 102,
     Streams({Picture("h264", 1280, 720, 120), Sound("aac")}),
     Join({MapPicture, EncodeH264, Frame(1080), MapSoundBeside, CopySound, FastStart})},
    {"MP4: the source's own size fits at any height", 103,
     Streams({Picture("h264", 3840, 2160, 60), Sound("aac")}),
     Join({MapPicture, CopyPicture, MapSoundBeside, CopySound, FastStart})},
    {"MP4: the source's own size is still made square and even", 103,
     Streams({Picture("mpeg4", 321, 241), Sound("mp3")}),
     Join({MapPicture,
           EncodeH264,
           Frame(0),
           MapSoundBeside,
           {"-c:a", "aac", "-b:a", "160k"},
           FastStart})},
    {"MP4: without a probe answer everything is encoded", 103, InputStreams{},
     Join({MapPicture,
           EncodeH264,
           Frame(0),
           MapSoundBeside,
           {"-c:a", "aac", "-b:a", "160k"},
           FastStart})},
    {"MP4: a picture alone, nothing to copy for the sound", 101,
     Streams({Picture("h264", 640, 360)}),
     Join({MapPicture, CopyPicture, MapSoundBeside, {"-c:a", "aac", "-b:a", "160k"}, FastStart})},
    {"WebM 720p: VP9 and Opus are copied", 110, Streams({Picture("vp9", 1280, 720), Sound("opus")}),
     Join({MapPicture, CopyPicture, MapSoundBeside, CopySound})},
    {"WebM 1080p: H.264 and AAC are encoded", 111,
     Streams({Picture("h264", 1920, 1080), Sound("aac")}),
     Join({MapPicture,
           EncodeVp9,
           Frame(1080),
           MapSoundBeside,
           {"-c:a", "libopus", "-b:a", "128k"}})},
    {"MKV: every picture and sound stream copied",
     120,
     Streams({Picture("flv1", 320, 240), Sound("mp3")}),
     {"-map", "0:v?", "-map", "0:a?", "-c", "copy"}},
    {"MKV: copied even without a probe answer",
     120,
     InputStreams{},
     {"-map", "0:v?", "-map", "0:a?", "-c", "copy"}},
    {"MP3 320: an MP3 at that rate is copied", 130,
     Streams({Picture("mjpeg", 500, 500), Sound("mp3", 320000)}), Join({MapSoundAlone, CopySound})},
    {"MP3 320: an MP3 at another rate is encoded", 130, Streams({Sound("mp3", 128000)}),
     Join({MapSoundAlone, {"-c:a", "libmp3lame", "-b:a", "320k"}})},
    {"M4A 256: any AAC is copied", 131, Streams({Picture("h264", 1280, 720), Sound("aac", 96000)}),
     Join({MapSoundAlone, CopySound, FastStart})},
    {"M4A 256: other sound is encoded", 131, Streams({Sound("vorbis")}),
     Join({MapSoundAlone, {"-c:a", "aac", "-b:a", "256k"}, FastStart})},
    {"Opus: Opus is copied", 132, Streams({Sound("opus")}), Join({MapSoundAlone, CopySound})},
    {"Opus: other sound is encoded", 132, Streams({Sound("aac")}),
     Join({MapSoundAlone, {"-c:a", "libopus", "-b:a", "160k"}})},
    {"FLAC: FLAC is copied", 133, Streams({Sound("flac", 0)}), Join({MapSoundAlone, CopySound})},
    {"FLAC: other sound is encoded without a rate", 133, Streams({Sound("pcm_s16le")}),
     Join({MapSoundAlone, {"-c:a", "flac"}})},
};

TEST(AddTodayArguments, PutsTodaysOptionsBeforeTheOutput) {
    for (const TodayRow& row : TodayTable) {
        SCOPED_TRACE(row.name);
        const Arguments classic = BuildEncoderArguments("ffmpeg", "/in", "/out", row.presetId);
        // The classic line is checked first, so a change in BuildEncoderArguments fails here
        // rather than as a wrong insertion.
        ASSERT_EQ(classic, (Arguments{"ffmpeg", "-y", "-i", "/in", "/out"}));
        const Arguments expected = Join({{"ffmpeg", "-y", "-i", "/in"}, row.options, {"/out"}});
        EXPECT_EQ(AddTodayArguments(classic, row.presetId, row.input), expected);
    }
}

TEST(AddTodayArguments, LeavesTheClassicPresetsAlone) {
    const InputStreams fitting = Streams({Picture("h264", 320, 240), Sound("mp3", 128000)});
    for (const int id : {0, 1, 12, 42, 52, 62, 72, 80, 90, 7}) {
        SCOPED_TRACE(id);
        const Arguments classic = BuildEncoderArguments("ffmpeg", "/in", "/out", id);
        // For these ids the arguments come back unchanged, even though the streams would fit a
        // copy.
        EXPECT_EQ(AddTodayArguments(classic, id, fitting), classic);
    }
}

struct PairRow {
    const char* name;
    int presetId;
    InputStreams picture;
    InputStreams sound;
    Arguments options; // what goes between the two inputs and the output path
};

// A picture and a sound fetched apart: the sound file is the second input, and the maps take
// the picture from the first and the sound from the second; what fits is still copied.
const PairRow PairTable[] = {
    {"MP4 720p: both fit, both copied", 101, Streams({Picture("h264", 1280, 720)}),
     Streams({Sound("aac")}),
     Join({MapPicture, CopyPicture, {"-map", "1:a:0"}, CopySound, FastStart})},
    {"MP4 720p: the picture's own sound is not the one taken", 101,
     Streams({Picture("vp9", 1280, 720), Sound("aac")}), Streams({Sound("opus")}),
     Join({MapPicture, EncodeH264, Frame(720), {"-map", "1:a:0", "-c:a", "aac", "-b:a", "160k"},
           FastStart})},
    {"MKV: both copied as they are", 120, InputStreams{}, InputStreams{},
     {"-map", "0:v?", "-map", "1:a", "-c", "copy"}},
    {"M4A: only the second input's sound", 131, Streams({Picture("h264", 640, 360)}),
     Streams({Sound("aac")}), Join({{"-map", "1:a:0"}, CopySound, FastStart})},
};

// The second input "-i /sound" follows the first, and the sound is mapped as "1:a:0", so the
// picture's own sound is ignored. MKV instead maps every sound stream of the second input.
TEST(AddTodayArguments, JoinsAPictureAndASoundInOneRun) {
    for (const PairRow& row : PairTable) {
        SCOPED_TRACE(row.name);
        const Arguments classic = BuildEncoderArguments("ffmpeg", "/in", "/out", row.presetId);
        const SoundInput sound{"/sound", row.sound};
        const Arguments expected =
            Join({{"ffmpeg", "-y", "-i", "/in", "-i", "/sound"}, row.options, {"/out"}});
        EXPECT_EQ(AddTodayArguments(classic, row.presetId, row.picture, &sound), expected);
    }
    // A classic preset keeps its own line and gains the second input and the maps.
    const Arguments classic = BuildEncoderArguments("ffmpeg", "/in", "/out.avi", 0);
    const SoundInput sound{"/sound", InputStreams{}};
    Arguments expected = classic;
    // The maps go just before the output path, then the second input goes right after "/in"; the
    // classic codec options stay as they were.
    expected.insert(expected.end() - 1, {"-map", "0:v:0?", "-map", "1:a:0"});
    expected.insert(std::find(expected.begin(), expected.end(), "/in") + 1, {"-i", "/sound"});
    EXPECT_EQ(AddTodayArguments(classic, 0, InputStreams{}, &sound), expected);
}

} // namespace
