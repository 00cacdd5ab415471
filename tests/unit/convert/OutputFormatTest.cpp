/*
 * Checks that NameOutputContainer reads the extension of the final name and puts a matching "-f"
 * container just before the last argument, which is the output path. The extension is matched
 * without letter case, so "a.M4A" gives ipod, and a dot in a folder name is not an extension. The
 * list is left unchanged when the extension is unknown or absent, when "-f" already follows the
 * last input, or when the output is the only argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/OutputFormat.h"

namespace {

using Arguments = std::vector<std::string>;

TEST(NameOutputContainer, TheOutputsExtensionNamesTheContainerBeforeTheOutputPath) {
    struct Row {
        const char* name;
        Arguments given;
        std::string finalName;
        Arguments expected;
    };
    const std::vector<Row> rows = {
        {"classic line",
         {"ffmpeg", "-y", "-i", "in.flv", "-b:v", "800k", "/o/.a.avi.vidferry-part"},
         "/o/a.avi",
         {"ffmpeg", "-y", "-i", "in.flv", "-b:v", "800k", "-f", "avi", "/o/.a.avi.vidferry-part"}},
        {"m4a is the ipod muxer",
         {"ffmpeg", "-i", "in", "w"},
         "a.M4A",
         {"ffmpeg", "-i", "in", "-f", "ipod", "w"}},
        {"mkv",
         {"ffmpeg", "-i", "in", "w"},
         "/x.y/a b.mkv",
         {"ffmpeg", "-i", "in", "-f", "matroska", "w"}},
        {"a container named already",
         {"ffmpeg", "-i", "in", "-f", "psp", "w"},
         "a.mp4",
         {"ffmpeg", "-i", "in", "-f", "psp", "w"}},
        {"-f of an input only",
         {"ffmpeg", "-f", "flv", "-i", "in", "w"},
         "a.mpg",
         {"ffmpeg", "-f", "flv", "-i", "in", "-f", "mpeg", "w"}},
        {"an input path that reads -f",
         {"ffmpeg", "-i", "-f", "w"},
         "a.wav",
         {"ffmpeg", "-i", "-f", "-f", "wav", "w"}},
        {"unknown extension", {"ffmpeg", "-i", "in", "w"}, "a.xyz", {"ffmpeg", "-i", "in", "w"}},
        {"no extension", {"ffmpeg", "-i", "in", "w"}, "/a.b/c", {"ffmpeg", "-i", "in", "w"}},
        {"output only", {"w"}, "a.avi", {"w"}},
    };
    for (const Row& row : rows) {
        Arguments arguments = row.given;
        // The call edits the vector through the pointer, so each row works on its own copy of the
        // given arguments.
        NameOutputContainer(&arguments, row.finalName);
        // The row name goes into the failure message, so a failing row can be told apart from the
        // others.
        EXPECT_EQ(arguments, row.expected) << row.name;
    }
}

} // namespace
