// The growable pointer list with free, save and load callbacks.
#pragma once

struct RecordStream;

using PtrListFreeFn = void (*)(void* item);
using PtrListSaveFn = int (*)(RecordStream* stream, void* item);
using PtrListLoadFn = void* (*)(RecordStream* stream);

inline constexpr int PtrListMaxCount = 32668;

struct PtrList {
    void** items;
    int count;
    int capacity;
    int growBy;
    PtrListFreeFn freeItem;
    PtrListSaveFn saveItem;
    PtrListLoadFn loadItem;
};

PtrList* PtrList_Create(int initialCapacity, int growBy, PtrListFreeFn freeItem,
                        PtrListSaveFn saveItem, PtrListLoadFn loadItem);
void PtrList_Destroy(PtrList* list);
void PtrList_Reserve(PtrList* list, int capacity);
int PtrList_Count(const PtrList* list);
void* PtrList_Get(const PtrList* list, int index);
int PtrList_Insert(PtrList* list, int index, void* item);
int PtrList_Add(PtrList* list, void* item);
int PtrList_Delete(PtrList* list, int index);
int PtrList_Save(const PtrList* list, RecordStream* stream);
// Gives the stored count (0 when it cannot be read). Stops at the first record after which the
// stream reports damage and releases that record's item; an item the list refuses is released too.
int PtrList_Load(PtrList* list, RecordStream* stream);
