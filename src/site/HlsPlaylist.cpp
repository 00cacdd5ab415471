/*
 * Turns the text of an HLS media playlist into a SegmentList of pieces to fetch one after another
 * into one file. ParseHlsPlaylist walks the text line by line and hands each tag line to ReadTag,
 * which updates a shared PlaylistState (sequence number, key, IV, init section, pending byte range
 * and duration). Each address line then becomes a SegmentPiece built from that state. Key
 * addresses are collected once in the list's keyUrls, and pieces refer to them by index. Every
 * problem returns through Refused: an empty list that carries only its reason.
 */
#include "site/HlsPlaylist.h"

#include <cstdint>
#include <optional>

namespace {

struct ByteRange {
    std::int64_t length = -1;
    std::int64_t offset = -1; // -1: right after the previous range of the same address
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A decimal count of at most 15 digits; nullopt otherwise.
std::optional<std::int64_t> Count(std::string_view text) {
    text = Trimmed(text);
    // Fifteen digits keep the value below 10^15, so value * 10 + digit cannot overflow int64.
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// EXTINF's "<seconds>[.<fraction>][,<title>]" in microseconds; nullopt when damaged. At most
// seven digits of seconds (115 days): the list's sum cannot overflow.
std::optional<std::int64_t> SegmentDurationUs(std::string_view text) {
    // The title after the first comma is dropped: "9.5,Intro" leaves "9.5", which gives 9 seconds
    // and a fraction of 500000, so 9500000 µs.
    text = Trimmed(text.substr(0, text.find(',')));
    const std::size_t dot = text.find('.');
    const auto seconds = Count(text.substr(0, dot));
    if (!seconds || text.substr(0, dot).size() > 7) return std::nullopt;
    std::int64_t fraction = 0;
    std::int64_t scale = 1000000;
    if (dot != std::string_view::npos) {
        for (const char c : text.substr(dot + 1)) {
            if (c < '0' || c > '9') return std::nullopt;
            // Only six fractional digits count, and later ones are checked but cut off rather than
            // rounded: "1.2345678" gives 1234567 µs.
            if (scale > 1) {
                scale /= 10;
                fraction += (c - '0') * scale;
            }
        }
    }
    return *seconds * 1000000 + fraction;
}

// "<length>[@<offset>]"
std::optional<ByteRange> ParseByteRange(std::string_view text) {
    ByteRange range;
    const std::size_t at = text.find('@');
    const auto length = Count(text.substr(0, at));
    // A zero length is refused because PlaceRange's last byte, first + length - 1, would fall
    // before the first.
    if (!length || *length == 0) return std::nullopt;
    range.length = *length;
    if (at != std::string_view::npos) {
        const auto offset = Count(text.substr(at + 1));
        if (!offset) return std::nullopt;
        range.offset = *offset;
    }
    return range;
}

// The value of name in an attribute list (NAME=value,NAME="quoted value",...); nullopt when
// the list lacks it.
std::optional<std::string> Attribute(std::string_view list, std::string_view name) {
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t equals = list.find('=', at);
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = Trimmed(list.substr(at, equals - at));
        std::size_t end;
        std::string_view value;
        // A quoted value may hold commas, so the next pair is searched only after the comma that
        // follows the closing quote.
        if (equals + 1 < list.size() && list[equals + 1] == '"') {
            const std::size_t close = list.find('"', equals + 2);
            if (close == std::string_view::npos) return std::nullopt;
            value = list.substr(equals + 2, close - equals - 2);
            end = list.find(',', close);
        } else {
            end = list.find(',', equals);
            value = Trimmed(list.substr(equals + 1, end == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : end - equals - 1));
        }
        // Names are compared exactly, with case, and the first pair with that name wins.
        if (key == name) return std::string(value);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return std::nullopt;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "0x" and up to 32 hex digits, right-aligned in 16 bytes.
std::optional<std::array<std::uint8_t, 16>> ParseIv(std::string_view text) {
    if (!(StartsWith(text, "0x") || StartsWith(text, "0X"))) return std::nullopt;
    text.remove_prefix(2);
    if (text.empty() || text.size() > 32) return std::nullopt;
    std::array<std::uint8_t, 16> iv{};
    int nibble = 0;
    // Digits are read from the last one, filling byte 15's low nibble first: "0x1A2" sets iv[15]
    // to 0xA2 and iv[14] to 0x01, leaving the rest zero.
    for (std::size_t i = text.size(); i-- > 0; ++nibble) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        iv[15 - static_cast<std::size_t>(nibble / 2)] |=
            static_cast<std::uint8_t>(nibble % 2 == 0 ? digit : digit << 4);
    }
    return iv;
}

std::array<std::uint8_t, 16> SequenceIv(std::int64_t sequence) {
    std::array<std::uint8_t, 16> iv{};
    auto value = static_cast<std::uint64_t>(sequence);
    // The sequence number goes big-endian into the last eight bytes, and the first eight stay
    // zero: sequence 258 gives iv[14] = 1 and iv[15] = 2.
    for (std::size_t i = 16; i-- > 8; value >>= 8) iv[i] = static_cast<std::uint8_t>(value & 0xff);
    return iv;
}

SegmentList Refused(std::string problem) {
    SegmentList list;
    list.problem = std::move(problem);
    return list;
}

// What the tags before a segment's address say about it.
struct PlaylistState {
    // The media sequence number of the next segment; it rises by one after each segment.
    std::int64_t sequence = 0;
    bool ended = false;
    // The key in force: -1 none; its IV when the tag names one.
    int key = -1;
    std::optional<std::array<std::uint8_t, 16>> keyIv;
    // The init section in force, and the one last written into the file.
    std::optional<SegmentPiece> map;
    std::optional<SegmentPiece> mapWritten;
    // Set by a BYTERANGE tag and used only by the next segment's address.
    std::optional<ByteRange> nextRange;
    // The next segment's duration (EXTINF); a segment without one leaves the sum unknown.
    std::optional<std::int64_t> nextDurationUs;
    bool durationsKnown = true;
    // Where the previous range of an address ended, for a range without an offset.
    std::string lastRangeUrl;
    std::int64_t lastRangeEnd = 0;
};

bool SamePiece(const SegmentPiece& a, const SegmentPiece& b) {
    return a.url == b.url && a.rangeFirst == b.rangeFirst && a.rangeLast == b.rangeLast &&
           a.key == b.key && a.iv == b.iv;
}

// Applies a byte range to piece; one without an offset follows the previous range of the same
// address (or starts at 0).
void PlaceRange(const ByteRange& range, PlaylistState* state, SegmentPiece* piece) {
    // With "500@1000" the piece covers bytes 1000 to 1499 and the next range starts at 1500; a
    // following "300" on the same address then covers 1500 to 1799.
    std::int64_t first = range.offset;
    if (first < 0) {
        if (state->lastRangeUrl != piece->url) first = 0;
        else first = state->lastRangeEnd;
    }
    piece->rangeFirst = first;
    piece->rangeLast = first + range.length - 1;
    state->lastRangeUrl = piece->url;
    state->lastRangeEnd = piece->rangeLast + 1;
}

// One tag line; a problem ends the reading.
std::string ReadTag(std::string_view line, const std::string& playlistUrl, PlaylistState* state,
                    SegmentList* list) {
    // Tags are recognised by prefix, so the checks run in order and the first match wins.
    if (StartsWith(line, "#EXT-X-STREAM-INF") || StartsWith(line, "#EXT-X-I-FRAME-STREAM-INF"))
        return "the playlist lists other playlists instead of segments";
    if (StartsWith(line, "#EXT-X-MEDIA-SEQUENCE:")) {
        const auto sequence = Count(line.substr(22));
        if (!sequence) return "the playlist's media sequence number is damaged";
        state->sequence = *sequence;
    } else if (StartsWith(line, "#EXT-X-ENDLIST")) {
        state->ended = true;
    } else if (StartsWith(line, "#EXTINF:")) {
        // A damaged EXTINF refuses nothing: it only leaves the duration empty, which makes the
        // list's total unknown.
        state->nextDurationUs = SegmentDurationUs(line.substr(8));
    } else if (StartsWith(line, "#EXT-X-BYTERANGE:")) {
        state->nextRange = ParseByteRange(Trimmed(line.substr(17)));
        if (!state->nextRange) return "a segment's byte range is damaged";
    } else if (StartsWith(line, "#EXT-X-KEY:")) {
        const std::string_view attributes = line.substr(11);
        const std::string method = Attribute(attributes, "METHOD").value_or("");
        if (method == "NONE") {
            state->key = -1;
            state->keyIv.reset();
            return {};
        }
        if (method != "AES-128")
            return "the stream is encrypted in a way that cannot be read (" +
                   method.substr(0, 40) + ")";
        const std::string uri = Attribute(attributes, "URI").value_or("");
        if (uri.empty()) return "the stream's key has no address";
        const std::string keyUrl = ResolveAddress(playlistUrl, uri);
        // Only an address that differs from the last one gets a new entry, so a key named again
        // after another key is stored twice.
        if (list->keyUrls.empty() || list->keyUrls.back() != keyUrl) {
            if (list->keyUrls.size() >= SegmentListLimit) return "the playlist names too many keys";
            list->keyUrls.push_back(keyUrl);
        }
        state->key = static_cast<int>(list->keyUrls.size()) - 1;
        state->keyIv.reset();
        // Without an IV attribute the IV is worked out later, at each segment, from that segment's
        // own sequence number.
        if (const auto iv = Attribute(attributes, "IV")) {
            state->keyIv = ParseIv(*iv);
            if (!state->keyIv) return "the stream's key has a damaged IV";
        }
    } else if (StartsWith(line, "#EXT-X-MAP:")) {
        const std::string_view attributes = line.substr(11);
        const std::string uri = Attribute(attributes, "URI").value_or("");
        if (uri.empty()) return "the stream's init section has no address";
        SegmentPiece map;
        map.url = ResolveAddress(playlistUrl, uri);
        if (const auto range = Attribute(attributes, "BYTERANGE")) {
            const auto parsed = ParseByteRange(*range);
            if (!parsed) return "the init section's byte range is damaged";
            ByteRange placed = *parsed;
            // An init section's range without an offset starts at 0 instead of following on.
            // PlaceRange still records where it ended, so a segment range on the same address
            // without an offset continues after it.
            if (placed.offset < 0) placed.offset = 0;
            PlaceRange(placed, state, &map);
        }
        map.key = state->key;
        // An encrypted init section takes the tag's IV, or else one built from the sequence number
        // in force when the MAP tag is read.
        if (state->key >= 0) map.iv = state->keyIv.value_or(SequenceIv(state->sequence));
        state->map = map;
    }
    // Every other tag (DISCONTINUITY, TARGETDURATION, ...) changes nothing we fetch:
    // the pieces follow each other in one file.
    return {};
}

} // namespace

SegmentList ParseHlsPlaylist(std::string_view text, const std::string& playlistUrl) {
    // The size is checked before any scanning, so an oversized text is refused at once.
    if (text.size() > HlsPlaylistLimitBytes) return Refused("the playlist is too long");
    // A byte-order mark may come first.
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    // Blank characters may come before the #EXTM3U header line.
    if (!StartsWith(Trimmed(text), "#EXTM3U")) return Refused("the playlist is no HLS playlist");
    SegmentList list;
    PlaylistState state;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        // Lines are split on '\n' only; Trimmed strips a '\r', so CRLF text reads the same.
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        if (line.empty()) continue;
        if (line.front() == '#') {
            const std::string problem = ReadTag(line, playlistUrl, &state, &list);
            if (!problem.empty()) return Refused(problem);
            continue;
        }
        // This is checked before the piece is built, so at most SegmentListLimit segments are ever
        // stored.
        if (static_cast<std::size_t>(list.segmentCount) >= SegmentListLimit)
            return Refused("the stream has more than " + std::to_string(SegmentListLimit) +
                           " segments");
        SegmentPiece piece;
        piece.url = ResolveAddress(playlistUrl, std::string(line));
        // Without a pending range the piece keeps its range fields as they were set up, and the
        // reset keeps the range from reaching later segments.
        if (state.nextRange) PlaceRange(*state.nextRange, &state, &piece);
        state.nextRange.reset();
        piece.key = state.key;
        if (state.key >= 0) piece.iv = state.keyIv.value_or(SequenceIv(state.sequence));
        // The init section goes in before the first segment it governs and again only when it
        // changes (address, range, key or IV), because the pieces are joined into one file.
        if (state.map && !(state.mapWritten && SamePiece(*state.map, *state.mapWritten))) {
            list.pieces.push_back(*state.map);
            state.mapWritten = state.map;
        }
        // Segment numbers start at 1 and count segments only, not init sections.
        piece.number = ++list.segmentCount;
        list.pieces.push_back(std::move(piece));
        ++state.sequence;
        state.durationsKnown = state.durationsKnown && state.nextDurationUs.has_value();
        if (state.durationsKnown) list.durationUs += *state.nextDurationUs;
        state.nextDurationUs.reset();
    }
    // The end tag is looked for only after the whole text has been read, so it may appear on any
    // line.
    if (!state.ended)
        return Refused(LiveStreamReason);
    if (list.segmentCount == 0) return Refused("the playlist holds no segments");
    if (!state.durationsKnown) list.durationUs = 0;
    return list;
}
