// The extractor's answer to whether it takes a JavaScript runtime, kept per copy in the cache
// folder: asked once per copy as it is, again when the copy changes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "common/Sandbox.h"
#include "jobs/ExtractorAnswers.h"

namespace {

// A stand-in extractor that counts its runs in a file beside it and names the option or not.
std::string WriteStandIn(const Sandbox& box, const std::string& name, bool knows) {
    const std::string path = box.write(
        name, "#!/bin/sh\necho run >> \"$0.runs\"\necho '  " +
                  std::string(knows ? "--js-runtimes RUNTIMES" : "--no-js-runtimes-here x") +
                  "'\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

std::size_t Runs(const std::string& standIn) {
    const std::string text = Sandbox::read(standIn + ".runs");
    return text.size() / 4;
}

TEST(ExtractorAnswers, EachCopyIsAskedOnceUntilItChanges) {
    Sandbox box;
    const std::string answers = ExtractorAnswersPath(box.path("cache/deeper").c_str());
    const std::string first = WriteStandIn(box, "yt-dlp", true);
    const std::string second = WriteStandIn(box, "other-yt-dlp", false);

    EXPECT_TRUE(ExtractorKnowsJsRuntimesKept(first, answers));
    EXPECT_FALSE(ExtractorKnowsJsRuntimesKept(second, answers));
    EXPECT_TRUE(ExtractorKnowsJsRuntimesKept(first, answers));
    EXPECT_FALSE(ExtractorKnowsJsRuntimesKept(second, answers));
    EXPECT_EQ(Runs(first), 1u);
    EXPECT_EQ(Runs(second), 1u);

    // An update replaces the copy: another size (and time), so it is asked again.
    WriteStandIn(box, "yt-dlp", false);
    EXPECT_FALSE(ExtractorKnowsJsRuntimesKept(first, answers));
    EXPECT_FALSE(ExtractorKnowsJsRuntimesKept(first, answers));
    EXPECT_EQ(Runs(first), 2u);
    EXPECT_FALSE(ExtractorKnowsJsRuntimesKept(second, answers));
    EXPECT_EQ(Runs(second), 1u);

    // A damaged file is no answer; nowhere to keep one asks every time.
    box.write("cache/deeper/extractor-answers", "vidferry-extractor-answers 1\n12 x\n");
    EXPECT_FALSE(ExtractorKnowsJsRuntimesKept(second, answers));
    EXPECT_FALSE(ExtractorKnowsJsRuntimesKept(second, ""));
    EXPECT_FALSE(ExtractorKnowsJsRuntimesKept(second, answers));
    EXPECT_EQ(Runs(second), 3u);
}

} // namespace
