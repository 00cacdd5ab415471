#include "store/EntryListFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "jobs/EntryList.h"
#include "store/AtomicFile.h"
#include "store/ElementReader.h"
#include "store/RecordStream.h"
#include "support/FixedTexts.h"

namespace {

constexpr int EntryRecordReservedSize = 12;

std::int64_t WriteText32(RecordStream* stream, const char* text) {
    RecordStream_WriteString32(stream, text);
    return 4 + static_cast<std::int64_t>(std::strlen(text));
}

// Writes one record and returns its size in bytes. The worker may replace the title or the
// output path meanwhile, so both are written under the entry's text lock.
std::int64_t WriteEntryRecord(RecordStream* stream, const VideoEntry* entry) {
    const unsigned char reserved[EntryRecordReservedSize] = {};
    std::int64_t bytes = RecordStream_Write(stream, reserved, sizeof reserved);
    bytes += RecordStream_WriteU16(stream, static_cast<std::uint16_t>(entry->sourceKind));
    bytes += RecordStream_WriteU16(stream, static_cast<std::uint16_t>(entry->preset));
    bytes += WriteText32(stream, entry->source);
    {
        std::lock_guard guard(entry->textLock);
        bytes += WriteText32(stream, entry->title);
        bytes += WriteText32(stream, entry->outputPath);
    }
    bytes += RecordStream_WriteU16(
        stream, static_cast<std::uint16_t>(entry->status.load(std::memory_order_relaxed)));
    bytes += RecordStream_WriteU16(
        stream, static_cast<std::uint16_t>(entry->progressKind.load(std::memory_order_relaxed)));
    return bytes;
}

// Reads a text element into an entry's field; false on damage.
bool ReadText(RecordStream* stream, int maximum, char** field) {
    char* text = nullptr;
    const ElementRead result = ReadString32Element(stream, maximum, &text);
    std::free(*field);
    *field = text;
    return result != ElementDamaged;
}

// Fills a fresh entry (no worker, not shared yet) from one record; false when the record was
// cut short or broken.
bool ReadEntryRecord(RecordStream* stream, VideoEntry* entry) {
    unsigned char reserved[EntryRecordReservedSize];
    std::uint16_t sourceKind = 0, preset = 0, status = 0, progressKind = 0;
    if (!ReadExact(stream, reserved, sizeof reserved)) return false;
    if (!ReadU16Exact(stream, &sourceKind) || !ReadU16Exact(stream, &preset)) return false;
    entry->sourceKind = static_cast<std::int16_t>(sourceKind);
    entry->preset = static_cast<std::int16_t>(preset);
    if (!ReadText(stream, EntrySourceMaximum, &entry->source)) return false;
    if (!ReadText(stream, EntryTitleMaximum, &entry->title)) return false;
    if (!ReadText(stream, EntryOutputPathMaximum, &entry->outputPath)) return false;
    if (!ReadU16Exact(stream, &status)) return false;
    entry->status.store(static_cast<std::int16_t>(status), std::memory_order_relaxed);
    if (!ReadU16Exact(stream, &progressKind)) return false;
    entry->progressKind.store(static_cast<std::int16_t>(progressKind), std::memory_order_relaxed);
    return true;
}

} // namespace

int SaveEntryRecord(RecordStream* stream, const VideoEntry* entry) {
    WriteEntryRecord(stream, entry);
    return 1;
}

VideoEntry* LoadEntryRecord(RecordStream* stream) {
    VideoEntry* entry = NewVideoEntry("");
    ReadEntryRecord(stream, entry);
    return entry;
}

int SaveEntryList(const EntryList* list, const char* path) {
    return ReplaceFileAtomically(path, [list](RecordStream* out) -> std::int64_t {
        // The list's count and records, as the list's own save lays them out, counted here so
        // that a short write is caught.
        const int count = EntryCount(list);
        std::int64_t bytes = RecordStream_WriteSignature(out, EntryListSignature);
        bytes += RecordStream_WriteU32(out, list->reserved);
        bytes += RecordStream_WriteU16(out, static_cast<std::uint16_t>(count));
        for (int i = 0; i < count; ++i) bytes += WriteEntryRecord(out, EntryAt(list, i));
        return bytes;
    });
}

int LoadEntryList(EntryList* list, const char* path) {
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(RecordStream_Open(path, StreamRead));
    if (!stream) return 0;
    if (!RecordStream_CheckSignature(stream.get(), EntryListSignature)) return 0;

    std::uint32_t reserved = 0;
    std::uint16_t stored = 0;
    if (ReadU32Exact(stream.get(), &reserved)) {
        list->reserved = reserved;
        if (ReadU16Exact(stream.get(), &stored)) {
            // A negative count loads nothing; records are kept only when read whole.
            const int count = static_cast<std::int16_t>(stored);
            for (int k = 0; k < count; ++k) {
                OwnedVideoEntry entry(NewVideoEntry(""));
                if (!ReadEntryRecord(stream.get(), entry.get())) break;
                if (PtrList_Add(list->entries, entry.get()) < 0) break;
                entry.release();
            }
        }
    }
    RenumberEntries(list);
    return 1;
}
