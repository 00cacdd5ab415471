// The companion file of the entry list: what an entry keeps beyond the list file's record (its
// list item, the reason of a failure, its kept download, its part range). Written right after
// the list and matched to it by position, each record checked against the entry's source;
// losing the file or part of it loses only these extras, never an entry.
#pragma once

#include <cstdint>
#include <string>

struct EntryList;

// The layout's version; a file of another version is not read.
inline constexpr std::uint32_t EntryExtrasVersion = 1;

// The companion's path beside the list at listPath: "entries.dat" has "entries-extras.dat";
// empty when there is no list path.
std::string EntryExtrasPath(const char* listPath);

// 1 when the whole file was written and replaced the previous one, else 0 (the old file stays).
int SaveEntryExtras(const EntryList* list, const char* path);

// Gives the list's entries the extras the file holds for them: a record whose position has no
// entry, or whose source differs from the entry's, is skipped; so is a kept file whose name is
// not a kept download's. A damaged file gives what was read whole before the damage; a missing
// file, one with another signature or version, gives nothing. Returns the entries given extras.
int LoadEntryExtras(EntryList* list, const char* path);

// The list, then its companion beside it: what every save of the list does. 1 when both were
// written; listWritten (may be null) tells whether the list itself was.
int SaveEntryListAndExtras(const EntryList* list, const char* listPath,
                           bool* listWritten = nullptr);
