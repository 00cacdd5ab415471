// What the entry-list file stores of every entry, taken in one quick pass so that a save can
// run on another thread while the list goes on changing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entries/EntryList.h"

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
    std::uint32_t reserved = 0;
    std::vector<Entry> entries;
    // Every entry's texts, one after another: a few allocations for the whole list instead of
    // several per entry, so that taking it holds the UI thread for as short as possible.
    std::string texts;
};

// UI thread: kind, preset, texts, status and progress kind of every entry, and reserved. The
// snapshot's earlier content is replaced; its buffers are reused.
void TakeEntryListSnapshot(const EntryList* list, EntryListSnapshot* snapshot);

// Any thread: makes room for at least this many entries and text bytes, and touches it, so
// that a later TakeEntryListSnapshot only copies: on a busy virtual machine the first touch of
// fresh memory costs more than the copy.
void PrepareEntryListSnapshot(EntryListSnapshot* snapshot, std::size_t entries,
                              std::size_t textBytes);

// UI thread: how much a snapshot of list needs, for PrepareEntryListSnapshot.
std::size_t EntryListTextBytes(const EntryList* list);

// Any thread: a list of fresh entries holding what the snapshot holds, for SaveEntryList.
EntryList* EntryListFromSnapshot(const EntryListSnapshot& snapshot);
