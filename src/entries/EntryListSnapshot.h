// What the entry-list file stores of every entry, taken in one quick pass so that a save can
// run on another thread while the list goes on changing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entries/EntryList.h"
#include "entries/KeptDownload.h"

struct EntryListSnapshot {
    struct Entry {
        std::int16_t sourceKind;
        std::int16_t preset;
        std::int16_t status;
        std::int16_t progressKind;
        // Offsets of NUL-terminated texts in texts.
        std::size_t source;
        std::size_t title;
        std::size_t outputPath;
    };
    // What the companion file keeps of an entry that has anything beyond the record.
    struct Extras {
        std::size_t index;
        std::string listItemId;
        std::string reason;
        std::string reasonDetail;
        KeptDownload kept;
        TimeRange range;
    };
    std::uint32_t reserved = 0;
    std::vector<Entry> entries;
    std::vector<Extras> extras;
    // Every entry's texts, one after another: a few allocations for the whole list instead of
    // several per entry, so that taking it holds the UI thread for as short as possible.
    std::string texts;
};

// UI thread: kind, preset, texts, status and progress kind of every entry, its extras, and
// reserved. The
// snapshot's earlier content is replaced; its buffers are reused.
void TakeEntryListSnapshot(const EntryList* list, EntryListSnapshot* snapshot);

// Any thread: makes room for at least this many entries and text bytes, and touches it, so
// that a later TakeEntryListSnapshot only copies: on a busy virtual machine the first touch of
// fresh memory costs more than the copy.
void PrepareEntryListSnapshot(EntryListSnapshot* snapshot, std::size_t entries,
                              std::size_t textBytes);

// UI thread: how much a snapshot of list needs, for PrepareEntryListSnapshot.
std::size_t EntryListTextBytes(const EntryList* list);

// Any thread: a list of fresh entries holding what the snapshot holds, extras too, for
// SaveEntryList and SaveEntryExtras.
EntryList* EntryListFromSnapshot(const EntryListSnapshot& snapshot);
