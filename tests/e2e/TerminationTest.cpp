// The real program ended by a signal still runs its shutdown and saves both data files.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ProgramProcess.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "support/FixedTexts.h"

namespace {

namespace fs = std::filesystem;

// Starts a copy of the program outside the build tree, so no portable marker applies and its
// data goes to <sandbox>/data/Vidferry.
std::unique_ptr<ProgramProcess> StartProgram(const Sandbox& sandbox) {
    const fs::path program = sandbox.root() / "bin" / "vidferry";
    fs::create_directories(program.parent_path());
    fs::copy_file(VIDFERRY_PROGRAM, program);
    return std::make_unique<ProgramProcess>(
        program.string(), std::vector<std::string>{},
        std::vector<std::string>{"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + sandbox.path("data"),
                                 "HOME=" + sandbox.root().string(),
                                 "XDG_RUNTIME_DIR=" + sandbox.path("run")});
}

class TerminationTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationTest, SignalEndsTheProgramThroughItsShutdown) {
    Sandbox sandbox;
    const fs::path data = sandbox.root() / "data" / "Vidferry";
    fs::create_directories(sandbox.path("run"));
    fs::permissions(sandbox.path("run"), fs::perms::owner_all);
    const auto program = StartProgram(sandbox);
    ASSERT_TRUE(program->started());
    // The signals are taken before the window's start-up repairs the folders; the data files
    // are written only by the shutdown.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(data / "Temp"); }, std::chrono::seconds(30)));
    EXPECT_FALSE(fs::exists(data / SettingsFileName));

    ASSERT_TRUE(program->signal(GetParam()));
    const int status = program->waitForExit(std::chrono::seconds(30));
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(data / SettingsFileName));
    EXPECT_TRUE(fs::exists(data / EntryListFileName));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

} // namespace
