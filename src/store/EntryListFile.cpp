#include "store/EntryListFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "jobs/EntryList.h"
#include "store/AtomicFile.h"
#include "store/RecordStream.h"
#include "support/FixedTexts.h"

namespace {

constexpr int EntryRecordReservedSize = 12;

// Replaces a text of an entry that no other thread sees yet.
void ReadText(RecordStream* stream, int maximum, char** field) {
    char* text = RecordStream_ReadString32(stream, maximum);
    std::free(*field);
    *field = text;
}

std::int16_t ReadI16(RecordStream* stream) {
    std::uint16_t value = 0;
    RecordStream_ReadU16(stream, &value);
    return static_cast<std::int16_t>(value);
}

// Fills a fresh entry from one record, as far as the stream goes; false when the record was cut
// short or broken.
bool ReadEntryRecord(RecordStream* stream, VideoEntry* entry) {
    unsigned char reserved[EntryRecordReservedSize];
    RecordStream_Read(stream, reserved, sizeof reserved);
    entry->sourceKind = ReadI16(stream);
    entry->preset = ReadI16(stream);
    ReadText(stream, EntrySourceMaximum, &entry->source);
    ReadText(stream, EntryTitleMaximum, &entry->title);
    ReadText(stream, EntryOutputPathMaximum, &entry->outputPath);
    entry->status.store(ReadI16(stream), std::memory_order_relaxed);
    entry->progressKind.store(ReadI16(stream), std::memory_order_relaxed);
    return !RecordStream_Failed(stream);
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
    ReadEntryRecord(stream, entry);
    return entry;
}

int SaveEntryList(const EntryList* list, const char* path) {
    return ReplaceFileAtomically(path, [list](RecordStream* out) {
        RecordStream_WriteSignature(out, EntryListSignature);
        RecordStream_WriteU32(out, list->reserved);
        PtrList_Save(list->entries, out);
    });
}

int LoadEntryList(EntryList* list, const char* path) {
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(RecordStream_Open(path, StreamRead));
    if (!stream) return 0;
    RecordStream* in = stream.get();
    if (!RecordStream_CheckSignature(in, EntryListSignature)) return 0;

    std::uint32_t reserved = 0;
    std::uint16_t stored = 0;
    if (RecordStream_ReadU32(in, &reserved) == 4) {
        list->reserved = reserved;
        // An unreadable or negative count loads nothing. The records are read here rather than
        // by the list's own load so that a record cut short ends the load instead of yielding
        // entries made of whatever followed the damage.
        const int count = RecordStream_ReadU16(in, &stored) == 2 ? std::int16_t(stored) : 0;
        // One allocation instead of growing five slots at a time; a 16-bit count bounds it.
        if (count > 0)
            PtrList_Reserve(list->entries, std::min(EntryCount(list) + count + 1, PtrListMaxCount));
        for (int k = 0; k < count; ++k) {
            OwnedVideoEntry entry(NewVideoEntry(""));
            if (!ReadEntryRecord(in, entry.get())) break;
            if (PtrList_Add(list->entries, entry.get()) < 0) break;
            entry.release();
        }
    }
    RenumberEntries(list);
    return 1;
}
