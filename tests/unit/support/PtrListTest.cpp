/*
 * Tests PtrList, a growable array of untyped pointers: argument limits at creation, growth,
 * ordered insert, delete, destroy, the PtrListMaxCount ceiling, and Reserve. When an insert leaves
 * the list full, capacity grows by growBy, so capacity always stays ahead of the count below the
 * ceiling. Delete removes an item without passing it to the free callback. Destroy passes every
 * remaining item to that callback, in order.
 */
#include "support/PtrList.h"
#include "support/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct PtrListDestroyer {
    void operator()(PtrList* list) const { PtrList_Destroy(list); }
};
using OwnedList = std::unique_ptr<PtrList, PtrListDestroyer>;

// These lists have no save or load callbacks and are used in memory only.
OwnedList MakeList(int initialCapacity, int growBy, PtrListFreeFn freeItem = nullptr) {
    return OwnedList(PtrList_Create(initialCapacity, growBy, freeItem, nullptr, nullptr));
}

// Stand-in items whose addresses are all that matters.
std::vector<char> items(PtrListMaxCount + 1);

// Gives a distinct address for each n from 0 to PtrListMaxCount, which leaves one more item than
// the ceiling allows.
void* Item(int n) {
    return &items[static_cast<std::size_t>(n)];
}

std::vector<std::string> Texts(const PtrList* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < PtrList_Count(list); ++i) {
        texts.emplace_back(static_cast<const char*>(PtrList_Get(list, i)));
    }
    return texts;
}

std::vector<std::string> freed;

void RecordAndFree(void* item) {
    freed.emplace_back(static_cast<const char*>(item));
    std::free(item);
}

TEST(PtrList, CreateRaisesTooSmallArguments) {
    struct Row {
        int capacity;
        int growBy;
        int expectedCapacity;
        int expectedGrowBy;
    };
    // A capacity below 2 is raised to 2 and a growBy below 1 to 1, so {1,1} becomes {2,1}.
    const std::vector<Row> rows = {{0, 0, 2, 1}, {-5, -5, 2, 1}, {1, 1, 2, 1}, {10, 5, 10, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.capacity) + "," + std::to_string(row.growBy));
        const OwnedList list = MakeList(row.capacity, row.growBy);
        EXPECT_EQ(PtrList_Count(list.get()), 0);
        EXPECT_EQ(list->capacity, row.expectedCapacity);
        EXPECT_EQ(list->growBy, row.expectedGrowBy);
        EXPECT_EQ(PtrList_Get(list.get(), 0), nullptr);
    }
}

TEST(PtrList, GrowsOneInsertionBeforeItIsFull) {
    const OwnedList list = MakeList(10, 5);
    struct Row {
        int inserts;
        int capacity;
    };
    // With capacity 10 and growBy 5, the tenth insert already grows the list to 15, and the
    // fifteenth grows it to 20.
    const std::vector<Row> rows = {{1, 10}, {9, 10}, {10, 15}, {14, 15}, {15, 20}, {20, 25}};
    int inserted = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.inserts);
        for (; inserted < row.inserts; ++inserted) {
            ASSERT_EQ(PtrList_Add(list.get(), Item(inserted)), inserted);
        }
        EXPECT_EQ(list->capacity, row.capacity);
    }
    for (int i = 0; i < inserted; ++i) EXPECT_EQ(PtrList_Get(list.get(), i), Item(i));
}

TEST(PtrList, InsertKeepsOrderAndRefusesBadPositions) {
    const OwnedList list = MakeList(2, 1);
    char a[] = "a", b[] = "b", c[] = "c", d[] = "d", x[] = "x";
    // Inserting at index count appends, as when index 1 is used on a one-item list. Any index
    // above count or below 0 returns -1 and leaves the list as it was.
    EXPECT_EQ(PtrList_Insert(list.get(), 0, b), 0);
    EXPECT_EQ(PtrList_Insert(list.get(), 1, d), 1);
    EXPECT_EQ(PtrList_Insert(list.get(), 0, a), 0);
    EXPECT_EQ(PtrList_Insert(list.get(), 2, c), 2);
    EXPECT_EQ(Texts(list.get()), (std::vector<std::string>{"a", "b", "c", "d"}));

    for (int index : {5, -1, 100}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(PtrList_Insert(list.get(), index, x), -1);
        EXPECT_EQ(Texts(list.get()), (std::vector<std::string>{"a", "b", "c", "d"}));
    }
    EXPECT_EQ(PtrList_Add(list.get(), x), 4);
    EXPECT_EQ(Texts(list.get()), (std::vector<std::string>{"a", "b", "c", "d", "x"}));
}

TEST(PtrList, DeleteHandsTheItemBackWithoutFreeingIt) {
    freed.clear();
    const OwnedList list = MakeList(2, 1, RecordAndFree);
    for (const char* text : {"a", "b", "c"}) PtrList_Add(list.get(), CheckedStrDup(text));

    struct Row {
        const char* name;
        int index;
        int result;
        std::vector<std::string> after;
    };
    void* middle = PtrList_Get(list.get(), 1);
    // The rows share one list. An out-of-range index returns 0 and changes nothing. Deleted items
    // never reach RecordAndFree, so the test collects them and frees them itself at the end.
    const std::vector<Row> rows = {
        {"index count", 3, 0, {"a", "b", "c"}},
        {"negative", -1, 0, {"a", "b", "c"}},
        {"middle", 1, 1, {"a", "c"}},
        {"last", 1, 1, {"a"}},
        {"first", 0, 1, {}},
        {"empty", 0, 0, {}},
    };
    std::vector<void*> removed;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        void* item = PtrList_Count(list.get()) > row.index && row.index >= 0
                         ? PtrList_Get(list.get(), row.index)
                         : nullptr;
        EXPECT_EQ(PtrList_Delete(list.get(), row.index), row.result);
        if (row.result == 1) removed.push_back(item);
        EXPECT_EQ(Texts(list.get()), row.after);
    }
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(removed.front(), middle);
    for (void* item : removed) std::free(item);
}

TEST(PtrList, DestroyFreesEachItemOnceInOrder) {
    freed.clear();
    PtrList* list = PtrList_Create(2, 1, RecordAndFree, nullptr, nullptr);
    for (const char* text : {"first", "second", "third"}) PtrList_Add(list, CheckedStrDup(text));
    PtrList_Destroy(list);
    EXPECT_EQ(freed, (std::vector<std::string>{"first", "second", "third"}));

    // A null list is accepted.
    PtrList_Destroy(nullptr);
}

TEST(PtrList, StopsAtTheCeiling) {
    // A growBy of 1000 would overshoot, yet capacity stops at exactly the ceiling of 32668.
    const OwnedList list = MakeList(10, 1000);
    for (int i = 0; i < PtrListMaxCount; ++i) ASSERT_EQ(PtrList_Add(list.get(), Item(i)), i);
    EXPECT_EQ(PtrList_Count(list.get()), 32668);
    EXPECT_EQ(list->capacity, 32668);

    EXPECT_EQ(PtrList_Add(list.get(), Item(PtrListMaxCount)), -1);
    EXPECT_EQ(PtrList_Insert(list.get(), 0, Item(PtrListMaxCount)), -1);
    EXPECT_EQ(PtrList_Count(list.get()), 32668);
    EXPECT_EQ(PtrList_Get(list.get(), 0), Item(0));
    EXPECT_EQ(PtrList_Get(list.get(), PtrListMaxCount - 1), Item(PtrListMaxCount - 1));

    // Once an item is deleted, an insert succeeds again.
    EXPECT_EQ(PtrList_Delete(list.get(), 0), 1);
    EXPECT_EQ(PtrList_Insert(list.get(), 0, Item(0)), 0);
}

TEST(PtrList, ReserveStaysBetweenCountAndCeiling) {
    const OwnedList list = MakeList(2, 1);
    for (int i = 0; i < 5; ++i) PtrList_Add(list.get(), Item(i));
    struct Row {
        int wanted;
        int capacity;
    };
    // Reserve sets capacity to the wanted value, but never below the count (5) nor above the
    // ceiling. It can also shrink the capacity: after reaching 32668, asking for 2 brings it down
    // to 5.
    const std::vector<Row> rows = {{100, 100}, {40000, 32668}, {2, 5}, {-1, 5}, {7, 7}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wanted);
        PtrList_Reserve(list.get(), row.wanted);
        EXPECT_EQ(list->capacity, row.capacity);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(PtrList_Get(list.get(), i), Item(i));
    }
}

} // namespace
