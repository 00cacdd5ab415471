/*
 * Names, locates and deletes the files a download keeps in the temporary folder. A name is the
 * prefix, 16 lowercase hex digits hashed from source and list item id, and a half suffix; the
 * prefix and digits form a stem that both halves share. NameKeptDownload takes the first variant
 * whose stem no other entry in the list uses. Every read and write of an entry's kept data goes
 * under its textLock. Paths are built only for names that pass IsKeptDownloadName, so deletion
 * touches nothing else.
 */
#include "entries/KeptDownload.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "entries/EntryList.h"
#include "entries/VideoEntry.h"
#include "support/StableHash.h"

namespace {

constexpr std::string_view NamePrefix = "vidferry-";
constexpr std::string_view HalfSuffixes[2] = {"-picture.part", "-sound.part"};
constexpr std::size_t HashDigits = 16;

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The part both halves' names share.
std::string_view NameStem(std::string_view name) {
    // A name shorter than the stem comes back whole; otherwise the first 9 + 16 = 25 characters.
    return name.substr(0, std::min(name.size(), NamePrefix.size() + HashDigits));
}

// Compares with every other entry's picture name under that entry's textLock. An entry with no
// picture name gives an empty stem, which never equals a 25-character one.
bool StemTaken(const EntryList* list, const VideoEntry* entry, std::string_view stem) {
    const int count = EntryCount(list);
    for (int i = 0; i < count; ++i) {
        const VideoEntry* other = EntryAt(list, i);
        if (other == entry) continue;
        std::lock_guard guard(other->textLock);
        if (NameStem(other->kept.files[KeptPicture].name) == stem) return true;
    }
    return false;
}

} // namespace

std::string KeptDownloadName(std::string_view source, std::string_view listItemId, int half,
                             std::uint32_t variant) {
    std::uint64_t hash = StableHash(source);
    // The separator keeps source and list item apart, so moving characters from one to the other
    // changes the hashed input.
    hash = StableHash("\n", hash);
    hash = StableHash(listItemId, hash);
    // Variant 0 hashes exactly like no variant, so the first choice matches the plain name, as
    // found after a restart.
    if (variant != 0) hash = StableHash(std::to_string(variant), hash);
    char digits[HashDigits + 1];
    // %016llx pads to exactly 16 lowercase digits, the shape that IsKeptDownloadName checks.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(NamePrefix) + digits + std::string(HalfSuffixes[half == KeptSound ? 1 : 0]);
}

std::string KeptHalfName(const std::string& pictureName, int half) {
    // A name not of the kept shape gives "", which KeptDownloadPath then refuses.
    if (!IsKeptDownloadName(pictureName)) return {};
    return std::string(NameStem(pictureName)) + std::string(HalfSuffixes[half == KeptSound ? 1 : 0]);
}

bool IsKeptDownloadName(std::string_view name) {
    if (name.substr(0, NamePrefix.size()) != NamePrefix) return false;
    const std::string_view rest = name.substr(NamePrefix.size());
    // Needs 16 digits after the prefix, then exactly one of the two suffixes with nothing after
    // it.
    if (rest.size() < HashDigits) return false;
    for (std::size_t i = 0; i < HashDigits; ++i)
        if (!IsLowerHex(rest[i])) return false;
    const std::string_view suffix = rest.substr(HashDigits);
    return suffix == HalfSuffixes[0] || suffix == HalfSuffixes[1];
}

void NameKeptDownload(const EntryList* list, VideoEntry* entry) {
    {
        std::lock_guard guard(entry->textLock);
        // An entry that already has a picture name keeps it, so a later run finds its earlier
        // file.
        if (!entry->kept.files[KeptPicture].name.empty()) return;
    }
    std::string picture;
    // Tries variants 0, 1, 2 and so on until a stem no other entry holds.
    for (std::uint32_t variant = 0;; ++variant) {
        picture = KeptDownloadName(entry->source, entry->listItemId, KeptPicture, variant);
        if (!StemTaken(list, entry, NameStem(picture))) break;
    }
    // The fresh KeptDownload holds only the picture name: length -1, no validators, not complete.
    // It replaces whatever the entry kept before.
    KeptDownload kept;
    kept.files[KeptPicture].name = picture;
    SetKeptDownload(entry, kept);
}

KeptDownload CopyKeptDownload(const VideoEntry* entry) {
    std::lock_guard guard(entry->textLock);
    return entry->kept;
}

void SetKeptDownload(VideoEntry* entry, const KeptDownload& kept) {
    std::lock_guard guard(entry->textLock);
    entry->kept = kept;
}

bool KeptDownloadPath(const char* folder, const std::string& name, char* buffer, int size) {
    if (folder == nullptr || folder[0] == '\0' || !IsKeptDownloadName(name)) return false;
    const std::string_view base(folder);
    // Example: folder "/tmp" gets a "/" added; "/tmp/" is used as it is.
    const char* separator = base.back() == '/' ? "" : "/";
    const int written = std::snprintf(buffer, static_cast<std::size_t>(size), "%s%s%s", folder,
                                      separator, name.c_str());
    // snprintf returns the length it wanted, so a value of size or more means the path was cut.
    return written > 0 && written < size;
}

void DiscardKeptDownload(VideoEntry* entry, const char* folder) {
    const KeptDownload kept = CopyKeptDownload(entry);
    for (const KeptFile& file : kept.files) {
        char path[4096];
        // An empty or non-kept name fails KeptDownloadPath and is skipped. The unlink result is
        // not checked, and the record is cleared either way.
        if (KeptDownloadPath(folder, file.name, path, sizeof path)) ::unlink(path);
    }
    SetKeptDownload(entry, KeptDownload{});
}
