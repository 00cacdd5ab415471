/*
 * Classifies addresses by the extension of their path's last segment, recognises media
 * Content-Types, and derives a title from a link's file name. LastSegment strips the scheme, query
 * and fragment and returns what follows the final slash of the path. HasExtensionOf lower-cases
 * the text after that segment's last dot and compares it with a fixed table. MediaLinkTitle
 * percent-decodes the same segment and drops its extension.
 */
#include "site/MediaLink.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr const char* MediaExtensions[] = {
    "3gp", "aac", "avi", "f4v",  "flac", "flv", "m4a", "m4v", "mkv", "mov", "mp3",
    "mp4", "mpeg", "mpg", "oga", "ogg", "ogv", "opus", "ts",  "wav", "webm", "wma", "wmv"};
constexpr const char* ManifestExtensions[] = {"m3u8", "m3u", "mpd"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The path's last segment: after the host, before query and fragment.
std::string_view LastSegment(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    address = address.substr(0, address.find_first_of("?#"));
    const std::size_t slash = address.find('/');
    if (slash == std::string_view::npos) return {};
    address.remove_prefix(slash);
    return address.substr(address.rfind('/') + 1);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it; otherwise it is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

template <std::size_t N>
bool HasExtensionOf(const char* address, const char* const (&extensions)[N]) {
    const std::string_view segment = LastSegment(address != nullptr ? address : "");
    const std::size_t dot = segment.rfind('.');
    // A dot at position 0 rejects a name that is only an extension, such as ".mp4".
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string extension = Lower(segment.substr(dot + 1));
    return std::any_of(std::begin(extensions), std::end(extensions),
                       [&](const char* known) { return extension == known; });
}

} // namespace

bool HasMediaExtension(const char* address) {
    return HasExtensionOf(address, MediaExtensions);
}

bool HasManifestExtension(const char* address) {
    return HasExtensionOf(address, ManifestExtensions);
}

bool IsMediaContentType(const char* contentType) {
    const std::string type = Lower(contentType != nullptr ? contentType : "");
    // Leading blanks are skipped, so " Video/MP4; codecs=x" matches after lowering.
    const std::size_t start = type.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    return type.compare(start, 6, "video/") == 0 || type.compare(start, 6, "audio/") == 0;
}

std::string MediaLinkTitle(const char* address) {
    std::string name = PercentDecoded(LastSegment(address != nullptr ? address : ""));
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "clip.tar.mp4" gives "clip.tar", while ".mp4" is kept whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}
