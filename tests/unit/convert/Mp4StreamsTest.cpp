#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/Sandbox.h"
#include "convert/Encoder.h"
#include "convert/H264PixelShape.h"
#include "convert/InputStreams.h"
#include "convert/Mp4Boxes.h"
#include "convert/Mp4Streams.h"

namespace {

using Options = std::vector<std::string>;

// Half a second of a tiny picture and a tone, made by the installed encoder.
void MakeClip(const std::string& path, const Options& options, const char* frame = "64x48",
              int rate = 25) {
    Options make = {"ffmpeg", "-v",    "error", "-y",
                    "-f",     "lavfi", "-i",    std::string("testsrc2=size=") + frame +
                                                    ":rate=" + std::to_string(rate),
                    "-f",     "lavfi", "-i",    "sine=sample_rate=48000",
                    "-t",     "0.5"};
    make.insert(make.end(), options.begin(), options.end());
    make.push_back(path);
    int exitCode = -1;
    ASSERT_TRUE(RunHiddenAndWait(make, &exitCode));
    ASSERT_EQ(exitCode, 0);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Like a file's reader, it may be handed no null buffer (memcpy and read may not).
ReadAt FromMemory(const std::string& bytes) {
    return [&bytes](std::uint64_t offset, void* buffer, std::size_t size) -> std::size_t {
        EXPECT_NE(buffer, nullptr) << "a read of " << size << " bytes at " << offset;
        if (offset >= bytes.size()) return 0;
        const std::size_t count = std::min<std::size_t>(size, bytes.size() - offset);
        bytes.copy(static_cast<char*>(buffer), count, offset);
        return count;
    };
}

// The box of the first track's H.264 decoder record (avcC) in a clip of one avc1 track.
bool FindDecoderRecord(const std::string& bytes, Mp4Box* box) {
    const ReadAt read = FromMemory(bytes);
    if (!FindMp4MovieBox(read, box)) return false;
    for (const char* type : {"trak", "mdia", "minf", "stbl", "stsd"})
        if (!FindMp4Box(read, box->body, box->end, type, box)) return false;
    // Past the sample description's count, and past the picture entry's fixed fields.
    return FindMp4Box(read, box->body + 8, box->end, "avc1", box) &&
           FindMp4Box(read, box->body + 78, box->end, "avcC", box);
}

InputStreams FromHeader(const std::string& bytes) {
    return Mp4InputStreams(FromMemory(bytes));
}

void ExpectSameStreams(const InputStreams& header, const InputStreams& probe) {
    ASSERT_TRUE(probe.known);
    for (const char* type : {"video", "audio"}) {
        SCOPED_TRACE(type);
        const InputStream* mine = header.first(type);
        const InputStream* theirs = probe.first(type);
        ASSERT_EQ(mine == nullptr, theirs == nullptr);
        if (mine == nullptr) continue;
        EXPECT_EQ(mine->codec, theirs->codec);
        EXPECT_EQ(mine->width, theirs->width);
        EXPECT_EQ(mine->height, theirs->height);
        EXPECT_EQ(mine->squarePixels, theirs->squarePixels);
        EXPECT_NEAR(mine->frameRate, theirs->frameRate, theirs->frameRate * 0.01);
    }
}

struct ClipRow {
    const char* name;
    const char* file;
    Options options;
    const char* frame;
    int rate;
    bool describedByHeader;
};

const ClipRow ClipTable[] = {
    {"H.264 and AAC, index first", "first.mp4",
     {"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"}, "64x48", 25, true},
    {"index after the media", "last.mp4", {"-c:v", "libx264", "-c:a", "aac"}, "64x48", 25, true},
    {"wide pixels", "wide.mp4", {"-vf", "setsar=4/3", "-c:v", "libx264", "-c:a", "aac"},
     "64x48", 25, true},
    {"scaling lists in the parameter set", "lists.mp4",
     {"-vf", "setsar=16/11", "-c:v", "libx264", "-x264-params", "cqm=jvt", "-an"}, "64x48", 25,
     true},
    {"portrait at 120 frames a second", "tall.mp4", {"-c:v", "libx264", "-an"}, "48x64", 120,
     true},
    {"VP9 and Opus", "vp9.mp4",
     {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus"}, "64x48", 25, true},
    {"sound alone", "sound.m4a", {"-vn", "-c:a", "aac"}, "64x48", 25, true},
    {"MP3 in MP4: its rate is the probe's to measure", "mp3.mp4",
     {"-c:v", "libx264", "-c:a", "libmp3lame"}, "64x48", 25, false},
    {"fragmented: no samples in the header", "fragments.mp4",
     {"-c:v", "libx264", "-c:a", "aac", "-movflags", "frag_keyframe+empty_moov"}, "64x48", 25,
     false},
    {"another container", "clip.mkv", {"-c:v", "libx264", "-c:a", "aac"}, "64x48", 25, false},
};

// The header says what the probe says, or leaves the question to it.
TEST(Mp4InputStreams, AgreesWithTheProbeOrLeavesItToThem) {
    Sandbox sandbox;
    for (const ClipRow& row : ClipTable) {
        SCOPED_TRACE(row.name);
        const std::string path = sandbox.path(row.file);
        MakeClip(path, row.options, row.frame, row.rate);
        EXPECT_EQ(FromHeader(ReadAll(path)).known, row.describedByHeader);
        // Either way, the caller gets the probe's view.
        ExpectSameStreams(ProbeInputStreams("ffmpeg", path.c_str()),
                          RunStreamProbe("ffmpeg", path.c_str()));
    }
}

// The pixel shape read from the parameter set alone, without the container's own box.
TEST(H264SquarePixels, ReadsTheShapeFromTheParameterSet) {
    Sandbox sandbox;
    const struct {
        const char* sar;
        Options extra;
        bool square;
    } rows[] = {
        {"1/1", {}, true},
        {"4/3", {}, false},
        {"16/11", {"-x264-params", "cqm=jvt"}, false},
        {"1/1", {"-profile:v", "baseline"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sar);
        const std::string path = sandbox.path("shape.mp4");
        Options options = {"-vf", std::string("setsar=") + row.sar, "-c:v", "libx264", "-an"};
        options.insert(options.end(), row.extra.begin(), row.extra.end());
        MakeClip(path, options);
        const std::string bytes = ReadAll(path);
        Mp4Box box;
        ASSERT_TRUE(FindDecoderRecord(bytes, &box));
        const std::string record = bytes.substr(box.body, box.end - box.body);
        const auto* data = reinterpret_cast<const unsigned char*>(record.data());
        EXPECT_EQ(H264SquarePixels(data, record.size()), std::optional(row.square));
        // A record cut inside its first parameter set is refused, one cut after it reads the
        // same; none is read past its end (each cut is a buffer of its own size, so the address
        // sanitizer sees an overrun).
        ASSERT_GE(record.size(), 8u);
        const std::size_t setEnd = 8 + (std::size_t{data[6]} << 8 | data[7]);
        for (std::size_t size = 0; size < record.size(); ++size) {
            const std::vector<unsigned char> cut(data, data + size);
            const std::optional<bool> expected =
                size < setEnd ? std::nullopt : std::optional(row.square);
            EXPECT_EQ(H264SquarePixels(cut.data(), cut.size()), expected) << size;
        }
    }
}

// Writes a parameter set bit by bit, as "0"/"1" text, and wraps it in a one-set decoder record
// with its emulation-prevention bytes in place.
std::vector<unsigned char> DecoderRecordOfBits(const std::string& bits) {
    std::vector<unsigned char> set;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        unsigned char byte = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            byte = static_cast<unsigned char>(byte << 1 | (i + b < bits.size() && bits[i + b] == '1'));
        }
        if (set.size() >= 2 && set[set.size() - 1] == 0 && set[set.size() - 2] == 0 && byte <= 3) {
            set.push_back(3);
        }
        set.push_back(byte);
    }
    const std::size_t length = set.size() + 1;
    const unsigned char head[] = {1, 100, 0, 30, 0xFF, 0xE1, static_cast<unsigned char>(length >> 8),
                                  static_cast<unsigned char>(length), 0x67};
    // Sized once: GCC 12 takes an insert after a braced list for an overrun (-Warray-bounds).
    std::vector<unsigned char> record(sizeof head + set.size());
    std::copy(std::begin(head), std::end(head), record.begin());
    std::copy(set.begin(), set.end(), record.begin() + sizeof head);
    return record;
}

// A scaling-list step far outside its range (here about 2^31, from a damaged set) is refused,
// not summed into a value that overflows; in range, the same set reads as square.
TEST(H264SquarePixels, RefusesScalingStepsOutOfRange) {
    const auto setWithFirstStep = [](const std::string& step) {
        return std::string("01100100") + "0000000000011110" // high profile, flags, level
               + "1" + "010" + "1" + "1" + "0"           // set id, 4:2:0, bit depths, bypass
               + "1" + "1" + step + std::string(15, '1')  // scaling matrix: list 0, 16 steps
               + std::string(7, '0')                      // lists 1 to 7 absent
               + "1" + "011" + "1" + "0" + "1" + "1"      // frame number, order type 2, sizes
               + "1" + "0" + "0" + "0";                   // frames only, no crop, no usability
    };
    // Step code 2 * 2147483459 - 1: 31 leading zeros, then 1, then its 31 low bits.
    const std::uint32_t code = 2u * 2147483459u - 1u;
    std::string huge = std::string(31, '0') + "1";
    const std::uint32_t rest = code - ((1u << 31) - 1);
    for (int bit = 30; bit >= 0; --bit) huge += (rest >> bit & 1u) ? '1' : '0';

    const struct {
        const char* name;
        std::string step;
        std::optional<bool> square;
    } rows[] = {
        {"step +1", "010", true},
        {"step -128", "00000000100000001", true},
        {"step 2147483459", huge, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<unsigned char> record = DecoderRecordOfBits(setWithFirstStep(row.step));
        EXPECT_EQ(H264SquarePixels(record.data(), record.size()), row.square);
    }
}

// A file cut anywhere in its header never passes for one with fewer tracks. (Other damage is the
// fuzzer's.)
TEST(Mp4InputStreams, DamagedHeadersAreNeverMisread) {
    Sandbox sandbox;
    const std::string path = sandbox.path("whole.mp4");
    MakeClip(path, {"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"});
    const std::string whole = ReadAll(path);
    const InputStreams full = FromHeader(whole);
    ASSERT_TRUE(full.known);
    ASSERT_EQ(full.streams.size(), 2u);
    Mp4Box movie;
    ASSERT_TRUE(FindMp4MovieBox(FromMemory(whole), &movie));
    for (std::size_t cut = 0; cut < movie.end; ++cut) {
        const InputStreams streams = FromHeader(whole.substr(0, cut));
        EXPECT_FALSE(streams.known) << cut;
    }
}

// An empty decoder record leaves the pixel shape unknown, and nothing is read for it.
TEST(Mp4InputStreams, EmptyDecoderRecordIsLeftToTheProbe) {
    Sandbox sandbox;
    const std::string path = sandbox.path("empty-record.mp4");
    // No stated pixel shape, so that the record is what would say it.
    MakeClip(path, {"-vf", "setsar=0", "-c:v", "libx264", "-an", "-movflags", "+faststart"});
    std::string bytes = ReadAll(path);
    Mp4Box box;
    ASSERT_TRUE(FindDecoderRecord(bytes, &box));
    ASSERT_GE(box.end - box.body, 8u);
    // The record's box shrinks to its header; the bytes it held become a box to skip.
    const auto putBox = [&bytes](std::uint64_t at, std::uint64_t size, const char* type) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(size >> (24 - 8 * i));
        bytes.replace(at + 4, 4, type);
    };
    putBox(box.body - 8, 8, "avcC");
    putBox(box.body, box.end - box.body, "free");
    const InputStreams streams = FromHeader(bytes);
    EXPECT_FALSE(streams.known);
}

} // namespace
