/*
 * Fuzzes the entry-list loader. The input bytes become an in-memory file and LoadEntryList reads
 * it into a fresh list. Each resulting entry is then checked for its row index and bounded texts,
 * and every column's cell text is drawn.
 */
#include <cstring>

#include "MemoryFile.h"
#include "entries/EntryList.h"
#include "store/EntryListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFile file(data, size);
    if (!file.ok()) return 0;
    OwnedEntryList list(CreateEntryList());
    LoadEntryList(list.get(), file.path());
    // Every loaded entry is drawable and within the read-back limits.
    CountActiveEntries(list.get());
    for (int i = 0; i < EntryCount(list.get()); ++i) {
        const VideoEntry* entry = EntryAt(list.get(), i);
        // Each entry's row must equal its position, and each text must end before its maximum. Any
        // breach traps, so the fuzzer records the input as a crash.
        if (entry->row.load() != i || std::strlen(entry->source) >= EntrySourceMaximum ||
            std::strlen(entry->title) >= EntryTitleMaximum ||
            std::strlen(entry->outputPath) >= EntryOutputPathMaximum)
            __builtin_trap();
        char cell[260];
        for (int column = 0; column < EntryColumnCount; ++column)
            EntryCellText(entry, column, cell, sizeof cell, false);
    }
    return 0;
}
