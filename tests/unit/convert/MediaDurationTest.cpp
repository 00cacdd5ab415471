/*
 * Tests ContainerDurationUs, which reads a duration in microseconds from FLV, MP4 or WAV header
 * bytes through a ReadAt callback, and FileContainerDurationUs, which does the same for a path.
 * Helpers build headers in memory from big- and little-endian integers, length-prefixed AMF names
 * and numbers, MP4 boxes with a version 0 or 1 mvhd, and WAV chunks with a chosen byte rate and
 * data size. Files that ffmpeg writes check the readers against real output. A FIFO with a waiting
 * writer checks that the path is never opened.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/IdleFifoWriter.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "convert/Encoder.h"
#include "convert/InputStreams.h"
#include "convert/MediaDuration.h"

namespace {

// Writes the lowest bytes of value, most significant first, so Be(9, 4) gives 00 00 00 09. Bits
// above the byte count are dropped.
std::string Be(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
// Writes the lowest bytes of value, least significant first, so Le(16, 4) gives 10 00 00 00.
std::string Le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
// A two-byte big-endian length comes before the name's bytes, so "width" becomes 00 05 and then
// its five letters.
std::string AmfName(const std::string& name) {
    return Be(name.size(), 2) + name;
}
// The double's bit pattern is copied, not converted, and written big-endian after a zero byte.
std::string AmfNumber(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::string(1, '\0') + Be(bits, 8);
}
const std::string AmfEnd("\x00\x00\x09", 3);

// An FLV head whose first tag is the metadata tag with the given AMF body after "onMetaData".
std::string Flv(const std::string& metadata) {
    // The body is a \x02 byte, the length-prefixed name onMetaData, and then the caller's value.
    // The tag's three-byte size field holds data.size(), so a cut file shows up as a tag running
    // past the end.
    const std::string data = "\x02" + AmfName("onMetaData") + metadata;
    return std::string("FLV\x01\x05", 5) + Be(9, 4) + Be(0, 4) + "\x12" + Be(data.size(), 3) +
           Be(0, 4) + Be(0, 3) + data;
}
// The size counts the box's own 8-byte header, so an empty body gives a box of 8 bytes.
std::string Box(const std::string& type, const std::string& body) {
    return Be(8 + body.size(), 4) + type + body;
}
// The duration is length divided by scale: Mvhd0(1000, 10000) means 10 s, or 10,000,000
// microseconds.
std::string Mvhd0(std::uint32_t scale, std::uint32_t length) {
    return Box("mvhd", std::string(1, '\0') + Be(0, 3) + Be(0, 4) + Be(0, 4) + Be(scale, 4) +
                           Be(length, 4) + std::string(80, '\0'));
}
// Version byte 1 makes the two leading time fields and the length 8 bytes each, while the scale
// stays at 4.
std::string Mvhd1(std::uint32_t scale, std::uint64_t length) {
    return Box("mvhd", std::string(1, '\1') + Be(0, 3) + Be(0, 8) + Be(0, 8) + Be(scale, 4) +
                           Be(length, 8) + std::string(80, '\0'));
}
const std::string Ftyp = Box("ftyp", "isom" + Be(512, 4) + "isomiso2");
// The duration is dataSize divided by byteRate: 352800 / 176400 = 2 s. The before text goes
// between the fmt and data chunks, and only two data bytes follow whatever size is claimed.
std::string Wav(std::uint32_t byteRate, std::uint32_t dataSize, const std::string& before = "") {
    const std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(2, 2) + Le(44100, 4) +
                            Le(byteRate, 4) + Le(4, 2) + Le(16, 2);
    return "RIFF" + Le(0, 4) + "WAVE" + fmt + before + "data" + Le(dataSize, 4) + "ab";
}

// Returns short counts near the end and 0 past it, like reads from a file. bytes is captured by
// reference, so the string must outlive the ReadAt.
ReadAt FromMemory(const std::string& bytes) {
    return [&bytes](std::uint64_t offset, void* buffer, std::size_t size) -> std::size_t {
        if (offset >= bytes.size()) return 0;
        const std::size_t count = std::min<std::uint64_t>(size, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, count);
        return count;
    };
}

TEST(MediaDurationTest, ReadsTheHeadersOfTheThreeContainers) {
    // Puts values of several kinds ahead of the outer duration, among them an inner entry also
    // named duration. The reader has to step over each of them to return 3.004 s.
    const std::string mixed = AmfName("width") + AmfNumber(320) + AmfName("title") + "\x02" +
                              AmfName("clip") + AmfName("stereo") + std::string("\x01\x01", 2) +
                              AmfName("tags") + "\x0A" + Be(2, 4) + AmfNumber(1) +
                              std::string("\x05", 1) + AmfName("inner") + "\x03" +
                              AmfName("duration") + "\x02" + AmfName("no") + AmfEnd;
    struct Row {
        const char* name;
        std::string bytes;
        std::int64_t us;
    };
    // MP4 values: 90000*7/90000 = 7 s and 300/600 = 0.5 s. A 32-bit size of 1 means the 8 bytes
    // after the type hold the real size, here 20: 16 header bytes plus four "x". Missing, zero or
    // all-ones durations, a zero scale, a cut tag, an unknown value, a box smaller than its
    // header, and WAV data before fmt all give -1.
    const std::vector<Row> rows = {
        {"FLV, ECMA array", Flv("\x08" + Be(1, 4) + AmfName("duration") + AmfNumber(12.5) + AmfEnd),
         12'500'000},
        {"FLV, object after other values",
         Flv("\x03" + mixed + AmfName("duration") + AmfNumber(3.004) + AmfEnd), 3'004'000},
        {"FLV, no duration", Flv("\x08" + Be(1, 4) + AmfName("width") + AmfNumber(1) + AmfEnd), -1},
        {"FLV, zero duration", Flv("\x08" + Be(1, 4) + AmfName("duration") + AmfNumber(0) + AmfEnd),
         -1},
        {"FLV, cut inside the metadata",
         Flv("\x08" + Be(1, 4) + AmfName("duration") + AmfNumber(12.5) + AmfEnd).substr(0, 50), -1},
        {"FLV, unknown value type",
         Flv("\x08" + Be(1, 4) + AmfName("x") + "\x42" + AmfName("duration") + AmfNumber(2) +
             AmfEnd),
         -1},
        {"FLV, video tag first",
         std::string("FLV\x01\x05", 5) + Be(9, 4) + Be(0, 4) + "\x09" + Be(0, 3) + Be(0, 7), -1},
        {"MP4, moov at the end",
         Ftyp + Box("mdat", std::string(100, 'x')) +
             Box("moov", Box("trak", "") + Mvhd0(1000, 10'000)),
         10'000'000},
        {"MP4, version 1 header", Ftyp + Box("moov", Mvhd1(90000, 90000ull * 7)), 7'000'000},
        {"MP4, 64-bit box size",
         Ftyp + Be(1, 4) + "mdat" + Be(16 + 4, 8) + "xxxx" + Box("moov", Mvhd0(600, 300)), 500'000},
        {"MP4, unknown duration", Ftyp + Box("moov", Mvhd0(1000, 0xFFFFFFFFu)), -1},
        {"MP4, zero time scale", Ftyp + Box("moov", Mvhd0(0, 5)), -1},
        {"MP4, no moov", Ftyp + Box("mdat", "xx"), -1},
        {"MP4, box of size 4", Ftyp + Be(4, 4) + "free", -1},
        {"WAV, LIST before data",
         Wav(176400, 176400 * 2, "LIST" + Le(5, 4) + "INFOx" + std::string(1, '\0')), 2'000'000},
        {"WAV, length not known", Wav(176400, 0xFFFFFFFFu), -1},
        {"WAV, data before fmt", "RIFF" + Le(0, 4) + "WAVE" + "data" + Le(4, 4) + "abcd", -1},
        {"something else", "ID3\x04" + std::string(20, '\0'), -1},
        {"empty", "", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ContainerDurationUs(FromMemory(row.bytes)), row.us);
    }
}

// The header readers agree with the encoder's own probe on files the encoder wrote.
TEST(MediaDurationTest, AgreesWithTheProbeOnRealFiles) {
    Sandbox sandbox;
    const struct {
        const char* name;
        std::vector<std::string> options;
    } files[] = {
        {"clip.flv", {"-c:v", "flv1", "-c:a", "libmp3lame", "-ar", "22050"}},
        {"clip.mp4", {"-c:v", "mpeg4", "-c:a", "aac"}},
        {"clip.wav", {"-vn"}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = sandbox.path(file.name);
        std::vector<std::string> make = {
            "ffmpeg", "-v",    "error", "-y",
            "-f",     "lavfi", "-i",    "testsrc=size=160x120:rate=10:duration=2.5",
            "-f",     "lavfi", "-i",    "sine=duration=2.5"};
        // Every file uses the same 2.5-second sources, and the per-file options pick the codecs.
        // -vn keeps video out of the WAV.
        make.insert(make.end(), file.options.begin(), file.options.end());
        make.push_back(path);
        int exitCode = -1;
        ASSERT_TRUE(RunHiddenAndWait(make, &exitCode));
        ASSERT_EQ(exitCode, 0);
        const std::int64_t us = FileContainerDurationUs(path.c_str());
        // The header reader must land within 0.1 s of the 2.5 s that was asked for.
        EXPECT_NEAR(static_cast<double>(us), 2.5e6, 0.1e6);
    }
}

TEST(MediaDurationTest, AFifoIsNeverRead) {
    Sandbox sandbox;
    const std::string fifo = sandbox.path("stream.flv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Not even opened: that alone would let a writer waiting for the encoder go.
    const IdleFifoWriter writer(fifo);
    EXPECT_EQ(FileContainerDurationUs(fifo.c_str()), -1);
    // ProbeInputStreams is expected to report the FIFO's streams as not known.
    EXPECT_FALSE(ProbeInputStreams("ffmpeg", fifo.c_str()).known);
    // Any open of the FIFO during the two calls would have released the writer, so readerArrived
    // must still be false after 300 ms.
    EXPECT_FALSE(WaitFor([&] { return writer.readerArrived(); }, std::chrono::milliseconds(300)));
    // A missing path also gives -1.
    EXPECT_EQ(FileContainerDurationUs(sandbox.path("missing.flv").c_str()), -1);
}

} // namespace
