// Today's presets through the installed FFmpeg on small made clips: the output's codecs, size,
// pixel shape and rates checked with ffprobe, and whether each stream was copied (the source's
// packets, byte for byte) or encoded.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Sandbox.h"
#include "convert/Encoder.h"
#include "convert/OutputName.h"
#include "presets/Presets.h"
#include "support/ChildProcess.h"
#include "support/Strings.h"

namespace {

using Fields = std::map<std::string, std::string>;

// A clip that SetUpTestSuite writes into the sandbox once per suite. name is its file name there,
// whose extension lets ffmpeg pick the container since no -f is given for the output. It is also
// the key by which TodayCases rows name their source.
struct SourceClip {
    const char* name;
    std::vector<std::string> makeArguments; // ffmpeg options that write the clip (output last)
};

// Builds the options for a one-second clip from two lavfi inputs, the given picture filter and a
// 440 Hz sine at 48 kHz, then the picture codec options, then the sound codec options. The output
// path is not included: SetUpTestSuite appends it last, where ffmpeg expects it.
std::vector<std::string> Clip(const char* picture, std::vector<std::string> pictureCodec,
                              std::vector<std::string> soundCodec) {
    // Placed after both inputs, "-t 1" applies to the output and ends both endless lavfi sources
    // after one second.
    std::vector<std::string> arguments = {
        "-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
        "-t", "1"};
    arguments.insert(arguments.end(), pictureCodec.begin(), pictureCodec.end());
    arguments.insert(arguments.end(), soundCodec.begin(), soundCodec.end());
    return arguments;
}

// Shared codec options. yuv420p is set for the H.264 clips so their pixel format is fixed rather
// than left to what testsrc2 gives; mpeg4 and aac take their defaults apart from the sound bit
// rate.
const std::vector<std::string> H264 = {"-c:v",      "libx264",  "-preset",
                                       "ultrafast", "-pix_fmt", "yuv420p"};
const std::vector<std::string> Mpeg4 = {"-c:v", "mpeg4"};
const std::vector<std::string> Aac = {"-c:a", "aac", "-b:a", "96k"};

// One clip per situation the rows test: a 720p and a 1080p H.264 file, VP9 with Opus in WebM, a
// portrait picture, 4:3 in AVI with MP3 sound, non-square pixels, 120 frames a second, and an MP3
// with no picture at all, whose only input is the sine at 44.1 kHz. For wide-pixels, 720 × 64/45 =
// 1024, and 1024x576 is 16:9.
const SourceClip Sources[] = {
    {"h264-720.mp4", Clip("testsrc2=size=1280x720:rate=30", H264, Aac)},
    {"h264-1080.mp4", Clip("testsrc2=size=1920x1080:rate=30", H264, Aac)},
    {"vp9.webm",
     Clip("testsrc2=size=640x360:rate=30",
          {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8"}, {"-c:a", "libopus"})},
    {"portrait.mp4", Clip("testsrc2=size=360x640:rate=30", Mpeg4, Aac)},
    {"four-three.avi",
     Clip("testsrc2=size=960x720:rate=25", Mpeg4, {"-c:a", "libmp3lame", "-b:a", "128k"})},
    // 720x576 pixels shown 16:9 wide.
    {"wide-pixels.mp4", Clip("testsrc2=size=720x576:rate=25,setsar=64/45", Mpeg4, Aac)},
    {"fast.mp4", Clip("testsrc2=size=320x240:rate=120", Mpeg4, Aac)},
    {"mp3-320.mp3",
     {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "1", "-c:a", "libmp3lame",
      "-b:a", "320k"}},
};

// How a stream of the output must relate to the source's: None when the output has no such stream
// (the picture of the sound-only presets), Copied when its stored packets hash the same as the
// source's, Encoded when they differ.
enum class Stream { None, Copied, Encoded };

// One preset run on one source, with what ffprobe must then report. A null pictureCodec means the
// output must have no video stream, and size and frameRate then go unused. The texts are compared
// as ffprobe writes them, such as "1280x720" and "30/1".
struct TodayCase {
    const char* preset; // short name
    const char* source;
    const char* format; // part of ffprobe's format name
    const char* pictureCodec;
    const char* size; // "WxH"
    const char* frameRate;
    Stream picture;
    const char* soundCodec;
    Stream sound;
    int soundBitRate; // 0: the preset fixes none
};

// Expected sizes keep the source's shown shape: mp4-480 turns portrait's 360x640 into 270x480
// (both sides scaled by 480/640 = 0.75) and four-three's 960x720 into 640x480. wide-pixels shows
// as 1024x576, and 1024 × 480/576 = 853.3, listed as 854. fast.mp4's 120 frames a second come out
// at 60/1.
const TodayCase TodayCases[] = {
    {"mp4-720", "h264-720.mp4", "mp4", "h264", "1280x720", "30/1", Stream::Copied, "aac",
     Stream::Copied, 0},
    {"mp4-720", "h264-1080.mp4", "mp4", "h264", "1280x720", "30/1", Stream::Encoded, "aac",
     Stream::Copied, 0},
    {"mp4-1080", "h264-1080.mp4", "mp4", "h264", "1920x1080", "30/1", Stream::Copied, "aac",
     Stream::Copied, 0},
    {"mp4", "h264-1080.mp4", "mp4", "h264", "1920x1080", "30/1", Stream::Copied, "aac",
     Stream::Copied, 0},
    {"mp4-480", "portrait.mp4", "mp4", "h264", "270x480", "30/1", Stream::Encoded, "aac",
     Stream::Copied, 0},
    {"mp4-480", "four-three.avi", "mp4", "h264", "640x480", "25/1", Stream::Encoded, "aac",
     Stream::Encoded, 0},
    {"mp4-480", "wide-pixels.mp4", "mp4", "h264", "854x480", "25/1", Stream::Encoded, "aac",
     Stream::Copied, 0},
    {"mp4", "fast.mp4", "mp4", "h264", "320x240", "60/1", Stream::Encoded, "aac", Stream::Copied,
     0},
    {"webm-720", "vp9.webm", "webm", "vp9", "640x360", "30/1", Stream::Copied, "opus",
     Stream::Copied, 0},
    {"webm-1080", "portrait.mp4", "webm", "vp9", "360x640", "30/1", Stream::Encoded, "opus",
     Stream::Encoded, 0},
    {"mkv", "vp9.webm", "matroska", "vp9", "640x360", "30/1", Stream::Copied, "opus",
     Stream::Copied, 0},
    {"mkv", "four-three.avi", "matroska", "mpeg4", "960x720", "25/1", Stream::Copied, "mp3",
     Stream::Copied, 0},
    {"mp3-320", "mp3-320.mp3", "mp3", nullptr, nullptr, nullptr, Stream::None, "mp3",
     Stream::Copied, 320000},
    {"mp3-320", "h264-720.mp4", "mp3", nullptr, nullptr, nullptr, Stream::None, "mp3",
     Stream::Encoded, 320000},
    {"m4a-256", "h264-720.mp4", "mp4", nullptr, nullptr, nullptr, Stream::None, "aac",
     Stream::Copied, 0},
    {"m4a-256", "four-three.avi", "mp4", nullptr, nullptr, nullptr, Stream::None, "aac",
     Stream::Encoded, 0},
    {"opus", "vp9.webm", "ogg", nullptr, nullptr, nullptr, Stream::None, "opus", Stream::Copied, 0},
    {"opus", "h264-720.mp4", "ogg", nullptr, nullptr, nullptr, Stream::None, "opus",
     Stream::Encoded, 0},
    {"flac", "h264-720.mp4", "flac", nullptr, nullptr, nullptr, Stream::None, "flac",
     Stream::Encoded, 0},
};

// Gets the encoder's path from FindEncoderPath into a buffer of ProgramPathBufferSize and returns
// it as a string. The test passes it to RunEncoder and also runs it to make the clips and hash
// packets.
std::string Encoder() {
    char path[ProgramPathBufferSize];
    FindEncoderPath(path);
    return path;
}

// Runs a child process and gathers every line it writes through the outputLine callback. Only a
// child that exited by itself with code 0 gives its lines; any other end gives an empty vector,
// which callers read as failure: PacketHash then returns "" and ProbeFile an empty map.
std::vector<std::string> OutputLines(const std::vector<std::string>& arguments) {
    std::vector<std::string> lines;
    ChildOptions options;
    options.outputLine = [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    const ChildResult run = RunChildProcess(arguments, options);
    if (run.end != ChildEnd::Exited || run.exitCode != 0) return {};
    return lines;
}

// ffprobe's fields of each stream of path ("video"/"audio" by type), with its packets counted,
// and of the container under "format".
std::map<std::string, Fields> ProbeFile(const std::string& path) {
    std::map<std::string, Fields> sections;
    // -count_packets fills nb_read_packets, which CheckStream compares for copied streams. With
    // -of compact each section is one line: its section name first, then key=value fields split by
    // '|', for instance "stream|codec_name=h264|...".
    for (const std::string& line : OutputLines(
             {"ffprobe", "-v", "error", "-count_packets", "-show_entries",
              "format=format_name:stream=codec_type,codec_name,width,height,sample_aspect_ratio,"
              "r_frame_rate,bit_rate,nb_read_packets",
              "-of", "compact", path})) {
        Fields fields;
        // start sits on each '|' in turn, and a field runs up to the next '|'. The last field runs
        // to the end of the line, where end is npos and substr simply stops at the line's end.
        // Text before the first '|' (the section name) is skipped, and a field without '=' is
        // dropped.
        std::size_t start = line.find('|');
        while (start != std::string::npos) {
            const std::size_t end = line.find('|', start + 1);
            const std::string field = line.substr(start + 1, end - start - 1);
            const std::size_t equals = field.find('=');
            if (equals != std::string::npos)
                fields[field.substr(0, equals)] = field.substr(equals + 1);
            start = end;
        }
        // A "format" line goes under "format", every other line under its codec_type, such as
        // "video" or "audio"; a line without codec_type is filed under an empty key.
        const std::string section = line.rfind("format", 0) == 0 ? "format" : fields["codec_type"];
        // The first stream of each type is the one compared.
        sections.emplace(section, fields);
    }
    return sections;
}

// The MD5 of the packets of the first stream of that type ("v" or "a"), as they are stored.
std::string PacketHash(const std::string& path, const char* type) {
    // Stream-copies the chosen stream into ffmpeg's md5 muxer, which writes to standard output, so
    // the single output line hashes the packets as stored, not decoded frames. Equal hashes
    // therefore mean the output holds the source's packets. If the file has no such stream, the
    // -map matches nothing and the run fails, giving "".
    const std::vector<std::string> lines =
        OutputLines({Encoder(), "-v", "error", "-i", path, "-map", std::string("0:") + type + ":0",
                     "-c", "copy", "-f", "md5", "-"});
    return lines.empty() ? "" : lines.front();
}

// Makes every clip once, before the suite's first test, into one Sandbox shared by all tests. A
// clip that cannot be made only sets made_ to false, so the other clips are still tried and the
// test itself reports the failure.
class TodayPresets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        box_ = std::make_unique<Sandbox>();
        for (const SourceClip& source : Sources) {
            // "-y" lets a clip overwrite a file of the same name; the output path is pushed after
            // the clip's options, as ffmpeg wants it last.
            std::vector<std::string> make = {Encoder(), "-y", "-v", "error"};
            make.insert(make.end(), source.makeArguments.begin(), source.makeArguments.end());
            make.push_back(box_->path(source.name));
            int exitCode = -1;
            // made_ starts true and is only ever set false here, so one failed clip is enough to
            // stop the test.
            if (!RunHiddenAndWait(make, &exitCode) || exitCode != 0) made_ = false;
        }
    }
    static void TearDownTestSuite() { box_.reset(); }

    static std::unique_ptr<Sandbox> box_;
    static bool made_;
};

std::unique_ptr<Sandbox> TodayPresets::box_;
bool TodayPresets::made_ = true;

// Decides from packet hashes whether one stream of the output was copied or encoded. The output's
// hash must exist, else ASSERT_FALSE ends this helper, though the calling test goes on. A copy
// needs the same hash and the same ffprobe packet count; an encode only needs a different hash.
void CheckStream(const std::string& source, const std::string& output, const char* type,
                 Stream expected, const Fields& sourceFields, const Fields& outputFields) {
    SCOPED_TRACE(type);
    const std::string outputHash = PacketHash(output, type);
    ASSERT_FALSE(outputHash.empty());
    const bool sameBytes = PacketHash(source, type) == outputHash;
    if (expected == Stream::Copied) {
        EXPECT_TRUE(sameBytes) << "expected a copy";
        EXPECT_EQ(outputFields.at("nb_read_packets"), sourceFields.at("nb_read_packets"));
    } else {
        EXPECT_FALSE(sameBytes) << "expected an encode";
    }
}

// For each row, finds the preset by its short name, whose index must lie at or beyond
// ClassicPresetCount, and runs RunEncoder from the source clip into a new output. It then compares
// the output's ffprobe fields with the row and checks each stream for copy or encode against the
// source.
TEST_F(TodayPresets, EachPresetCopiesWhatFitsAndEncodesTheRest) {
    ASSERT_TRUE(made_) << "could not make the source clips";
    const std::string encoder = Encoder();
    // Numbers the outputs out1, out2 and so on, so no row writes over an earlier row's file.
    int number = 0;
    for (const TodayCase& row : TodayCases) {
        const int index = FindPreset(row.preset);
        ASSERT_GE(index, ClassicPresetCount) << row.preset;
        const int id = PresetIdByIndex(index);
        SCOPED_TRACE(std::string(row.preset) + " from " + row.source);
        char extension[PresetExtensionBufferSize];
        PresetExtension(id, extension);
        const std::string source = box_->path(row.source);
        // Under its working name, as the program writes it: the container comes from the
        // output's extension all the same.
        const std::string output =
            WorkingOutputPath(box_->path("out" + std::to_string(++number) + extension).c_str());
        // An ASSERT here ends the whole test at the first row whose encode fails, leaving the
        // later rows unchecked.
        ASSERT_EQ(RunEncoder(encoder.c_str(), source.c_str(), output.c_str(), id), EncoderSuccess);

        std::map<std::string, Fields> in = ProbeFile(source);
        std::map<std::string, Fields> out = ProbeFile(output);
        // Matched as a part, because ffprobe can name one container by a list, as it does for MP4.
        EXPECT_NE(out["format"]["format_name"].find(row.format), std::string::npos)
            << out["format"]["format_name"];
        if (row.pictureCodec == nullptr) {
            EXPECT_EQ(out.count("video"), 0u);
        } else {
            Fields& picture = out["video"];
            EXPECT_EQ(picture["codec_name"], row.pictureCodec);
            EXPECT_EQ(picture["width"] + "x" + picture["height"], row.size);
            EXPECT_EQ(picture["r_frame_rate"], row.frameRate);
            // Only an encoded picture must have square pixels; a copied one keeps whatever the
            // source has.
            if (row.picture == Stream::Encoded) {
                EXPECT_EQ(picture["sample_aspect_ratio"], "1:1");
            }
            CheckStream(source, output, "v", row.picture, in["video"], picture);
        }
        // Every row expects a sound stream; if there is none, operator[] gives empty fields and
        // the codec comparison fails.
        Fields& sound = out["audio"];
        EXPECT_EQ(sound["codec_name"], row.soundCodec);
        // Compared as ffprobe writes it, in bits a second, so 320000 stands for 320 kb/s.
        if (row.soundBitRate != 0) {
            EXPECT_EQ(sound["bit_rate"], std::to_string(row.soundBitRate));
        }
        CheckStream(source, output, "a", row.sound, in["audio"], sound);
    }
}

} // namespace
