/*
 * Tests the path helpers. They split a path into drive, folder, name, base and extension; take the
 * folder of a path; replace its file name; locate the running program through /proc/self/exe; and
 * create nested folders with MakeFolderPath. The split helpers write into PathBufferSize buffers
 * and return 0, and the drive part comes back empty for every path tested. Long inputs are cut to
 * fit the buffers, whereas MakeFolderPath refuses any path longer than 253 characters and creates
 * nothing for it.
 */
#include "support/Paths.h"
#include "support/Strings.h"

#include "common/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Outputs start as garbage so that an output left unwritten shows.
struct PathParts {
    char drive[PathBufferSize] = "garbage";
    char folder[PathBufferSize] = "garbage";
    char name[PathBufferSize] = "garbage";
    char base[PathBufferSize] = "garbage";
    char extension[PathBufferSize] = "garbage";
};

TEST(SplitPath, SplitsAtTheLastSeparator) {
    struct Row {
        std::string path;
        std::string folder;
        std::string name;
    };
    // The long rows show the cut. A folder of 301 characters plus its slash is cut to 260
    // characters ("/" and 259 'd') and loses its trailing slash, while a 300-character name is cut
    // to 256. "D:file" stays whole as a name, because no drive part is split off.
    const std::vector<Row> rows = {
        {"/home/user/file.ext", "/home/user/", "file.ext"},
        {"file.ext", "", "file.ext"},
        {"/file", "/", "file"},
        {"dir/", "dir/", ""},
        {"a/b/c", "a/b/", "c"},
        {"D:file", "", "D:file"},
        {"", "", ""},
        {"/" + std::string(300, 'd') + "/x", "/" + std::string(259, 'd'), "x"},
        {"/d/" + std::string(300, 'n'), "/d/", std::string(256, 'n')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.substr(0, 40));
        PathParts parts;
        EXPECT_EQ(SplitPath(row.path.c_str(), parts.drive, parts.folder, parts.name), 0);
        EXPECT_STREQ(parts.drive, "");
        EXPECT_EQ(std::string(parts.folder), row.folder);
        EXPECT_EQ(std::string(parts.name), row.name);
    }
}

TEST(SplitPath, AbsentOutputsAreSkipped) {
    PathParts parts;
    // A null output is skipped, and the outputs that were given are still filled.
    EXPECT_EQ(SplitPath("/a/b", nullptr, nullptr, parts.name), 0);
    EXPECT_STREQ(parts.name, "b");
    EXPECT_EQ(SplitPath("/a/b", nullptr, parts.folder, nullptr), 0);
    EXPECT_STREQ(parts.folder, "/a/");
}

TEST(SplitFileName, SplitsAtTheLastDot) {
    struct Row {
        std::string name;
        std::string base;
        std::string extension;
    };
    // Only the last dot splits, and the dot stays with the extension; a leading dot makes the
    // whole name an extension. Over-long parts are cut: a 300-character base to 256 characters,
    // and a 301-character extension to 256 including its dot.
    const std::vector<Row> rows = {
        {"clip.flv", "clip", ".flv"},
        {"a.b.c", "a.b", ".c"},
        {"noext", "noext", ""},
        {".hidden", "", ".hidden"},
        {"trail.", "trail", "."},
        {"", "", ""},
        {std::string(300, 'b') + ".e", std::string(256, 'b'), ".e"},
        {"b." + std::string(300, 'e'), "b", "." + std::string(255, 'e')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.substr(0, 40));
        PathParts parts;
        EXPECT_EQ(SplitFileName(row.name.c_str(), parts.base, parts.extension), 0);
        EXPECT_EQ(std::string(parts.base), row.base);
        EXPECT_EQ(std::string(parts.extension), row.extension);
    }
}

TEST(SplitPathFull, GivesFolderBaseAndExtension) {
    struct Row {
        const char* path;
        const char* folder;
        const char* base;
        const char* extension;
    };
    // A dot inside the folder ("/v.d/") is not taken as the start of an extension.
    const std::vector<Row> rows = {
        {"/videos/My Clip.flv", "/videos/", "My Clip", ".flv"},
        {"/v.d/name", "/v.d/", "name", ""},
        {"song.mp3", "", "song", ".mp3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        PathParts parts;
        EXPECT_EQ(SplitPathFull(row.path, parts.drive, parts.folder, parts.base, parts.extension),
                  0);
        EXPECT_STREQ(parts.drive, "");
        EXPECT_STREQ(parts.folder, row.folder);
        EXPECT_STREQ(parts.base, row.base);
        EXPECT_STREQ(parts.extension, row.extension);
    }
}

TEST(PathFolder, KeepsTheTrailingSeparator) {
    struct Row {
        const char* path;
        const char* folder;
        const char* name;
    };
    const std::vector<Row> rows = {
        {"/home/user/clip.avi", "/home/user/", "clip.avi"},
        {"/clip.avi", "/", "clip.avi"},
        {"clip.avi", "", "clip.avi"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        PathParts parts;
        EXPECT_EQ(PathFolder(row.path, parts.folder, parts.name), 0);
        EXPECT_STREQ(parts.folder, row.folder);
        EXPECT_STREQ(parts.name, row.name);
        // Both outputs may be null at once and the call still succeeds.
        EXPECT_EQ(PathFolder(row.path, nullptr, nullptr), 0);
    }
}

TEST(FolderOfPath, CutsAtTheLastSeparatorButKeepsTheRoot) {
    struct Row {
        const char* path;
        const char* folder;
        int result;
    };
    // The result is the index of the cut, or -1 when the path has no separator, in which case the
    // path is copied unchanged. A cut at index 0 keeps "/" rather than leaving an empty folder,
    // and a trailing separator is simply cut off ("dir/" gives "dir" and 3).
    const std::vector<Row> rows = {
        {"/prog", "/", 0},    {"/usr/bin/prog", "/usr/bin", 8},
        {"a/b", "a", 1},      {"dir/", "dir", 3},
        {"prog", "prog", -1}, {"", "", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        char out[PathBufferSize] = "garbage";
        EXPECT_EQ(FolderOfPath(out, row.path), row.result);
        EXPECT_STREQ(out, row.folder);
    }
}

TEST(ReplaceFileName, PutsTheNameIntoTheFolderOfThePath) {
    struct Row {
        const char* path;
        const char* name;
        const char* expected;
    };
    // Only the last component of the new name is used ("other/dir/help.html" becomes "help.html").
    // A path that ends in a separator keeps all of itself as the folder.
    const std::vector<Row> rows = {
        {"/usr/bin/prog", "settings.dat", "/usr/bin/settings.dat"},
        {"/usr/bin/prog", "other/dir/help.html", "/usr/bin/help.html"},
        {"/prog", "list.dat", "/list.dat"},
        {"prog", "list.dat", "list.dat"},
        {"/usr/bin/", "ffmpeg", "/usr/bin/ffmpeg"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " + " + row.name);
        char out[PathBufferSize] = "garbage";
        ReplaceFileName(out, row.path, row.name);
        EXPECT_STREQ(out, row.expected);

        char same[PathBufferSize];
        std::strcpy(same, row.path);
        // The output buffer may also be the input path.
        ReplaceFileName(same, same, row.name);
        EXPECT_STREQ(same, row.expected);
    }
}

TEST(ReplaceFileName, StaysWithinAPathBuffer) {
    const std::string folder = "/" + std::string(250, 'f') + "/";
    char out[PathBufferSize];
    ReplaceFileName(out, (folder + "prog").c_str(), std::string(100, 'n').c_str());
    // The folder is 252 characters, and the result is cut to PathBufferSize - 2 characters in
    // total, so only part of the 100-character name survives.
    EXPECT_EQ(std::string(out), folder + std::string(PathBufferSize - 2 - folder.size(), 'n'));
}

TEST(ProgramPath, PlacesTheNameBesideTheRunningProgram) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    char out[ProgramPathBufferSize] = "garbage";
    ProgramPath(out, "settings.dat");
    EXPECT_EQ(fs::path(out), program.parent_path() / "settings.dat");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    char out[ProgramPathBufferSize] = "garbage";
    // The return value is the index of the last '/' in the program path, which equals the length
    // of the folder written out.
    EXPECT_EQ(ProgramFolder(out), static_cast<int>(program.rfind('/')));
    EXPECT_EQ(std::string(out), fs::path(program).parent_path().string());
    EXPECT_TRUE(fs::is_directory(out));
}

TEST(MakeFolderPath, CreatesEveryMissingLevel) {
    const Sandbox sandbox;
    struct Row {
        const char* name;
        std::string path;
        std::vector<std::string> folders;
    };
    const std::string root = sandbox.root().string();
    // All rows run in order on one sandbox. "some levels exist" relies on the a/b made by the
    // first row, and "all levels exist" creates nothing but must still return 0.
    const std::vector<Row> rows = {
        {"three levels", root + "/a/b/Download", {"a", "a/b", "a/b/Download"}},
        {"trailing separator", root + "/t/u/", {"t", "t/u"}},
        {"some levels exist", root + "/a/b/c/d", {"a/b/c", "a/b/c/d"}},
        {"all levels exist", root + "/a/b", {"a/b"}},
        {"doubled separator", root + "/x//y", {"x", "x/y"}},
        {"the root", "/", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MakeFolderPath(row.path.c_str()), 0);
        for (const auto& folder : row.folders) {
            SCOPED_TRACE(folder);
            EXPECT_TRUE(fs::is_directory(sandbox.root() / folder));
        }
    }
}

TEST(MakeFolderPath, StopsAtTheFirstLevelThatCannotBeCreated) {
    const Sandbox sandbox;
    sandbox.write("file", "not a folder");
    // Creation fails at "file/sub", which would need the plain file to be a folder. Nothing deeper
    // is made, and the file is left as it was.
    EXPECT_NE(MakeFolderPath(sandbox.path("file/sub/deeper").c_str()), 0);
    EXPECT_FALSE(fs::exists(sandbox.root() / "file/sub"));
    EXPECT_TRUE(fs::is_regular_file(sandbox.root() / "file"));

    EXPECT_NE(MakeFolderPath(""), 0);
}

TEST(MakeFolderPath, RefusesAPathItWouldHaveToCutAndMakesNoFolder) {
    const Sandbox sandbox;
    const std::string root = sandbox.root().string() + "/";
    struct Row {
        const char* name;
        std::string path;
        int result;
    };
    // The root, then 251 - root.size() 'a' characters, a slash and 'b' make exactly 253
    // characters, the longest path accepted. The trailing-separator row is 254 characters
    // including its slash and is still accepted, so that separator does not count against the
    // limit.
    const std::string at253 = root + std::string(251 - root.size(), 'a') + "/b";
    ASSERT_EQ(at253.size(), 253u);
    const std::vector<Row> rows = {
        {"253 characters", at253, 0},
        {"253 characters and a trailing separator",
         root + "c/" + std::string(251 - root.size(), 'c') + "/", 0},
        {"254 characters", root + "d/" + std::string(252 - root.size(), 'd'), 1},
        {"far beyond", root + std::string(100, 'e') + "/" + std::string(100, 'f') + "/" +
                           std::string(100, 'g'), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MakeFolderPath(row.path.c_str()) != 0 ? 1 : 0, row.result);
        if (row.result == 0) {
            EXPECT_TRUE(fs::is_directory(row.path));
        }
    }
    // The two refused paths made nothing: only the accepted ones' first levels exist.
    std::vector<std::string> made;
    // Only top-level entries are listed; sorting them makes the comparison independent of the
    // directory's order.
    for (const auto& item : fs::directory_iterator(sandbox.root()))
        made.push_back(item.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{std::string(251 - root.size(), 'a'), "c"}));
}

TEST(MakeFolderPath, AFileWhereAFolderShouldBeIsAFailure) {
    const Sandbox sandbox;
    const std::string file = sandbox.write("file", "not a folder");
    // A plain file at the final level is a failure, whether or not a trailing separator follows
    // it.
    EXPECT_NE(MakeFolderPath(file.c_str()), 0);
    EXPECT_NE(MakeFolderPath((file + "/").c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(file));
}

} // namespace
