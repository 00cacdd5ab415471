#include "convert/Mp4Streams.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "convert/ByteOrder.h"
#include "convert/H264PixelShape.h"
#include "convert/Mp4Boxes.h"

namespace {

constexpr int TrackLimit = 64;
constexpr int MovieChildLimit = 4096;
// A decoder configuration record is a few hundred bytes; a larger one is not read.
constexpr std::size_t ConfigurationLimit = 64 * 1024;
constexpr std::size_t TimeToSampleBatch = 4096;
// The fixed part of a picture's sample entry, and of a sound's by its version (0, 1, 2).
constexpr std::uint64_t VisualEntryFields = 78;
constexpr std::uint64_t SoundEntryFields[] = {28, 44, 64};
// Larger picture sizes are not real; the cap keeps the figures in an int, as the probe's reader.
constexpr std::uint64_t MaxPictureSide = 1 << 20;

bool ReadExactly(const ReadAt& read, std::uint64_t offset, unsigned char* buffer,
                 std::size_t size) {
    // An empty read asks nothing of the reader, which may not be given a null buffer.
    return size == 0 || read(offset, buffer, size) == size;
}

bool FindPath(const ReadAt& read, const Mp4Box& from, std::initializer_list<const char*> path,
              Mp4Box* found) {
    Mp4Box box = from;
    for (const char* type : path) {
        if (!FindMp4Box(read, box.body, box.end, type, &box)) return false;
    }
    *found = box;
    return true;
}

struct TrackTimes {
    std::uint64_t scale = 0;
    std::uint64_t samples = 0;
    std::uint64_t ticks = 0;
};

std::uint64_t TimeScale(const ReadAt& read, const Mp4Box& mediaHeader) {
    unsigned char body[24];
    if (!ReadExactly(read, mediaHeader.body, body, sizeof body)) return 0;
    return BigEndian(body + (body[0] == 1 ? 20 : 12), 4);
}

// Sums the time-to-sample table in batches, so a long table costs no more memory than a short.
bool CountSamples(const ReadAt& read, const Mp4Box& table, TrackTimes* times) {
    unsigned char head[8];
    if (!ReadExactly(read, table.body, head, sizeof head)) return false;
    const std::uint64_t entries = BigEndian(head + 4, 4);
    if (entries > (table.end - table.body - 8) / 8) return false;
    std::vector<unsigned char> batch;
    for (std::uint64_t done = 0; done < entries;) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(entries - done, TimeToSampleBatch));
        batch.resize(count * 8);
        if (!ReadExactly(read, table.body + 8 + done * 8, batch.data(), batch.size())) return false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t samples = BigEndian(batch.data() + i * 8, 4);
            times->samples += samples;
            times->ticks += samples * BigEndian(batch.data() + i * 8 + 4, 4);
        }
        done += count;
    }
    return true;
}

// The object type in an elementary stream descriptor box, or 0.
int ObjectType(const ReadAt& read, const Mp4Box& descriptorBox) {
    unsigned char body[64] = {};
    const std::size_t got = read(descriptorBox.body, body, sizeof body);
    std::size_t at = 4; // version and flags
    const auto skipLength = [&]() {
        for (int i = 0; i < 4 && at < got; ++i) {
            if ((body[at++] & 0x80) == 0) return true;
        }
        return false;
    };
    if (at >= got || body[at++] != 0x03 || !skipLength() || at + 3 > got) return 0;
    const unsigned char flags = body[at + 2];
    at += 3;
    if (flags & 0x80) at += 2;
    if ((flags & 0x40) && at < got) at += 1 + body[at];
    if (flags & 0x20) at += 2;
    if (at >= got || body[at++] != 0x04 || !skipLength() || at >= got) return 0;
    return body[at];
}

std::optional<std::string> SoundCodec(const ReadAt& read, const Mp4Box& entry) {
    if (IsMp4Box(entry, "Opus")) return "opus";
    if (IsMp4Box(entry, "fLaC")) return "flac";
    if (IsMp4Box(entry, "ac-3")) return "ac3";
    if (IsMp4Box(entry, "ec-3")) return "eac3";
    if (!IsMp4Box(entry, "mp4a")) return std::nullopt;
    unsigned char version[2];
    if (!ReadExactly(read, entry.body + 8, version, sizeof version)) return std::nullopt;
    const std::uint64_t kind = BigEndian(version, 2);
    if (kind > 2) return std::nullopt;
    const std::uint64_t children = entry.body + SoundEntryFields[kind];
    Mp4Box descriptor;
    Mp4Box wave;
    const bool found =
        FindMp4Box(read, children, entry.end, "esds", &descriptor) ||
        (FindMp4Box(read, children, entry.end, "wave", &wave) &&
         FindMp4Box(read, wave.body, wave.end, "esds", &descriptor));
    if (!found) return std::nullopt;
    switch (ObjectType(read, descriptor)) {
    case 0x40:
    case 0x66:
    case 0x67:
    case 0x68:
        return "aac";
    default:
        // MP3 among them: its rate decides a copy, and only the probe measures it.
        return std::nullopt;
    }
}

std::optional<bool> SquarePixels(const ReadAt& read, const Mp4Box& entry, bool isH264) {
    const std::uint64_t children = entry.body + VisualEntryFields;
    Mp4Box box;
    // The container's pixel shape, where it states one, is the one the probe reports.
    if (FindMp4Box(read, children, entry.end, "pasp", &box)) {
        unsigned char spacing[8];
        if (!ReadExactly(read, box.body, spacing, sizeof spacing)) return std::nullopt;
        const std::uint64_t horizontal = BigEndian(spacing, 4);
        const std::uint64_t vertical = BigEndian(spacing + 4, 4);
        if (horizontal != 0 && vertical != 0) return horizontal == vertical;
    }
    // Of the codecs named here only H.264 states a shape of its own; VP9 has none.
    if (!isH264) return true;
    if (!FindMp4Box(read, children, entry.end, "avcC", &box) ||
        box.end - box.body > ConfigurationLimit)
        return std::nullopt;
    std::vector<unsigned char> record(static_cast<std::size_t>(box.end - box.body));
    if (!ReadExactly(read, box.body, record.data(), record.size())) return std::nullopt;
    return H264SquarePixels(record.data(), record.size());
}

std::optional<std::string> PictureCodec(const Mp4Box& entry) {
    if (IsMp4Box(entry, "avc1") || IsMp4Box(entry, "avc3")) return "h264";
    if (IsMp4Box(entry, "vp09")) return "vp9";
    if (IsMp4Box(entry, "hvc1") || IsMp4Box(entry, "hev1")) return "hevc";
    if (IsMp4Box(entry, "av01")) return "av1";
    return std::nullopt;
}

bool DescribePicture(const ReadAt& read, const Mp4Box& entry, const TrackTimes& times,
                     InputStream* stream) {
    const std::optional<std::string> codec = PictureCodec(entry);
    // Without samples in the header (a fragmented file) the average rate is unknown here.
    if (!codec || times.scale == 0 || times.samples == 0 || times.ticks == 0) return false;
    unsigned char size[4];
    if (!ReadExactly(read, entry.body + 24, size, sizeof size)) return false;
    const std::optional<bool> square = SquarePixels(read, entry, *codec == "h264");
    if (!square) return false;
    stream->codec = *codec;
    stream->width = static_cast<int>(std::min(BigEndian(size, 2), MaxPictureSide));
    stream->height = static_cast<int>(std::min(BigEndian(size + 2, 2), MaxPictureSide));
    stream->squarePixels = *square;
    stream->frameRate = static_cast<double>(times.samples) * static_cast<double>(times.scale) /
                        static_cast<double>(times.ticks);
    return true;
}

// One track; false when it is a picture or sound the probe must describe.
bool DescribeTrack(const ReadAt& read, const Mp4Box& track, InputStream* stream) {
    Mp4Box media;
    Mp4Box box;
    if (!FindMp4Box(read, track.body, track.end, "mdia", &media)) return false;
    unsigned char handler[12];
    if (!FindMp4Box(read, media.body, media.end, "hdlr", &box) ||
        !ReadExactly(read, box.body, handler, sizeof handler))
        return false;
    const std::string kind(reinterpret_cast<const char*>(handler + 8), 4);
    if (kind != "vide" && kind != "soun") {
        stream->type = kind == "sbtl" || kind == "subt" || kind == "text" ? "subtitle" : "data";
        return true;
    }
    stream->type = kind == "vide" ? "video" : "audio";
    TrackTimes times;
    Mp4Box table;
    Mp4Box descriptions;
    if (!FindMp4Box(read, media.body, media.end, "mdhd", &box) ||
        !FindPath(read, media, {"minf", "stbl"}, &table) ||
        !FindMp4Box(read, table.body, table.end, "stsd", &descriptions))
        return false;
    times.scale = TimeScale(read, box);
    if (FindMp4Box(read, table.body, table.end, "stts", &box) && !CountSamples(read, box, &times))
        return false;
    Mp4Box entry;
    std::uint64_t offset = descriptions.body + 8;
    if (!NextMp4Box(read, &offset, descriptions.end, &entry)) return false;
    if (kind == "vide") return DescribePicture(read, entry, times, stream);
    const std::optional<std::string> codec = SoundCodec(read, entry);
    if (!codec) return false;
    stream->codec = *codec;
    return true;
}

} // namespace

InputStreams Mp4InputStreams(const ReadAt& read) {
    InputStreams result;
    Mp4Box movie;
    unsigned char last = 0;
    // A movie box the file does not hold whole would lose tracks without a sign.
    if (!FindMp4MovieBox(read, &movie) || read(movie.end - 1, &last, 1) != 1) return result;
    std::uint64_t offset = movie.body;
    Mp4Box box;
    int tracks = 0;
    for (int children = 0; NextMp4Box(read, &offset, movie.end, &box); ++children) {
        if (children == MovieChildLimit) return {};
        if (!IsMp4Box(box, "trak")) continue;
        InputStream stream;
        if (++tracks > TrackLimit || !DescribeTrack(read, box, &stream)) return {};
        result.streams.push_back(std::move(stream));
    }
    result.known = true;
    return result;
}
