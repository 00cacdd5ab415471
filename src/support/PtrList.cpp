/*
 * A growable array of untyped pointers whose callbacks, fixed at PtrList_Create, release, save and
 * load its items. PtrList_Reserve replaces the array by a fresh allocation sized between the
 * current count and PtrListMaxCount, and PtrList_Insert calls it before the array fills.
 * PtrList_Destroy passes every item to freeItem, and PtrList_Load does the same for items it
 * cannot keep, while PtrList_Delete only drops the pointer. PtrList_Save writes a 16-bit count,
 * then one saveItem record per item; PtrList_Load reads the same layout back through loadItem.
 */
#include "support/PtrList.h"

#include "support/Memory.h"
#include "support/RecordStream.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int MinimumCapacity = 2;
// The size of the stored count; a shorter read means the stream ended before any record.
constexpr int CountBytes = 2;

} // namespace

PtrList* PtrList_Create(int initialCapacity, int growBy, PtrListFreeFn freeItem,
                        PtrListSaveFn saveItem, PtrListLoadFn loadItem) {
    auto* list = static_cast<PtrList*>(CheckedAlloc(sizeof(PtrList)));
    list->items = nullptr;
    list->count = 0;
    list->capacity = 0;
    // A growth step of at least 1 makes each growth in Insert add room, so the slot written at
    // count is always inside the array.
    list->growBy = growBy < 1 ? 1 : growBy;
    list->freeItem = freeItem;
    list->saveItem = saveItem;
    list->loadItem = loadItem;
    PtrList_Reserve(list, initialCapacity < MinimumCapacity ? MinimumCapacity : initialCapacity);
    return list;
}

void PtrList_Destroy(PtrList* list) {
    if (list == nullptr) return;
    if (list->freeItem != nullptr) {
        for (int index = 0; index < list->count; ++index) list->freeItem(list->items[index]);
    }
    list->count = 0;
    std::free(list->items);
    std::free(list);
}

// Shrinking stops at the count, so no item is lost: with count 5, asking for capacity 3 gives 5.
void PtrList_Reserve(PtrList* list, int capacity) {
    if (capacity > PtrListMaxCount) capacity = PtrListMaxCount;
    if (capacity < list->count) capacity = list->count;
    auto* items =
        static_cast<void**>(CheckedAlloc(sizeof(void*) * static_cast<std::size_t>(capacity)));
    if (list->count > 0)
        std::memcpy(items, list->items, sizeof(void*) * static_cast<std::size_t>(list->count));
    std::free(list->items);
    list->items = items;
    list->capacity = capacity;
}

int PtrList_Count(const PtrList* list) {
    return list->count;
}

void* PtrList_Get(const PtrList* list, int index) {
    // Out of range is the caller's fault; answering nothing beats reading past the array.
    if (index < 0 || index >= list->count) return nullptr;
    return list->items[index];
}

// Gives the index on success, or -1 for an index outside 0..count or a list already holding
// PtrListMaxCount items.
int PtrList_Insert(PtrList* list, int index, void* item) {
    if (index < 0 || index > list->count || list->count >= PtrListMaxCount) return -1;
    // Grows one insertion before the array is full.
    if (list->count + 1 >= list->capacity) PtrList_Reserve(list, list->capacity + list->growBy);
    // Shifts items index..count-1 one slot up; the growth check above leaves a free slot at count.
    std::memmove(list->items + index + 1, list->items + index,
                 sizeof(void*) * static_cast<std::size_t>(list->count - index));
    list->items[index] = item;
    ++list->count;
    return index;
}

int PtrList_Add(PtrList* list, void* item) {
    return PtrList_Insert(list, list->count, item);
}

// Only the pointer leaves the list: freeItem is not called, so the caller keeps the item it
// deleted. Gives 1 when removed, 0 for an index out of range.
int PtrList_Delete(PtrList* list, int index) {
    if (index < 0 || index >= list->count) return 0;
    --list->count;
    std::memmove(list->items + index, list->items + index + 1,
                 sizeof(void*) * static_cast<std::size_t>(list->count - index));
    return 1;
}

int PtrList_Save(const PtrList* list, RecordStream* stream) {
    // The count never exceeds PtrListMaxCount (32668), which is below 32767, so it stays positive
    // as a signed 16-bit value.
    const auto stored = static_cast<std::int16_t>(list->count);
    RecordStream_WriteU16(stream, static_cast<std::uint16_t>(stored));
    if (list->saveItem != nullptr) {
        for (int index = 0; index < stored; ++index) list->saveItem(stream, list->items[index]);
    }
    return stored;
}

int PtrList_Load(PtrList* list, RecordStream* stream) {
    std::uint16_t raw = 0;
    // A count that cannot be read is the end of the usable data.
    if (RecordStream_ReadU16(stream, &raw) != CountBytes) return 0;
    // A raw count of 32768 or more turns negative here: for raw 65535 the result is -1, no record
    // is read and -1 is returned.
    const auto stored = static_cast<std::int16_t>(raw);
    // Without loadItem no record is read; only the count is returned.
    if (list->loadItem == nullptr) return stored;
    // Each item goes to the index of its record, so in a list that already holds items the loaded
    // ones come first.
    for (int record = 0; record < stored; ++record) {
        void* item = list->loadItem(stream);
        // Nothing read from a damaged stream is usable, not even the record it cut off.
        if (RecordStream_Failed(stream)) {
            if (item != nullptr && list->freeItem != nullptr) list->freeItem(item);
            break;
        }
        if (item == nullptr) continue;
        // Refused only after an earlier record made no item; the list owns what it loaded.
        if (PtrList_Insert(list, record, item) < 0 && list->freeItem != nullptr) {
            list->freeItem(item);
        }
    }
    return stored;
}
