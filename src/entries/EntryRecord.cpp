#include "entries/EntryRecord.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "entries/EntryList.h"
#include "entries/EntryText.h"
#include "support/RecordStream.h"

namespace {

// Replaces a text of an entry that no other thread sees yet.
void ReadText(RecordStream* stream, int maximum, char** field) {
    char* text = RecordStream_ReadString32(stream, maximum);
    FreeEntryText(*field);
    *field = EntryTextAdopt(text);
}

std::int16_t ReadI16(RecordStream* stream) {
    std::uint16_t value = 0;
    RecordStream_ReadU16(stream, &value);
    return static_cast<std::int16_t>(value);
}

// No run of this session works a loaded entry, so a stored unfinished or unknown status (a list
// saved while jobs ran, or a damaged record) comes back as one the user can resume or delete.
std::int16_t LoadedStatus(std::int16_t stored) {
    if (stored >= StatusOk && stored <= StatusConversionError) return stored;
    return StatusCancelled;
}

} // namespace

int SaveEntryRecord(RecordStream* stream, const VideoEntry* entry) {
    const unsigned char reserved[EntryRecordReservedSize] = {};
    RecordStream_Write(stream, reserved, sizeof reserved);
    RecordStream_WriteU16(stream, static_cast<std::uint16_t>(entry->sourceKind));
    RecordStream_WriteU16(stream, static_cast<std::uint16_t>(entry->preset));
    RecordStream_WriteString32(stream, entry->source);
    {
        // The worker may replace these two meanwhile.
        std::lock_guard guard(entry->textLock);
        RecordStream_WriteString32(stream, entry->title);
        RecordStream_WriteString32(stream, entry->outputPath);
    }
    RecordStream_WriteU16(
        stream, static_cast<std::uint16_t>(entry->status.load(std::memory_order_relaxed)));
    RecordStream_WriteU16(
        stream, static_cast<std::uint16_t>(entry->progressKind.load(std::memory_order_relaxed)));
    return 1;
}

VideoEntry* LoadEntryRecord(RecordStream* stream) {
    VideoEntry* entry = NewVideoEntry("");
    unsigned char reserved[EntryRecordReservedSize];
    RecordStream_Read(stream, reserved, sizeof reserved);
    entry->sourceKind = ReadI16(stream);
    entry->preset = ReadI16(stream);
    ReadText(stream, EntrySourceMaximum, &entry->source);
    ReadText(stream, EntryTitleMaximum, &entry->title);
    ReadText(stream, EntryOutputPathMaximum, &entry->outputPath);
    const std::int16_t stored = ReadI16(stream);
    entry->loadedConverting = stored == StatusConverting;
    entry->status.store(LoadedStatus(stored), std::memory_order_relaxed);
    entry->progressKind.store(ReadI16(stream), std::memory_order_relaxed);
    return entry;
}
