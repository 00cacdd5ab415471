// The one list of all entries, in the order they were added, and the texts of its rows.
#pragma once

#include <cstdint>
#include <memory>

#include <QtGlobal>

#include "entries/VideoEntry.h"
#include "support/PtrList.h"

class EntryListDisplay;
class ListLock;

struct EntryList {
    PtrList* entries;
    std::uint32_t reserved;
    // UI thread: counts the changes the file must follow (an entry added or deleted, a job
    // ended), so that a save knows it is due. Never stored.
    std::uint32_t changes;
};

// A new entry: sourceKind 0, preset 0, a copy of source, empty title, output path and reason,
// status Starting, no progress, row 0. The caller sets sourceKind, preset and row.
VideoEntry* NewVideoEntry(const char* source);
// Releases the texts and the record; nothing for nullptr. The caller makes sure the entry's
// worker has ended (WorkerActive is false): nobody may use the entry afterwards.
void FreeVideoEntry(VideoEntry* entry);

struct VideoEntryDeleter {
    void operator()(VideoEntry* entry) const noexcept { FreeVideoEntry(entry); }
};
using OwnedVideoEntry = std::unique_ptr<VideoEntry, VideoEntryDeleter>;

EntryList* CreateEntryList();
// Frees every entry in list order, then the list; nothing for nullptr. Same precondition as
// FreeVideoEntry for every entry.
void DestroyEntryList(EntryList* list);

struct EntryListDeleter {
    void operator()(EntryList* list) const noexcept { DestroyEntryList(list); }
};
using OwnedEntryList = std::unique_ptr<EntryList, EntryListDeleter>;

int EntryCount(const EntryList* list);
// The entry at 0 <= index < EntryCount, nullptr otherwise.
VideoEntry* EntryAt(const EntryList* list, int index);

// Sets every entry's row to its position; returns 1.
int RenumberEntries(EntryList* list);
// Entries whose status is not one of OK, Cancelled, Cancelled (not found), Conversion Error.
int CountActiveEntries(const EntryList* list);

// True while the entry may not be released or deleted: its status says it is processing, or
// its worker has not ended yet (the status becomes final a few steps before the worker ends).
bool EntryInUse(const VideoEntry* entry);

// The worker replaces these texts while the UI thread draws the row: the swap and every read
// happen under the entry's textLock, and the old text is released only after the swap.
void SetEntryTitle(VideoEntry* entry, const char* title);
void SetEntryOutputPath(VideoEntry* entry, const char* outputPath);
// Copy the current text, cut to size - 1 characters; the result is its full length.
int CopyEntryTitle(const VideoEntry* entry, char* buffer, int size);
int CopyEntryOutputPath(const VideoEntry* entry, char* buffer, int size);
bool EntryHasTitle(const VideoEntry* entry);
bool EntryHasOutputPath(const VideoEntry* entry);

// Why the entry's last run ended badly: one line, set by the worker that failed and cleared when
// a new run starts. A line break in text ends the reason there.
void SetEntryReason(VideoEntry* entry, const char* reason);
// The same with what the failing program said itself, for the details alone.
void SetEntryReason(VideoEntry* entry, const char* reason, const char* detail);
int CopyEntryReason(const VideoEntry* entry, char* buffer, int size);
int CopyEntryReasonDetail(const VideoEntry* entry, char* buffer, int size);
bool EntryHasReason(const VideoEntry* entry);
inline constexpr int EntryReasonMaximum = 300;

// The byte count ("%ld B" below 1024, else whole KB) and, when the length is known, " - N%".
void FormatProgress(char* buffer, int size, std::int64_t bytesDone, std::int64_t totalBytes);
// The status column's text. Writes nothing once the program is closing.
void StatusText(char* buffer, int size, const VideoEntry* entry, bool appClosing);

enum EntryColumn : int { ColumnSource = 0, ColumnName = 1, ColumnStatus = 2, EntryColumnCount };
inline constexpr const char* EntryColumnTitles[EntryColumnCount] = {
    QT_TRANSLATE_NOOP("EntryList", "Source"), QT_TRANSLATE_NOOP("EntryList", "Name"),
    QT_TRANSLATE_NOOP("EntryList", "Status")};
inline constexpr int EntryColumnWidths[EntryColumnCount] = {200, 190, 0}; // Status fills the rest

// The text of one cell, cut to size - 1 characters (the Status column's is StatusCellText's,
// StatusCell.h). Returns 1 when the column exists (and the
// buffer was written), 0 for any other column (nothing written).
int EntryCellText(const VideoEntry* entry, int column, char* buffer, int size, bool appClosing);

// Appends the entry as the last row and shows the new rows. Beyond MaxEntries the oldest
// entries whose workers have ended are dropped; an entry still in use is never dropped, so the
// list may exceed MaxEntries by the number of such entries until they end. The list's structure
// changes under lock (workers scan the list while holding it); lock and display may be nullptr.
// Returns the entry's row, or -1 when the list is full of entries in use (the caller keeps the
// entry).
int AppendEntry(EntryList* list, EntryListDisplay* display, ListLock* lock, VideoEntry* entry);
