#include "store/EntryListFile.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

#include "entries/EntryList.h"
#include "store/AtomicFile.h"
#include "support/FixedTexts.h"
#include "support/RecordStream.h"

namespace {

// The signature, the 4 bytes of reserved and the 2-byte count.
constexpr std::uintmax_t EntryListHeaderSize = sizeof EntryListSignature - 1 + 4 + 2;
// The reserved block, four 2-byte fields and the three 4-byte text counts.
constexpr std::uintmax_t EntryRecordMinimumSize = EntryRecordReservedSize + 4 * 2 + 3 * 4;

// The list's load reads the count itself and grows the array five slots at a time, which took
// most of a large load. The size of the file being read bounds the number of whole records it
// holds, so one reservation made here covers them all.
void ReserveForFile(EntryList* list, const RecordStream* stream) {
    struct stat status {};
    if (::fstat(stream->file, &status) != 0) return;
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size < EntryListHeaderSize + EntryRecordMinimumSize) return;
    const std::uintmax_t wanted = std::min<std::uintmax_t>(
        EntryCount(list) + (size - EntryListHeaderSize) / EntryRecordMinimumSize + 1,
        PtrListMaxCount);
    if (wanted > static_cast<std::uintmax_t>(list->entries->capacity))
        PtrList_Reserve(list->entries, static_cast<int>(wanted));
}

bool IsRegularFile(const char* path) {
    struct stat status {};
    return path != nullptr && ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// Records past the stored count: a count lowered by damage must not hide them, or the next save
// would drop them for good. Returns how many were appended; stops at the first one cut short.
int LoadRecordsPastCount(EntryList* list, RecordStream* in) {
    PtrList* entries = list->entries;
    int appended = 0;
    while (!RecordStream_Failed(in) && !RecordStream_AtEnd(in)) {
        void* item = entries->loadItem(in);
        if (RecordStream_Failed(in) || PtrList_Add(entries, item) < 0) {
            entries->freeItem(item);
            break;
        }
        ++appended;
    }
    return appended;
}

} // namespace

int SaveEntryList(const EntryList* list, const char* path) {
    return ReplaceFileAtomically(path, [list](RecordStream* out) {
        RecordStream_WriteSignature(out, EntryListSignature);
        RecordStream_WriteU32(out, list->reserved);
        PtrList_Save(list->entries, out);
    });
}

int LoadEntryList(EntryList* list, const char* path, LoadOutcome* outcome) {
    LoadOutcome ignored = LoadOutcome::NoFile;
    LoadOutcome& result = outcome != nullptr ? *outcome : ignored;
    result = LoadOutcome::NoFile;
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(RecordStream_Open(path, StreamRead));
    if (!stream) {
        if (IsRegularFile(path)) result = LoadOutcome::Damaged; // there, but not readable
        return 0;
    }
    RecordStream* in = stream.get();
    result = LoadOutcome::Damaged;
    if (!RecordStream_CheckSignature(in, EntryListSignature)) return 0;

    std::uint32_t reserved = 0;
    if (RecordStream_ReadU32(in, &reserved) == 4) {
        list->reserved = reserved;
        ReserveForFile(list, in);
        const int before = EntryCount(list);
        // LoadEntryRecord always makes an entry; the list's load releases the one that the
        // stream's damage cut short and stops there.
        const int stored = PtrList_Load(list->entries, in);
        const bool countHeld =
            !RecordStream_Failed(in) && stored >= 0 && EntryCount(list) - before == stored;
        if (countHeld && LoadRecordsPastCount(list, in) == 0 && !RecordStream_Failed(in))
            result = LoadOutcome::Whole;
    }
    RenumberEntries(list);
    return 1;
}
