/*
 * Reads a file's playing time straight from its container header, in microseconds or -1. It
 * handles FLV (the onMetaData "duration" in AMF0), MP4 (the mvhd length over its timescale) and
 * WAV (the data chunk size over the fmt byte rate). ContainerDurationUs picks the reader by the
 * first bytes. ReadRegularFile gives each reader a pread-based ReadAt, and only for a regular
 * file. FileContainerDurationUs joins the two.
 */
#include "convert/MediaDuration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "convert/ByteOrder.h"
#include "convert/Mp4Boxes.h"
#include "support/FileDescriptor.h"

namespace {

// Caps how much of the FLV script tag is read into memory.
constexpr std::size_t FlvMetadataLimit = 64 * 1024;
// Bounds the nesting of objects and arrays, so that a crafted file cannot recurse without end.
constexpr int AmfDepthLimit = 8;
// Bounds how many WAV chunks are walked before giving up.
constexpr int ChunkLimit = 256;

bool ReadExactly(const ReadAt& read, std::uint64_t offset, unsigned char* buffer,
                 std::size_t size) {
    // An empty read asks nothing of the reader, which may not be given a null buffer.
    return size == 0 || read(offset, buffer, size) == size;
}

// Rejects NaN, infinity, zero, negative values and anything above 1e12 seconds, so that seconds *
// 1e6 (at most 1e18) fits an int64.
std::int64_t SecondsToUs(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 1e12) return -1;
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

// Reads AMF0 values (the FLV metadata's encoding) from an in-memory block.
class AmfReader {
public:
    AmfReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // position_ never passes size_, so the subtraction cannot wrap; a failed take leaves the
    // position unchanged.
    bool take(std::size_t count, const unsigned char** at) {
        if (size_ - position_ < count) return false;
        *at = data_ + position_;
        position_ += count;
        return true;
    }
    bool byte(unsigned char* value) {
        const unsigned char* at = nullptr;
        if (!take(1, &at)) return false;
        *value = *at;
        return true;
    }
    bool shortString(std::string* text) {
        const unsigned char* at = nullptr;
        if (!take(2, &at)) return false;
        const auto length = static_cast<std::size_t>(BigEndian(at, 2));
        if (!take(length, &at)) return false;
        text->assign(reinterpret_cast<const char*>(at), length);
        return true;
    }
    bool number(double* value) {
        const unsigned char* at = nullptr;
        if (!take(8, &at)) return false;
        // An AMF0 number is a big-endian IEEE double, and its bits are copied into the double.
        const std::uint64_t bits = BigEndian(at, 8);
        std::memcpy(value, &bits, sizeof *value);
        return true;
    }
    // Skips the value of the given type; false for a type it does not know.
    bool skipValue(unsigned char type, int depth) {
        const unsigned char* at = nullptr;
        double ignored = 0;
        // Fixed-size values take their byte count, and strings take a 2- or 4-byte length and then
        // that many bytes. Objects and ECMA arrays (after a 4-byte count) recurse into properties,
        // and strict arrays skip count typed values.
        switch (type) {
        case 0x00:
            return number(&ignored);
        case 0x01:
            return take(1, &at);
        case 0x02:
            return take(2, &at) && take(static_cast<std::size_t>(BigEndian(at, 2)), &at);
        case 0x05:
        case 0x06:
            return true;
        case 0x07:
            return take(2, &at);
        case 0x0B:
            return take(10, &at);
        case 0x0C:
            return take(4, &at) && take(static_cast<std::size_t>(BigEndian(at, 4)), &at);
        case 0x03:
            return properties(depth + 1, nullptr);
        case 0x08:
            return take(4, &at) && properties(depth + 1, nullptr);
        case 0x0A: {
            if (!take(4, &at)) return false;
            const std::uint64_t count = BigEndian(at, 4);
            for (std::uint64_t i = 0; i < count; ++i) {
                unsigned char inner = 0;
                // Depth is checked before each element, so deeply nested strict arrays stop at
                // AmfDepthLimit.
                if (depth >= AmfDepthLimit || !byte(&inner) || !skipValue(inner, depth + 1))
                    return false;
            }
            return true;
        }
        default:
            return false;
        }
    }
    // Name/value pairs up to the end marker (an empty name and type 9). With duration given,
    // stops at a numeric "duration" property and stores it.
    bool properties(int depth, double* duration) {
        if (depth > AmfDepthLimit) return false;
        for (;;) {
            std::string name;
            unsigned char type = 0;
            if (!shortString(&name) || !byte(&type)) return false;
            if (name.empty() && type == 0x09) return true;
            // Returns at the first numeric duration without reading the remaining properties.
            if (duration != nullptr && name == "duration" && type == 0x00) return number(duration);
            if (!skipValue(type, depth)) return false;
        }
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace

std::int64_t FlvDurationUs(const ReadAt& read) {
    unsigned char header[9];
    if (!ReadExactly(read, 0, header, sizeof header) || std::memcmp(header, "FLV", 3) != 0)
        return -1;
    // Bytes 5 to 8 give the header size; adding 4 skips the first previous-tag-size field, so the
    // usual 9 gives 13.
    const std::uint64_t tagOffset = BigEndian(header + 5, 4) + 4;
    unsigned char tag[11];
    // The low five bits of the tag type must say script data (18).
    if (!ReadExactly(read, tagOffset, tag, sizeof tag) || (tag[0] & 0x1F) != 18) return -1;
    const std::size_t dataSize = static_cast<std::size_t>(BigEndian(tag + 1, 3));
    std::vector<unsigned char> data(std::min(dataSize, FlvMetadataLimit));
    // The buffer shrinks to the bytes actually read, so a cut file parses only what is there.
    if (!data.empty()) data.resize(read(tagOffset + sizeof tag, data.data(), data.size()));

    AmfReader amf(data.data(), data.size());
    std::string name;
    unsigned char type = 0;
    const unsigned char* count = nullptr;
    if (!amf.byte(&type) || type != 0x02 || !amf.shortString(&name) || name != "onMetaData" ||
        !amf.byte(&type))
        return -1;
    // The ECMA array's 4-byte count is skipped; properties reads up to the end marker whatever the
    // count says.
    if (type == 0x08 && !amf.take(4, &count)) return -1;
    if (type != 0x08 && type != 0x03) return -1;
    // Stays -1 when no duration property is found, and SecondsToUs then turns that into -1.
    double seconds = -1;
    if (!amf.properties(0, &seconds)) return -1;
    return SecondsToUs(seconds);
}

std::int64_t Mp4DurationUs(const ReadAt& read) {
    Mp4Box movie;
    Mp4Box header;
    if (!FindMp4MovieBox(read, &movie) || !FindMp4Box(read, movie.body, movie.end, "mvhd", &header))
        return -1;
    unsigned char body[32];
    if (!ReadExactly(read, header.body, body, sizeof body)) return -1;
    // A version 1 mvhd has 64-bit times, which put the timescale at byte 20 and an 8-byte length
    // at 24; version 0 uses 12 and 16. For example, scale 1000 and length 90500 give 90500000.
    const bool wide = body[0] == 1;
    const std::uint64_t scale = BigEndian(body + (wide ? 20 : 12), 4);
    const std::uint64_t length = BigEndian(body + (wide ? 24 : 16), wide ? 8 : 4);
    // A length of all ones means the duration is unknown.
    const std::uint64_t unknown = wide ? ~std::uint64_t{0} : 0xFFFFFFFFu;
    if (scale == 0 || length == 0 || length == unknown) return -1;
    return SecondsToUs(static_cast<double>(length) / static_cast<double>(scale));
}

std::int64_t WavDurationUs(const ReadAt& read) {
    unsigned char riff[12];
    if (!ReadExactly(read, 0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return -1;
    std::uint64_t byteRate = 0;
    std::uint64_t offset = sizeof riff;
    for (int chunks = 0; chunks < ChunkLimit; ++chunks) {
        unsigned char header[8];
        if (!ReadExactly(read, offset, header, sizeof header)) return -1;
        const std::uint64_t size = LittleEndian(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char format[12];
            if (size < sizeof format || !ReadExactly(read, offset + 8, format, sizeof format))
                return -1;
            // The byte rate is bytes 8 to 11 of the fmt body.
            byteRate = LittleEndian(format + 8, 4);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // A header written before the length was known says 0 or all ones.
            if (byteRate == 0 || size == 0 || size == 0xFFFFFFFFu) return -1;
            // For example, 1764000 bytes at 176400 bytes per second gives 10 s, which is 10000000
            // microseconds.
            return SecondsToUs(static_cast<double>(size) / static_cast<double>(byteRate));
        }
        // RIFF chunks are padded to an even size, so an odd size skips one more byte.
        offset += 8 + size + (size & 1);
    }
    return -1;
}

std::int64_t ContainerDurationUs(const ReadAt& read) {
    unsigned char start[12] = {};
    // A short file leaves got below 12; each test checks got first, so the zeroed bytes are never
    // matched.
    const std::size_t got = read(0, start, sizeof start);
    if (got >= 3 && std::memcmp(start, "FLV", 3) == 0) return FlvDurationUs(read);
    if (got >= 12 && std::memcmp(start, "RIFF", 4) == 0) return WavDurationUs(read);
    if (got >= 8 && std::memcmp(start + 4, "ftyp", 4) == 0) return Mp4DurationUs(read);
    return -1;
}

bool ReadRegularFile(const char* path, const std::function<void(const ReadAt&)>& use) {
    // Looked at before it is opened: even opening a FIFO releases a writer waiting for the
    // encoder, and its first bytes could meet no reader.
    struct stat status {};
    if (path == nullptr || ::stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    // O_NONBLOCK keeps the open from waiting should the path be a FIFO by now, and the fstat below
    // checks the opened descriptor itself.
    const FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const int fd = file.get();
    // The ReadAt repeats pread until the request is filled or it meets end of file or an error,
    // and returns the bytes done, which may be short.
    use([fd](std::uint64_t offset, void* buffer, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::pread(fd, static_cast<char*>(buffer) + done, size - done,
                                        static_cast<off_t>(offset + done));
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    });
    return true;
}

std::int64_t FileContainerDurationUs(const char* path) {
    // Stays -1 when the path is no readable regular file.
    std::int64_t duration = -1;
    ReadRegularFile(path, [&duration](const ReadAt& read) { duration = ContainerDurationUs(read); });
    return duration;
}
