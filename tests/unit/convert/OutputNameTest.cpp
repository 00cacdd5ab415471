/*
 * Tests output naming. JoinOutputPath builds folder/stem.extension, cut to a fixed length.
 * MakeUniqueOutputName appends "(n)" counters until it finds a free name. A name counts as taken
 * when the path exists on disk as a file, folder or dangling link, when its hidden working file
 * exists, or when a live entry in the given EntryList holds it, compared without letter case. Long
 * names lose bytes from the stem on a character boundary, keeping the counter and extension; when
 * nothing fits, the result is an empty string and OutputNameNotFound.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/Sandbox.h"
#include "convert/OutputName.h"
#include "entries/EntryList.h"
#include "entries/ListLock.h"
#include "support/PtrList.h"

namespace {

namespace fs = std::filesystem;

// Preset id used by default in these tests; its extension is ".avi", as the free-name test shows.
constexpr int AviStandard = 1;

// A list of entries built in place: each holds an output path in a status.
class TestList {
public:
    TestList() : list_(CreateEntryList()) {}
    // The path and status are set before the entry joins the list, so every entry the naming code
    // sees is complete; the returned pointer lets a test set the path again later.
    VideoEntry* add(const std::string& outputPath, EntryStatus status) {
        VideoEntry* entry = NewVideoEntry("test");
        SetEntryOutputPath(entry, outputPath.c_str());
        entry->status.store(status);
        PtrList_Add(list_->entries, entry);
        return entry;
    }
    const EntryList* get() const { return list_.get(); }

private:
    OwnedEntryList list_;
};

// The buffer is filled with 'x' first, so an empty result can only come from the function writing
// the terminator itself, as the failure tests expect. The return code is handed back only when a
// pointer is given.
std::string Choose(const std::string& folder, const std::string& stem, int preset = AviStandard,
                   const EntryList* list = nullptr, int* result = nullptr) {
    char out[OutputPathBufferSize];
    std::memset(out, 'x', sizeof out);
    const int chosen = MakeUniqueOutputName(out, folder.c_str(), stem.c_str(), preset, list);
    if (result != nullptr) *result = chosen;
    return out;
}

void Touch(const std::string& path) {
    // Opening the stream creates an empty file, or truncates an existing one, and closes it at the
    // end of scope; this is enough to occupy a name.
    std::ofstream file(path);
}

// One slash is added only when the folder does not already end in one, and a dot only when the
// extension lacks one. An empty folder gives a bare name and an empty extension gives no dot.
// Doubled slashes inside the folder are kept as given.
TEST(JoinOutputPath, JoinsFolderNameAndExtension) {
    struct Row {
        const char* folder;
        const char* name;
        const char* extension;
        const char* expected;
    };
    const Row rows[] = {
        {"/out", "My Clip", ".avi", "/out/My Clip.avi"},
        {"/out/", "My Clip", ".avi", "/out/My Clip.avi"},
        {"/", "a", ".mp3", "/a.mp3"},
        {"/out", "My Clip", "avi", "/out/My Clip.avi"},
        {"", "My Clip", ".avi", "My Clip.avi"},
        {"/out", "", ".avi", "/out/.avi"},
        {"/out", "name", "", "/out/name"},
        {"", "", "", ""},
        {"/out//", "x", ".wav", "/out//x.wav"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.folder) + " | " + row.name + " | " + row.extension);
        char out[OutputPathBufferSize];
        JoinOutputPath(out, row.folder, row.name, row.extension);
        EXPECT_STREQ(out, row.expected);
    }
}

TEST(JoinOutputPath, CutsAt256Characters) {
    const std::string folder(250, 'f');
    char out[OutputPathBufferSize];
    JoinOutputPath(out, folder.c_str(), "abcdefgh", ".avi");
    // 250 folder characters, plus the slash, plus "abcde" come to 256, so the cut falls inside the
    // name and the extension is lost entirely.
    EXPECT_EQ(std::string(out), folder + "/abcde");
}

TEST(MakeUniqueOutputName, FreeNameIsFolderStemAndExtension) {
    Sandbox box;
    const std::string folder = box.root().string();
    int result = 0;
    EXPECT_EQ(Choose(folder, "My Clip", AviStandard, nullptr, &result), folder + "/My Clip.avi");
    EXPECT_EQ(result, OutputNameChosen);
    // A trailing slash on the folder is not doubled.
    EXPECT_EQ(Choose(folder + "/", "My Clip"), folder + "/My Clip.avi");
    EXPECT_EQ(Choose(folder, "My Clip", 80), folder + "/My Clip.m4a");
    EXPECT_EQ(Choose(folder, "My Clip", 42), folder + "/My Clip.mp4");
    // An id that no preset has takes the first preset's extension.
    EXPECT_EQ(Choose(folder, "My Clip", 3), folder + "/My Clip.avi");
    // A stem that already ends in a digit or an underscore is used unchanged, with no counter
    // added.
    EXPECT_EQ(Choose(folder, "Episode 2_"), folder + "/Episode 2_.avi");
}

TEST(MakeUniqueOutputName, ExistingFilesAndFoldersGiveTheNextCounter) {
    Sandbox box;
    const std::string folder = box.root().string();
    Touch(folder + "/My Clip.avi");
    // Counting starts at 1 after the bare name and goes up by one until a name is free.
    EXPECT_EQ(Choose(folder, "My Clip"), folder + "/My Clip(1).avi");
    Touch(folder + "/My Clip(1).avi");
    EXPECT_EQ(Choose(folder, "My Clip"), folder + "/My Clip(2).avi");
    fs::create_directory(folder + "/My Clip(2).avi");
    // A folder and a link that points nowhere both block their names, so (2) and (3) are skipped
    // as well.
    fs::create_symlink(folder + "/nowhere", folder + "/My Clip(3).avi");
    EXPECT_EQ(Choose(folder, "My Clip"), folder + "/My Clip(4).avi");
    // Another extension is another name.
    EXPECT_EQ(Choose(folder, "My Clip", 90), folder + "/My Clip.wav");
}

// The rows cover each named status and two values outside them: -1 still holds its name and 9 does
// not. The entry's path is in capitals, so the match must ignore letter case.
TEST(MakeUniqueOutputName, LiveEntriesHoldTheirNamesWhateverTheLetterCase) {
    struct Row {
        EntryStatus status;
        bool holds;
    };
    const Row rows[] = {
        {static_cast<EntryStatus>(-1), true},
        {StatusStarting, true},
        {StatusGetVideoInfo, true},
        {StatusDownloading, true},
        {StatusNotFound, true},
        {StatusConverting, true},
        {StatusOk, true},
        {StatusCancelled, false},
        {StatusCancelledNotFound, false},
        {StatusConversionError, false},
        {static_cast<EntryStatus>(9), false},
    };
    Sandbox box;
    const std::string folder = box.root().string();
    for (const Row& row : rows) {
        SCOPED_TRACE("status " + std::to_string(row.status));
        TestList list;
        list.add(folder + "/MY CLIP.AVI", row.status);
        // OutputPathInUse reports a held name as 1 and a free one as 0.
        EXPECT_EQ(OutputPathInUse(list.get(), (folder + "/My Clip.avi").c_str()),
                  row.holds ? 1 : 0);
        EXPECT_EQ(Choose(folder, "My Clip", AviStandard, list.get()),
                  folder + (row.holds ? "/My Clip(1).avi" : "/My Clip.avi"));
    }
}

// Traced: the bare name is held only by an errored entry but exists on disk; (1) is held in lower
// case by a converting entry; (2) exists on disk; (3) is held by an Ok entry. The first free name
// is therefore (4). An empty path or a null list holds nothing.
TEST(MakeUniqueOutputName, EntriesAndFilesTogether) {
    Sandbox box;
    const std::string folder = box.root().string();
    TestList list;
    list.add("", StatusConverting);
    list.add(folder + "/My Clip.avi", StatusConversionError);
    list.add(folder + "/my clip(1).avi", StatusConverting);
    list.add(folder + "/My Clip(3).avi", StatusOk);
    Touch(folder + "/My Clip.avi");
    Touch(folder + "/My Clip(2).avi");
    EXPECT_EQ(Choose(folder, "My Clip", AviStandard, list.get()), folder + "/My Clip(4).avi");
    EXPECT_EQ(OutputPathInUse(list.get(), ""), 0);
    EXPECT_EQ(OutputPathInUse(nullptr, "x"), 0);
}

TEST(MakeUniqueOutputName, EmptyFolderGivesABareFileName) {
    Sandbox box;
    const fs::path old = fs::current_path();
    // With an empty folder the name is relative, so the test works in the sandbox and restores the
    // working folder before it checks anything.
    fs::current_path(box.root());
    const std::string first = Choose("", "My Clip");
    Touch("My Clip.avi");
    const std::string second = Choose("", "My Clip");
    fs::current_path(old);
    EXPECT_EQ(first, "My Clip.avi");
    EXPECT_EQ(second, "My Clip(1).avi");
}

// The bare name and counters 1 up to MaxOutputCounter-1 are taken, so MaxOutputCounter is the last
// free choice. Once that is taken too, no higher counter is tried.
TEST(MakeUniqueOutputName, GivesUpAfterTheHighestCounter) {
    Sandbox box;
    const std::string folder = box.root().string();
    Touch(folder + "/x.avi");
    for (int n = 1; n < MaxOutputCounter; ++n) Touch(folder + "/x(" + std::to_string(n) + ").avi");
    EXPECT_EQ(Choose(folder, "x"), folder + "/x(" + std::to_string(MaxOutputCounter) + ").avi");
    Touch(folder + "/x(" + std::to_string(MaxOutputCounter) + ").avi");
    int result = OutputNameChosen;
    EXPECT_EQ(Choose(folder, "x", AviStandard, nullptr, &result), "");
    EXPECT_EQ(result, OutputNameNotFound);
}

// A folder of exactly length characters below the sandbox, created on disk.
std::string DeepFolder(const Sandbox& box, std::size_t length) {
    std::string folder = box.root().string();
    while (folder.size() < length) {
        const std::size_t part = std::min<std::size_t>(length - folder.size() - 1, 200);
        folder += "/" + std::string(part, 'd');
        fs::create_directory(folder);
    }
    return folder;
}

// 245 characters plus the slash leave 10 for stem and ".avi", so "MyClipX" becomes "MyClip". "(1)"
// needs three more bytes, leaving "MyC", and "(10)" needs four, leaving "My".
TEST(MakeUniqueOutputName, LongFolderShortensTheStemButKeepsCounterAndExtension) {
    Sandbox box;
    const std::string folder = DeepFolder(box, 245);
    ASSERT_EQ(folder.size(), 245u);
    const std::string first = Choose(folder, "MyClipX");
    EXPECT_EQ(first, folder + "/MyClip.avi"); // 245 + 1 + 6 + 4 = 256
    Touch(first);
    EXPECT_EQ(Choose(folder, "MyClipX"), folder + "/MyC(1).avi");
    for (int n = 1; n <= 9; ++n) Touch(folder + "/MyC(" + std::to_string(n) + ").avi");
    EXPECT_EQ(Choose(folder, "MyClipX"), folder + "/My(10).avi");
}

// A 250-character folder leaves room for exactly a one-byte stem, and once that name is taken
// "(1)" cannot fit. 251 and 252 leave no room at all. The 255 and 300 cases are one long component
// that is never created, so they fail on length alone. The result is reset before each call, so
// the final check must see the failure code set by the last call.
TEST(MakeUniqueOutputName, FolderWithoutRoomForANameFailsInsteadOfSearchingForever) {
    Sandbox box;
    for (std::size_t length : {250u, 251u, 252u, 255u, 300u}) {
        SCOPED_TRACE("folder of " + std::to_string(length));
        const std::string folder = length <= 252
                                       ? DeepFolder(box, length)
                                       : box.root().string() + "/" + std::string(length, 'z');
        int result = OutputNameChosen;
        const std::string chosen = Choose(folder, "abc", AviStandard, nullptr, &result);
        if (length == 250u) {
            // 250 + 1 + "a" + ".avi": exactly 256 characters
            EXPECT_EQ(chosen, folder + "/a.avi");
            EXPECT_EQ(result, OutputNameChosen);
            Touch(chosen);
            EXPECT_EQ(Choose(folder, "abc", AviStandard, nullptr, &result), "");
        } else {
            EXPECT_EQ(chosen, "");
        }
        EXPECT_EQ(result, OutputNameNotFound);
    }
}

// The 259-byte title is cut so that the whole path is 256 characters and still ends in ".avi". The
// second choice cuts further to make room for "(1)". Creating the file proves that the name
// component fits the file system.
TEST(MakeUniqueOutputName, LongStemKeepsTheExtensionAndFitsTheFileSystem) {
    Sandbox box;
    const std::string folder = box.root().string();
    const std::string title(259, 't');
    const std::string first = Choose(folder, title);
    ASSERT_EQ(first.size(), 256u);
    EXPECT_EQ(first.substr(first.size() - 4), ".avi");
    Touch(first); // fails if the name is longer than the file system allows
    ASSERT_TRUE(fs::exists(first));
    const std::string second = Choose(folder, title);
    EXPECT_EQ(second.size(), 256u);
    EXPECT_EQ(second.substr(second.size() - 7), "(1).avi");

    // Without a folder, the file name alone is kept within the file system's limit.
    const fs::path old = fs::current_path();
    fs::current_path(box.root());
    const std::string bare = Choose("", title);
    fs::current_path(old);
    // Its working name too.
    EXPECT_EQ(bare.size() + WorkingNameExtra, static_cast<std::size_t>(NAME_MAX));
    EXPECT_EQ(bare.substr(bare.size() - 4), ".avi");
    const std::string working = WorkingOutputPath((box.root() / bare).string().c_str());
    Touch(working);
    EXPECT_TRUE(fs::exists(working));
}

TEST(WorkingOutputPath, HiddenBesideTheOutputWithAMarkNoUserChooses) {
    // The working file sits in the same folder as the output: a dot before the name and the part
    // mark after it.
    EXPECT_EQ(WorkingOutputPath("/videos/Clip (1).mp4"), "/videos/.Clip (1).mp4.vidferry-part");
    EXPECT_EQ(WorkingOutputPath("Clip.mp3"), ".Clip.mp3.vidferry-part");
    EXPECT_EQ(WorkingOutputPath("/a.b/c"), "/a.b/.c.vidferry-part");
    struct Row {
        const char* name;
        bool working;
    };
    // IsWorkingName needs a leading dot, a non-empty name, and the mark at the very end; a mark
    // alone, a mark without the leading dot, or any trailing character after the mark is rejected.
    for (const Row& row : {Row{".Clip.mp4.vidferry-part", true}, Row{"..vidferry-part", false},
                           Row{"Clip.mp4.vidferry-part", false}, Row{".vidferry-part", false},
                           Row{".Clip.mp4.vidferry-part~", false}, Row{".Clip.mp4", false}})
        EXPECT_EQ(IsWorkingName(row.name), row.working) << row.name;
}

TEST(MakeUniqueOutputName, ANameWhoseWorkingFileExistsIsTaken) {
    Sandbox box;
    const std::string folder = box.root().string();
    // Only the working file exists, yet the final name is skipped.
    Touch(WorkingOutputPath((folder + "/Clip.avi").c_str()));
    EXPECT_EQ(Choose(folder, "Clip"), folder + "/Clip(1).avi");
}

TEST(MakeUniqueOutputName, ShortenedStemNeverSplitsACharacter) {
    Sandbox box;
    const std::string folder = box.root().string();
    std::string title;
    // Folder lengths 60, 61 and 62 move the cut by one byte each time, so at least one of them
    // would fall inside a two-byte letter. The stem must keep an even length, stay a prefix of the
    // title, and the path must come to 255 or 256 characters.
    for (int i = 0; i < 100; ++i) title += "\xC3\xA9"; // é, two bytes each
    for (std::size_t extra = 0; extra < 3; ++extra) {
        SCOPED_TRACE("extra " + std::to_string(extra));
        const std::string deep = DeepFolder(box, 60 + extra);
        const std::string chosen = Choose(deep, title);
        const std::string stem = chosen.substr(deep.size() + 1, chosen.size() - deep.size() - 5);
        EXPECT_LE(chosen.size(), 256u);
        EXPECT_EQ(stem.size() % 2, 0u);
        EXPECT_EQ(stem, title.substr(0, stem.size()));
        EXPECT_GE(chosen.size(), 255u);
    }
}

TEST(MakeUniqueOutputName, EntriesChoosingTogetherUnderTheLockGetDifferentNames) {
    Sandbox box;
    const std::string folder = box.root().string();
    TestList list;
    ListLock lock;
    lock.create();
    constexpr int Workers = 8;
    std::vector<VideoEntry*> entries;
    // Each entry starts with an empty path and a live status, so once a thread sets its path the
    // name is held against the later threads.
    for (int i = 0; i < Workers; ++i) entries.push_back(list.add("", StatusConverting));
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (VideoEntry* entry : entries) {
        threads.emplace_back([&, entry] {
            while (!go.load()) std::this_thread::yield();
            char out[OutputPathBufferSize];
            // Choosing a name and recording it both happen while the lock is held, so no other
            // thread can choose between the two steps.
            const auto guard = lock.acquire();
            if (MakeUniqueOutputName(out, folder.c_str(), "Same Title", AviStandard, list.get()) ==
                OutputNameChosen) {
                SetEntryOutputPath(entry, out);
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> names;
    for (VideoEntry* entry : entries) {
        char path[OutputPathBufferSize];
        CopyEntryOutputPath(entry, path, sizeof path);
        names.insert(path);
    }
    // Eight workers must get the bare name and counters 1 to 7, with no duplicates; a repeated
    // name would shrink the set.
    std::set<std::string> expected = {folder + "/Same Title.avi"};
    for (int n = 1; n < Workers; ++n)
        expected.insert(folder + "/Same Title(" + std::to_string(n) + ").avi");
    EXPECT_EQ(names, expected);
}

} // namespace
