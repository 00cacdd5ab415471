/*
 * Fingerprints a segment list and resolves relative addresses against a base. The hash starts from
 * StableHashStart and feeds each field through StableHash, with a separator byte after every
 * chunk; numbers are mixed as their decimal text. Resolution splits the base into origin, path and
 * query, then either keeps the reference's own path or merges it with the base path, and finally
 * removes dot segments.
 */
#include "site/SegmentList.h"

#include <string_view>

#include "support/StableHash.h"

namespace {

void Mix(std::uint64_t* hash, std::string_view bytes) {
    // A separator byte after each, so that "ab"+"c" and "a"+"bc" differ.
    *hash = StableHash("\xff", StableHash(bytes, *hash));
}

// Decimal text, so -1 and 12 are mixed as the strings "-1" and "12".
void MixNumber(std::uint64_t* hash, std::int64_t number) {
    Mix(hash, std::to_string(number));
}

// The scheme, "//" and host of an address ("http://host:80"); empty when it has none.
std::string_view Origin(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    const std::size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end == std::string_view::npos ? url.size() : end);
}

bool HasScheme(std::string_view reference) {
    const std::size_t colon = reference.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = reference[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // A scheme is one letter followed by letters, digits, '+', '-' or '.', all before the
        // first colon: "C:x" counts, while "./a:b" does not, because '.' is not a letter.
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

// Removes "." and ".." segments of a path that begins with "/".
std::string WithoutDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    std::size_t start = 1;
    bool endsInFolder = false;
    // start sits one past each '/'. A trailing '/' yields a final empty segment that is kept, so
    // "/a/" stays "/a/". Likewise "/a/b/../c" keeps a and c and gives "/a/c".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        endsInFolder = segment == "." || segment == "..";
        if (segment == "..") {
            // A ".." at the root has nothing to remove and is dropped.
            if (!kept.empty()) kept.pop_back();
        } else if (segment != ".") {
            kept.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string_view segment : kept) {
        out += '/';
        out += segment;
    }
    // A path ending in "." or ".." names a folder, so "/a/b/.." gives "/a/"; an empty result
    // becomes "/".
    if (endsInFolder || out.empty()) out += '/';
    return out;
}

} // namespace

std::uint64_t SegmentListHash(const SegmentList& list) {
    std::uint64_t hash = StableHashStart;
    // The count goes first, so a list and a longer list that begins with it hash differently.
    MixNumber(&hash, static_cast<std::int64_t>(list.pieces.size()));
    for (const SegmentPiece& piece : list.pieces) {
        Mix(&hash, piece.url);
        MixNumber(&hash, piece.rangeFirst);
        MixNumber(&hash, piece.rangeLast);
        // A key is mixed by its address, not by its index, and only when the index lies within
        // keyUrls. The IV counts only for an encrypted piece; a clear piece adds an empty chunk in
        // its place.
        if (piece.key >= 0 && static_cast<std::size_t>(piece.key) < list.keyUrls.size())
            Mix(&hash, list.keyUrls[static_cast<std::size_t>(piece.key)]);
        Mix(&hash, std::string_view(reinterpret_cast<const char*>(piece.iv.data()),
                                    piece.key >= 0 ? piece.iv.size() : 0));
    }
    return hash;
}

std::string ResolveAddress(const std::string& base, const std::string& reference) {
    if (HasScheme(reference)) return reference;
    const std::string_view origin = Origin(base);
    // A base without "://" gives nothing to resolve against, so the reference comes back as it is.
    if (origin.empty()) return reference;
    if (reference.rfind("//", 0) == 0) return base.substr(0, base.find("://") + 1) + reference;
    const std::string_view whole(base);
    const std::size_t pathStart = origin.size();
    const std::size_t queryStart = std::min(whole.find_first_of("?#", pathStart), whole.size());
    const std::string_view basePath = whole.substr(pathStart, queryStart - pathStart);
    // An empty reference gives the base without its fragment.
    if (reference.empty()) return std::string(whole.substr(0, std::min(whole.find('#'), whole.size())));
    if (reference.front() == '#')
        return std::string(whole.substr(0, std::min(whole.find('#'), whole.size()))) + reference;
    // A query-only reference keeps the base path and replaces the base's query and fragment.
    if (reference.front() == '?') return std::string(origin) + std::string(basePath) + reference;
    const std::size_t referenceQuery = std::min(reference.find_first_of("?#"), reference.size());
    const std::string_view referencePath = std::string_view(reference).substr(0, referenceQuery);
    std::string merged;
    // referencePath is not empty here, because the reference is not empty and does not start with
    // '?' or '#'.
    if (referencePath.front() == '/') {
        merged = referencePath;
    } else {
        const std::size_t lastSlash = basePath.rfind('/');
        // A relative path replaces the base path's last segment: base path "/v/list.m3u8" with
        // "seg1.ts" gives "/v/seg1.ts", and an empty base path gives "/seg1.ts".
        merged = lastSlash == std::string_view::npos ? "/" : std::string(basePath.substr(0, lastSlash + 1));
        merged += referencePath;
    }
    // The reference's own query and fragment follow unchanged.
    return std::string(origin) + WithoutDotSegments(merged) + reference.substr(referenceQuery);
}
