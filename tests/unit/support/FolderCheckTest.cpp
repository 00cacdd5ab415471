/*
 * Checks that CheckWritableFolder names the right FolderProblem for folders that are usable,
 * absent, not folders at all, or not writable, and that FolderProblemText gives the matching
 * wording for each value. The first test builds a sandbox holding one empty folder and one plain
 * file. It then runs a table of paths through the check, passes a null pointer, and finally
 * confirms that the check left the folder empty.
 */
#include "support/FolderCheck.h"

#include "common/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(CheckWritableFolder, TellsWhatKeepsAFolderFromTakingFiles) {
    Sandbox sandbox;
    std::filesystem::create_directories(sandbox.path("videos"));
    sandbox.write("a-file", "not a folder");
    struct Row {
        std::string path;
        FolderProblem expected;
    };
    // A trailing slash does not change the verdict. A path under a folder that does not exist
    // ("gone/deeper") still counts as Missing rather than as some other failure.
    const Row rows[] = {
        {sandbox.path("videos"), FolderProblem::None},
        {sandbox.path("videos") + "/", FolderProblem::None},
        {"", FolderProblem::Missing},
        {sandbox.path("gone"), FolderProblem::Missing},
        {sandbox.path("gone/deeper"), FolderProblem::Missing},
        {sandbox.path("a-file"), FolderProblem::NotAFolder},
        {"/dev/null", FolderProblem::NotAFolder},
        // No file can be made here, not even by root.
        {"/sys", FolderProblem::NotWritable},
        {"/proc", FolderProblem::NotWritable},
        {"/proc/self", FolderProblem::NotWritable},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, CheckWritableFolder(row.path.c_str())) << row.path;
    // A null path is classed like the empty string, as Missing.
    EXPECT_EQ(FolderProblem::Missing, CheckWritableFolder(nullptr));
    // The check leaves nothing behind in the folder it wrote to.
    EXPECT_TRUE(std::filesystem::is_empty(sandbox.path("videos")));
}

TEST(FolderProblemText, SaysEachReasonAsTheMessagesDo) {
    // None maps to an empty text rather than to null; EXPECT_STREQ would fail on a null pointer.
    EXPECT_STREQ("", FolderProblemText(FolderProblem::None));
    EXPECT_STREQ("it does not exist", FolderProblemText(FolderProblem::Missing));
    EXPECT_STREQ("it is not a folder", FolderProblemText(FolderProblem::NotAFolder));
    EXPECT_STREQ("it cannot be written", FolderProblemText(FolderProblem::NotWritable));
}

} // namespace
