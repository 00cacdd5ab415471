/*
 * Owns the list of video entries: each entry is built with placement new in a CheckedAlloc block
 * and held by a PtrList whose callbacks free, save and load it. Text fields are swapped and read
 * under the entry's own textLock. Status, progress and row numbers are relaxed atomics that the
 * status text functions read without a lock. Appending drops the oldest idle entries to stay under
 * MaxEntries, under the ListLock when one is given, and keeps each entry's row equal to its index.
 */
#include "entries/EntryList.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "entries/EntryListDisplay.h"
#include "entries/EntryRecord.h"
#include "entries/EntryText.h"
#include "entries/ListLock.h"
#include "entries/StatusCell.h"
#include "presets/Presets.h"
#include "support/FixedTexts.h"
#include "support/Memory.h"
#include "support/Strings.h"
#include "support/Translations.h"

// Placement new into a CheckedAlloc block is valid only if VideoEntry needs no more than
// max_align_t alignment.
static_assert(alignof(VideoEntry) <= alignof(std::max_align_t),
              "CheckedAlloc's blocks must suit VideoEntry");
static_assert(MaxEntries < PtrListMaxCount);

namespace {

constexpr int EntryListInitialCapacity = 10;
constexpr int EntryListGrowBy = 5;

// Indexed directly by the status code, so the order must follow the status constants; StatusText
// checks that the code lies between StatusStarting and StatusConversionError first.
constexpr const char* StatusTexts[] = {
    QT_TRANSLATE_NOOP("EntryList", "Starting"),
    QT_TRANSLATE_NOOP("EntryList", "Get Video Info  "),
    QT_TRANSLATE_NOOP("EntryList", "Downloading  "),
    QT_TRANSLATE_NOOP("EntryList", "Not found"),
    QT_TRANSLATE_NOOP("EntryList", "Converting"),
    QT_TRANSLATE_NOOP("EntryList", "OK"),
    QT_TRANSLATE_NOOP("EntryList", "Cancelled"),
    QT_TRANSLATE_NOOP("EntryList", "Cancelled (not found)"),
    QT_TRANSLATE_NOOP("EntryList", "Conversion Error"),
};

void FreeItem(void* item) {
    FreeVideoEntry(static_cast<VideoEntry*>(item));
}
int SaveItem(RecordStream* stream, void* item) {
    return SaveEntryRecord(stream, static_cast<const VideoEntry*>(item));
}
void* LoadItem(RecordStream* stream) {
    return LoadEntryRecord(stream);
}

// The copy is made, and the old text freed, outside the lock, so textLock covers only the pointer
// swap and a reader holding it never sees a freed pointer.
void ReplaceText(const VideoEntry* entry, char** field, const char* text) {
    char* fresh = EntryTextCopy(text);
    char* old = nullptr;
    {
        std::lock_guard guard(entry->textLock);
        old = *field;
        *field = fresh;
    }
    FreeEntryText(old);
}

int CopyText(const VideoEntry* entry, const char* const* field, char* buffer, int size) {
    std::lock_guard guard(entry->textLock);
    // Returns the text's full length even when buffer is null or too small, so a caller can size a
    // buffer and ask again.
    if (buffer != nullptr && size > 0) StrCopyN(buffer, *field, size);
    return static_cast<int>(std::strlen(*field));
}

bool TextPresent(const VideoEntry* entry, const char* const* field) {
    std::lock_guard guard(entry->textLock);
    return (*field)[0] != '\0';
}

// n * 100 / total without overflow for any 64-bit count.
long long Percentage(std::int64_t n, std::int64_t total) {
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 100;
    // Within max/100 the product fits in 64 bits and the integer division is exact; larger counts
    // go through long double. For example, 50 of 200 gives 25. Callers pass a positive total.
    if (n <= limit && n >= -limit) return static_cast<long long>(n * 100 / total);
    return static_cast<long long>(static_cast<long double>(n) * 100 / total);
}

// "  42%" after "Converting" while the input's duration is known.
void AppendConversionPercent(char* buffer, int size, const VideoEntry* entry) {
    const std::int64_t total = entry->convertTotalUs.load(std::memory_order_relaxed);
    if (total <= 0) return;
    // done is clamped to the range 0 to total, so the percentage shown stays between 0 and 100
    // even when the worker reports past the end.
    const std::int64_t done =
        std::clamp<std::int64_t>(entry->convertDoneUs.load(std::memory_order_relaxed), 0, total);
    const int used = static_cast<int>(std::strlen(buffer));
    if (used >= size - 1) return;
    std::snprintf(buffer + used, static_cast<std::size_t>(size - used), "  %lld%%",
                  Percentage(done, total));
}

// Shown while a run waits in the job queue; never stored, the status code keeps its value.
constexpr char WaitingText[] = QT_TRANSLATE_NOOP("EntryList", "Waiting");

// Codes below StatusOk are the running states; OK and every later code count as finished.
bool Processing(const VideoEntry* entry) {
    return entry->status.load(std::memory_order_relaxed) < StatusOk;
}

} // namespace

VideoEntry* NewVideoEntry(const char* source) {
    // The entry is a raw block plus placement new, so FreeVideoEntry must undo it with the
    // explicit destructor and free, not with delete.
    void* block = CheckedAlloc(sizeof(VideoEntry));
    auto* entry = new (block) VideoEntry();
    entry->source = EntryTextCopy(source);
    // Every text field is set here, even from null, because CopyText, TextPresent and
    // EntryCellText dereference these fields without a check.
    entry->title = EntryTextCopy(nullptr);
    entry->outputPath = EntryTextCopy(nullptr);
    entry->reason = EntryTextCopy(nullptr);
    entry->reasonDetail = EntryTextCopy(nullptr);
    return entry;
}

void FreeVideoEntry(VideoEntry* entry) {
    if (entry == nullptr) return;
    // A worker that ended without giving up its handle is only a join away from its end; a
    // joinable std::thread may not be destroyed.
    if (entry->worker.handle.joinable()) entry->worker.handle.join();
    FreeEntryText(entry->reasonDetail);
    FreeEntryText(entry->reason);
    FreeEntryText(entry->outputPath);
    FreeEntryText(entry->title);
    FreeEntryText(entry->source);
    entry->~VideoEntry();
    std::free(entry);
}

EntryList* CreateEntryList() {
    auto* list = static_cast<EntryList*>(CheckedAlloc(sizeof(EntryList)));
    list->entries =
        PtrList_Create(EntryListInitialCapacity, EntryListGrowBy, FreeItem, SaveItem, LoadItem);
    list->reserved = 0;
    list->changes = 0;
    return list;
}

void DestroyEntryList(EntryList* list) {
    if (list == nullptr) return;
    PtrList_Destroy(list->entries);
    std::free(list);
}

int EntryCount(const EntryList* list) {
    return PtrList_Count(list->entries);
}

VideoEntry* EntryAt(const EntryList* list, int index) {
    if (index < 0 || index >= EntryCount(list)) return nullptr;
    return static_cast<VideoEntry*>(PtrList_Get(list->entries, index));
}

// Rewrites each entry's row with its index; the function always returns 1.
int RenumberEntries(EntryList* list) {
    const int count = EntryCount(list);
    for (int i = 0; i < count; ++i) EntryAt(list, i)->row.store(i, std::memory_order_relaxed);
    return 1;
}

int CountActiveEntries(const EntryList* list) {
    const int count = EntryCount(list);
    int active = 0;
    for (int i = 0; i < count; ++i) {
        const int status = EntryAt(list, i)->status.load(std::memory_order_relaxed);
        // Counts the running codes and any code past StatusConversionError; only the finished
        // codes from StatusOk through StatusConversionError are left out.
        if (status < StatusOk || status > StatusConversionError) ++active;
    }
    return active;
}

bool EntryInUse(const VideoEntry* entry) {
    // An entry stays busy while its status is a running one or its worker has not ended, so a
    // finished status alone does not free it for deletion.
    return Processing(entry) || WorkerActive(entry->worker);
}

void SetEntryTitle(VideoEntry* entry, const char* title) {
    ReplaceText(entry, &entry->title, title);
}

void SetEntryOutputPath(VideoEntry* entry, const char* outputPath) {
    ReplaceText(entry, &entry->outputPath, outputPath);
}

int CopyEntryTitle(const VideoEntry* entry, char* buffer, int size) {
    return CopyText(entry, &entry->title, buffer, size);
}

int CopyEntryOutputPath(const VideoEntry* entry, char* buffer, int size) {
    return CopyText(entry, &entry->outputPath, buffer, size);
}

bool EntryHasTitle(const VideoEntry* entry) {
    return TextPresent(entry, &entry->title);
}

bool EntryHasOutputPath(const VideoEntry* entry) {
    return TextPresent(entry, &entry->outputPath);
}

void SetEntryReason(VideoEntry* entry, const char* reason) {
    SetEntryReason(entry, reason, "");
}

void SetEntryReason(VideoEntry* entry, const char* reason, const char* detail) {
    // One line of bounded length: an encoder's or a server's text may hold anything.
    const auto oneLine = [](char* line, const char* text) {
        StrCopyN(line, text != nullptr ? text : "", EntryReasonMaximum + 1);
        line[std::strcspn(line, "\r\n")] = '\0';
    };
    char line[EntryReasonMaximum + 1];
    oneLine(line, detail);
    ReplaceText(entry, &entry->reasonDetail, line);
    oneLine(line, reason);
    ReplaceText(entry, &entry->reason, line);
}

int CopyEntryReasonDetail(const VideoEntry* entry, char* buffer, int size) {
    return CopyText(entry, &entry->reasonDetail, buffer, size);
}

int CopyEntryReason(const VideoEntry* entry, char* buffer, int size) {
    return CopyText(entry, &entry->reason, buffer, size);
}

bool EntryHasReason(const VideoEntry* entry) {
    return TextPresent(entry, &entry->reason);
}

void FormatProgress(char* buffer, int size, std::int64_t bytesDone, std::int64_t totalBytes) {
    if (buffer == nullptr || size <= 0) return;
    int used = 0;
    // Counts under 1024 are shown in bytes and the rest in whole kilobytes; for example, 5000
    // bytes gives 4 KB.
    if (bytesDone < 1024)
        used = std::snprintf(buffer, size, "%s B", ShownNumber(bytesDone).constData());
    else
        used = std::snprintf(buffer, size, "%s KB", ShownNumber(bytesDone / 1024).constData());
    // No percentage is added when the total is unknown, or when the size text already filled or
    // overran the buffer, since snprintf returns the full length it wanted.
    if (totalBytes <= 0 || used < 0 || used >= size - 1) return;
    std::snprintf(buffer + used, size - used, " - %lld%%", Percentage(bytesDone, totalBytes));
}

void StatusText(char* buffer, int size, const VideoEntry* entry, bool appClosing) {
    if (appClosing || buffer == nullptr || size <= 0) return;
    const int status = entry->status.load(std::memory_order_relaxed);
    if (status < StatusStarting || status > StatusConversionError) {
        buffer[0] = '\0';
        return;
    }
    // Only a running status is replaced by Waiting; a finished entry shows its result even if
    // waiting is still set.
    if (status < StatusOk && entry->waiting.load(std::memory_order_relaxed) != 0) {
        StrCopyN(buffer, TranslatedUtf8("EntryList", WaitingText).constData(), size);
        return;
    }
    StrCopyN(buffer, TranslatedUtf8("EntryList", StatusTexts[status]).constData(), size);
    if (status == StatusConverting) {
        AppendConversionPercent(buffer, size, entry);
        return;
    }
    // Byte counts follow only the two transfer states, and only when progressKind says that counts
    // are being reported.
    if (status != StatusGetVideoInfo && status != StatusDownloading) return;
    if (entry->progressKind.load(std::memory_order_relaxed) != ProgressCounts) return;
    const int used = static_cast<int>(std::strlen(buffer));
    FormatProgress(buffer + used, size - used, entry->bytesDone.load(std::memory_order_relaxed),
                   entry->totalBytes.load(std::memory_order_relaxed));
}

int EntryCellText(const VideoEntry* entry, int column, char* buffer, int size, bool appClosing) {
    if (column < 0 || column >= EntryColumnCount) return 0;
    if (buffer == nullptr || size <= 0) return 1;
    switch (column) {
    case ColumnSource:
        StrCopyN(buffer, entry->source, size);
        break;
    case ColumnName: {
        // The extension is fetched before textLock is taken, so the lock is held only while the
        // title is read.
        char extension[16] = {};
        PresetExtension(entry->preset, extension);
        std::lock_guard guard(entry->textLock);
        // An empty title shows "NoName"; otherwise the cell shows the title with the extension, as
        // in "Clip (mp4)".
        if (entry->title[0] == '\0')
            StrCopyN(buffer, "NoName", size);
        else
            std::snprintf(buffer, size, "%s (%s)", entry->title, extension);
        break;
    }
    default:
        StatusCellText(buffer, size, entry, appClosing);
        break;
    }
    return 1;
}

int AppendEntry(EntryList* list, EntryListDisplay* display, ListLock* lock, VideoEntry* entry) {
    int row = 0;
    {
        std::unique_lock<std::mutex> guard;
        if (lock != nullptr) guard = lock->acquire();
        // Make room first, dropping the oldest entries whose workers have ended; one still in
        // use stays (its worker holds it), so the list may stay above the cap until it ends.
        int excess = EntryCount(list) - (MaxEntries - 1);
        // For example, at a cap of 100 with 100 entries held, excess is 1, so one idle entry goes
        // and the new one brings the count back to 100.
        bool dropped = false;
        for (int i = 0; excess > 0 && i < EntryCount(list);) {
            VideoEntry* oldest = EntryAt(list, i);
            // An entry whose worker is active is skipped and i moves past it; after a deletion i
            // stays put, because the next entry has shifted into that index.
            if (WorkerActive(oldest->worker)) {
                ++i;
                continue;
            }
            FreeVideoEntry(oldest);
            PtrList_Delete(list->entries, i);
            --excess;
            dropped = true;
        }
        // Deletions moved the later entries up, so every row field is rewritten.
        if (dropped) RenumberEntries(list);
        // On a failed add the function returns -1 and releases the lock; any entries dropped above
        // stay dropped.
        if (PtrList_Add(list->entries, entry) < 0) return -1;
        ++list->changes;
        row = EntryCount(list) - 1;
        entry->row.store(row, std::memory_order_relaxed);
    }
    // The display is told after the lock is released, with the new row count.
    if (display != nullptr) display->showAllRows(row + 1);
    return row;
}
