/*
 * Copies the entry list into compact records and one shared text buffer, and builds a fresh list
 * back from such a copy. TakeEntryListSnapshot runs on the UI thread. EntryListTextBytes gives the
 * sizes that PrepareEntryListSnapshot needs to grow and touch the buffers beforehand.
 * EntryListFromSnapshot turns the copy into new entries for a save on another thread. Title and
 * output path are read under each entry's textLock. Extras are stored only for entries that have
 * any, in ascending entry index, and the rebuild depends on that order to pair them up.
 */
#include "entries/EntryListSnapshot.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "entries/EntryText.h"

namespace {

// Returns where the text starts; the NUL pushed after it lets the offset be read back as a C
// string through texts.c_str(). Example: with texts empty, "ab" gets offset 0, texts becomes
// "ab\0", and the next text starts at 3.
std::size_t AppendText(std::string* texts, const char* text) {
    const std::size_t offset = texts->size();
    texts->append(text).push_back('\0');
    return offset;
}

// Frees the current text first (FreeEntryText leaves the shared empty text alone) and stores an
// owned copy in its place.
void ReplaceWithCopy(char** field, const char* text) {
    FreeEntryText(*field);
    *field = EntryTextCopy(text);
}

} // namespace

void TakeEntryListSnapshot(const EntryList* list, EntryListSnapshot* snapshot) {
    const int count = EntryCount(list);
    snapshot->reserved = list->reserved;
    // clear keeps the capacity, so buffers grown by PrepareEntryListSnapshot are reused without a
    // new allocation.
    snapshot->entries.clear();
    snapshot->entries.reserve(static_cast<std::size_t>(count));
    snapshot->texts.clear();
    snapshot->extras.clear();
    for (int i = 0; i < count; ++i) {
        const VideoEntry* entry = EntryAt(list, i);
        EntryListSnapshot::Entry& saved = snapshot->entries.emplace_back();
        saved.sourceKind = entry->sourceKind;
        saved.preset = entry->preset;
        saved.status = entry->status.load(std::memory_order_relaxed);
        saved.progressKind = entry->progressKind.load(std::memory_order_relaxed);
        saved.source = AppendText(&snapshot->texts, entry->source);
        // The worker may replace these two meanwhile.
        std::lock_guard guard(entry->textLock);
        saved.title = AppendText(&snapshot->texts, entry->title);
        saved.outputPath = AppendText(&snapshot->texts, entry->outputPath);
        // A null or empty reason or detail counts as absent and is stored as "".
        const bool hasReason = entry->reason != nullptr && entry->reason[0] != '\0';
        const bool hasDetail = entry->reasonDetail != nullptr && entry->reasonDetail[0] != '\0';
        // An entry with nothing beyond the record gets no Extras item; because i only grows, the
        // extras stay sorted by index.
        if (entry->listItemId.empty() && !hasReason && !hasDetail && entry->kept.empty() &&
            entry->range.whole())
            continue;
        snapshot->extras.push_back({static_cast<std::size_t>(i), entry->listItemId,
                                    hasReason ? entry->reason : "",
                                    hasDetail ? entry->reasonDetail : "", entry->kept,
                                    entry->range});
    }
}

// Only grows: when the capacity already suffices, nothing happens. Clearing after the resize
// leaves size 0 but keeps the larger, already written capacity.
void PrepareEntryListSnapshot(EntryListSnapshot* snapshot, std::size_t entries,
                              std::size_t textBytes) {
    // Resizing writes every new element: that is the touch.
    if (snapshot->entries.capacity() < entries) {
        snapshot->entries.resize(entries);
        snapshot->entries.clear();
    }
    if (snapshot->texts.capacity() < textBytes) {
        snapshot->texts.resize(textBytes);
        snapshot->texts.clear();
    }
}

// Counts exactly what TakeEntryListSnapshot appends, which is each of the three texts plus its
// terminator. Example: source "a", title "", output path "bc" give 2 + 1 + 3 = 6 bytes.
std::size_t EntryListTextBytes(const EntryList* list) {
    std::size_t bytes = 0;
    const int count = EntryCount(list);
    for (int i = 0; i < count; ++i) {
        const VideoEntry* entry = EntryAt(list, i);
        bytes += std::strlen(entry->source) + 1;
        std::lock_guard guard(entry->textLock);
        bytes += std::strlen(entry->title) + std::strlen(entry->outputPath) + 2;
    }
    return bytes;
}

// Entries are rebuilt in snapshot order, and one iterator walks the extras alongside them, which
// works only because the extras are in ascending index.
EntryList* EntryListFromSnapshot(const EntryListSnapshot& snapshot) {
    EntryList* list = CreateEntryList();
    list->reserved = snapshot.reserved;
    PtrList_Reserve(list->entries, static_cast<int>(snapshot.entries.size()));
    const char* texts = snapshot.texts.c_str();
    auto extras = snapshot.extras.begin();
    for (const EntryListSnapshot::Entry& saved : snapshot.entries) {
        VideoEntry* entry = NewVideoEntry(texts + saved.source);
        entry->sourceKind = saved.sourceKind;
        entry->preset = saved.preset;
        ReplaceWithCopy(&entry->title, texts + saved.title);
        ReplaceWithCopy(&entry->outputPath, texts + saved.outputPath);
        entry->status.store(saved.status, std::memory_order_relaxed);
        entry->progressKind.store(saved.progressKind, std::memory_order_relaxed);
        // The entry's index is the list's count before it is added.
        const std::size_t index = static_cast<std::size_t>(EntryCount(list));
        if (extras != snapshot.extras.end() && extras->index == index) {
            entry->listItemId = extras->listItemId;
            SetEntryReason(entry, extras->reason.c_str(), extras->reasonDetail.c_str());
            entry->kept = extras->kept;
            entry->range = extras->range;
            ++extras;
        }
        PtrList_Add(list->entries, entry);
    }
    return list;
}
