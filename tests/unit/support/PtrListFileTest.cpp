/*
 * Tests saving a PtrList to a RecordStream and loading it back. The file holds a 16-bit item count
 * followed by each item as a 16-bit-counted string with no terminator. LoadText reads one such
 * string and returns null for an empty one. The tests cover the byte layout, short or damaged
 * files, loaded items the list does not keep, and the PtrListMaxCount ceiling. The globals freed
 * and loadCalls are updated by the callbacks and reset in SetUp.
 */
#include "support/Memory.h"
#include "support/PtrList.h"
#include "support/RecordStream.h"
#include "support/Strings.h"

#include "common/Sandbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using StreamPtr = std::unique_ptr<RecordStream, RecordStreamCloser>;

struct PtrListDestroyer {
    void operator()(PtrList* list) const { PtrList_Destroy(list); }
};
using OwnedList = std::unique_ptr<PtrList, PtrListDestroyer>;

// Texts handed to the free callback, in the order they were freed, so a test can see which loaded
// items were released.
std::vector<std::string> freed;
int loadCalls = 0;

void FreeText(void* item) {
    freed.emplace_back(static_cast<const char*>(item));
    std::free(item);
}

int SaveText(RecordStream* stream, void* item) {
    return RecordStream_WriteString16(stream, static_cast<const char*>(item));
}

// An empty stored text makes no item, which is how a record can yield nothing.
void* LoadText(RecordStream* stream) {
    ++loadCalls;
    char text[PathBufferSize] = "";
    RecordStream_ReadString16(stream, text, sizeof text);
    return text[0] == '\0' ? nullptr : CheckedStrDup(text);
}

OwnedList MakeTextList() {
    // Starts at capacity 10 and grows by 5. CountBeyondTheDataStopsAtTheEnd checks that this
    // capacity of 10 is untouched after loading two items.
    return OwnedList(PtrList_Create(10, 5, FreeText, SaveText, LoadText));
}

std::vector<std::string> Texts(const PtrList* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < PtrList_Count(list); ++i) {
        texts.emplace_back(static_cast<const char*>(PtrList_Get(list, i)));
    }
    return texts;
}

// Builds the expected bytes of one saved item: the length's low byte, then its high byte, then the
// characters.
std::string Record(const std::string& text) {
    const auto n = static_cast<std::uint16_t>(text.size());
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)} + text;
}

std::string Count(std::uint16_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
}

class PtrListFile : public ::testing::Test {
protected:
    void SetUp() override {
        freed.clear();
        loadCalls = 0;
    }

    std::string save(const std::vector<std::string>& texts, int* result = nullptr) {
        OwnedList list = MakeTextList();
        for (const auto& text : texts) PtrList_Add(list.get(), CheckedStrDup(text.c_str()));
        const std::string path = sandbox.path("list.dat");
        {
            const StreamPtr stream(RecordStream_Open(path.c_str(), StreamWrite));
            EXPECT_NE(stream, nullptr);
            const int written = PtrList_Save(list.get(), stream.get());
            if (result != nullptr) *result = written;
        }
        // The list is destroyed and freed is cleared before returning, so the frees from that
        // teardown do not appear in the test's checks.
        PtrList_Destroy(list.release());
        freed.clear();
        return Sandbox::read(path);
    }

    // Loads bytes into a fresh list; the list and the load's result come back.
    OwnedList load(const std::string& bytes, int* result) {
        const std::string path = sandbox.write("load.dat", bytes);
        OwnedList list = MakeTextList();
        const StreamPtr stream(RecordStream_Open(path.c_str(), StreamRead));
        EXPECT_NE(stream, nullptr);
        *result = PtrList_Load(list.get(), stream.get());
        return list;
    }

    Sandbox sandbox;
};

TEST_F(PtrListFile, EmptyListIsTwoZeroBytes) {
    int written = -1;
    const std::string bytes = save({}, &written);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(bytes, std::string(2, '\0'));

    int result = -1;
    const OwnedList list = load(bytes, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(PtrList_Count(list.get()), 0);
    EXPECT_EQ(loadCalls, 0);
}

TEST_F(PtrListFile, SavedItemsComeBackInOrder) {
    const std::vector<std::string> texts = {"one", "two", "three", std::string(260, 'L')};
    int written = -1;
    const std::string bytes = save(texts, &written);
    EXPECT_EQ(written, 4);
    EXPECT_EQ(bytes, Count(4) + Record("one") + Record("two") + Record("three") +
                         Record(std::string(260, 'L')));

    int result = -1;
    const OwnedList list = load(bytes, &result);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(Texts(list.get()), texts);
    EXPECT_TRUE(freed.empty());
}

TEST_F(PtrListFile, CountsThatLoadNothing) {
    struct Row {
        const char* name;
        std::string bytes;
        int result;
    };
    // A count that cannot be read whole gives 0. The count is read as signed 16 bits, so 0xFFFF
    // comes back as -1 and 0x8000 as -32768; both are returned as the result, but nothing is
    // loaded. Records after a zero or negative count are never read.
    const std::vector<Row> rows = {
        {"empty file", "", 0},
        {"one byte of count", std::string(1, '\x05'), 0},
        {"negative count", Count(0xFFFF) + Record("a"), -1},
        {"most negative count", Count(0x8000) + Record("a"), -32768},
        {"zero count before records", Count(0) + Record("a"), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        loadCalls = 0;
        int result = 99;
        const OwnedList list = load(row.bytes, &result);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(PtrList_Count(list.get()), 0);
        EXPECT_EQ(loadCalls, 0);
    }
}

TEST_F(PtrListFile, CountBeyondTheDataStopsAtTheEnd) {
    int result = 0;
    // The result is the stored count of 32767 even though only two records follow. The third load
    // call hits the end of the file and yields nothing.
    const OwnedList list = load(Count(0x7FFF) + Record("a") + Record("b"), &result);
    EXPECT_EQ(result, 32767);
    EXPECT_EQ(Texts(list.get()), (std::vector<std::string>{"a", "b"}));
    // The stored count never sizes the array; growth follows the items actually kept.
    EXPECT_EQ(list->capacity, 10);
    EXPECT_EQ(loadCalls, 3);
}

TEST_F(PtrListFile, RecordCutOffByTheEndIsDropped) {
    int result = 0;
    // The second record claims 5 characters, but only "ab" remains. An item is still made from the
    // partial text and is then released, so "ab" appears in freed and not in the list.
    const OwnedList list = load(Count(3) + Record("abc") + Count(5) + "ab", &result);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(Texts(list.get()), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(freed, (std::vector<std::string>{"ab"}));
}

TEST_F(PtrListFile, RefusedItemsAreReleased) {
    int result = 0;
    // None of the four records is kept. The empty ones make LoadText return null, while "x" and
    // "y" are made but are passed to FreeText instead of being stored.
    const OwnedList list =
        load(Count(4) + Record("") + Record("x") + Record("y") + Record(""), &result);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(PtrList_Count(list.get()), 0);
    EXPECT_EQ(freed, (std::vector<std::string>{"x", "y"}));
}

TEST_F(PtrListFile, ItemsBeyondTheCeilingAreReleased) {
    std::string bytes = Count(0x7FFF);
    // The stored count of 32767 exceeds PtrListMaxCount, so the list fills up to the ceiling and
    // every record loaded after that is freed at once.
    for (int i = 0; i < 0x7FFF; ++i) bytes += Record("a");
    int result = 0;
    const OwnedList list = load(bytes, &result);
    EXPECT_EQ(result, 32767);
    EXPECT_EQ(PtrList_Count(list.get()), PtrListMaxCount);
    EXPECT_EQ(freed.size(), static_cast<std::size_t>(32767 - PtrListMaxCount));
}

} // namespace
