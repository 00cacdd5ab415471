#include "convert/H264PixelShape.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int ExtendedSar = 255;
constexpr int SquareSar = 1;

// Reads the bits of a parameter set once its emulation-prevention bytes are taken out. Reading
// past the end sets failed() and gives zeros, so a damaged set cannot read outside the buffer.
class BitReader {
public:
    explicit BitReader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    bool failed() const { return failed_; }

    std::uint32_t bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 1) | bit();
        return value;
    }
    std::uint32_t bit() {
        if (position_ >= bytes_.size() * 8) {
            failed_ = true;
            return 0;
        }
        const std::uint32_t value = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u;
        ++position_;
        return value;
    }
    // Exp-Golomb codes.
    std::uint32_t unsignedCode() {
        int zeros = 0;
        while (bit() == 0) {
            if (failed_ || ++zeros > 31) {
                failed_ = true;
                return 0;
            }
        }
        return ((1u << zeros) - 1) + bits(zeros);
    }
    std::int32_t signedCode() {
        const std::uint32_t code = unsignedCode();
        const auto half = static_cast<std::int32_t>((code + 1) / 2);
        return code % 2 == 1 ? half : -half;
    }

private:
    std::vector<unsigned char> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

// 00 00 03 in a NAL unit stands for 00 00.
std::vector<unsigned char> WithoutEmulationPrevention(const unsigned char* data, std::size_t size) {
    std::vector<unsigned char> bytes;
    bytes.reserve(size);
    int zeros = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (zeros >= 2 && data[i] == 3) {
            zeros = 0;
            continue;
        }
        zeros = data[i] == 0 ? zeros + 1 : 0;
        bytes.push_back(data[i]);
    }
    return bytes;
}

bool HasChromaFormat(std::uint32_t profile) {
    switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83:
    case 86: case 118: case 128: case 138: case 139: case 134: case 135:
        return true;
    default:
        return false;
    }
}

// False when a step lies outside the range a scaling list can take, as in a damaged set.
bool SkipScalingList(BitReader* reader, int size) {
    std::int32_t last = 8;
    std::int32_t next = 8;
    for (int j = 0; j < size && !reader->failed(); ++j) {
        if (next != 0) {
            const std::int32_t delta = reader->signedCode();
            if (delta < -128 || delta > 127) return false;
            next = (last + delta + 256) % 256;
        }
        last = next == 0 ? last : next;
    }
    return true;
}

// Walks the set up to its video usability information; false when it cannot.
bool SkipToUsability(BitReader* reader) {
    const std::uint32_t profile = reader->bits(8);
    reader->bits(16); // constraint flags and level
    reader->unsignedCode(); // set id
    if (HasChromaFormat(profile)) {
        const std::uint32_t chromaFormat = reader->unsignedCode();
        if (chromaFormat == 3) reader->bit();
        reader->unsignedCode(); // luma bit depth
        reader->unsignedCode(); // chroma bit depth
        reader->bit();
        if (reader->bit() == 1) {
            const int lists = chromaFormat == 3 ? 12 : 8;
            for (int i = 0; i < lists && !reader->failed(); ++i) {
                if (reader->bit() == 1 && !SkipScalingList(reader, i < 6 ? 16 : 64)) return false;
            }
        }
    }
    reader->unsignedCode(); // frame number size
    const std::uint32_t orderType = reader->unsignedCode();
    if (orderType == 0) {
        reader->unsignedCode();
    } else if (orderType == 1) {
        reader->bit();
        reader->signedCode();
        reader->signedCode();
        const std::uint32_t cycle = reader->unsignedCode();
        if (cycle > 255) return false;
        for (std::uint32_t i = 0; i < cycle && !reader->failed(); ++i) reader->signedCode();
    } else if (orderType != 2) {
        return false;
    }
    reader->unsignedCode(); // reference frames
    reader->bit();
    reader->unsignedCode(); // width in macroblocks
    reader->unsignedCode(); // height in map units
    if (reader->bit() == 0) reader->bit(); // frames only, else adaptive field/frame
    reader->bit();
    if (reader->bit() == 1) {
        for (int i = 0; i < 4; ++i) reader->unsignedCode(); // cropping
    }
    return !reader->failed();
}

} // namespace

std::optional<bool> H264SquarePixels(const unsigned char* record, std::size_t size) {
    // Version, profile, compatibility, level, length size, then the count of parameter sets
    // and the first one's length.
    if (size < 8 || record[0] != 1 || (record[5] & 0x1F) == 0) return std::nullopt;
    const std::size_t length = (std::size_t{record[6]} << 8) | record[7];
    // A set holds at least its NAL header and profile.
    if (length < 2 || length > size - 8 || (record[8] & 0x1F) != 7) return std::nullopt;
    BitReader reader(WithoutEmulationPrevention(record + 9, length - 1));
    if (!SkipToUsability(&reader)) return std::nullopt;
    const bool usability = reader.bit() == 1;
    if (!usability || reader.bit() == 0) return reader.failed() ? std::nullopt : std::optional(true);
    const std::uint32_t shape = reader.bits(8);
    std::optional<bool> square = shape == 0 || shape == SquareSar;
    if (shape == ExtendedSar) {
        const std::uint32_t width = reader.bits(16);
        const std::uint32_t height = reader.bits(16);
        square = width == 0 || height == 0 || width == height;
    }
    return reader.failed() ? std::nullopt : square;
}
