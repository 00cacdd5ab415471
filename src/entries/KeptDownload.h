// What a download run keeps in the temporary folder between runs: the stream received so far
// (or all of it), under a name of the entry's own, with what tells whether the server still
// serves the same file. A later run continues it, or converts it again without fetching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct EntryList;
struct VideoEntry;

// One file of a download: the one stream, or one half of a picture and sound pair.
struct KeptFile {
    // A bare name in the temporary folder (see IsKeptDownloadName); empty: nothing kept.
    std::string name;
    // The whole file's length as the server declared it; -1 while unknown.
    std::int64_t length = -1;
    // The server's validators of the file, empty when it gave none.
    std::string etag;
    std::string lastModified;

    bool operator==(const KeptFile&) const = default;
};

inline constexpr int KeptPicture = 0;
inline constexpr int KeptSound = 1;

struct KeptDownload {
    // The one stream (or the picture), and the sound of a pair (no name otherwise).
    KeptFile files[2];
    // Every file named arrived whole: a new run only converts.
    bool complete = false;

    bool empty() const { return files[0].name.empty() && files[1].name.empty(); }
    bool operator==(const KeptDownload&) const = default;
};

// The name a kept file of an entry gets: "vidferry-<16 hex digits>-picture.part" (or "-sound").
// The digits come from the entry's source and list item, so a run after a restart finds it.
std::string KeptDownloadName(std::string_view source, std::string_view listItemId, int half,
                             std::uint32_t variant = 0);
// The name of the other half beside a kept picture's name ("-picture" becomes "-sound").
std::string KeptHalfName(const std::string& pictureName, int half);
// True only for names of that shape: nothing else (no folder, no other file) may be kept, read
// from the companion file, or deleted as a kept download.
bool IsKeptDownloadName(std::string_view name);

// UI thread, before a download run starts: gives the entry its kept names when it has none,
// different from every other entry's in the list (two entries of one address keep apart).
void NameKeptDownload(const EntryList* list, VideoEntry* entry);

// Under the entry's textLock: a copy of what it keeps, and its replacement.
KeptDownload CopyKeptDownload(const VideoEntry* entry);
void SetKeptDownload(VideoEntry* entry, const KeptDownload& kept);

// "<folder>/<name>" into buffer (of size bytes); false when name is not a kept name or the
// path does not fit.
bool KeptDownloadPath(const char* folder, const std::string& name, char* buffer, int size);

// Deletes the files the entry keeps in folder; the entry then keeps nothing.
void DiscardKeptDownload(VideoEntry* entry, const char* folder);
