// The real program ended by a signal still runs its shutdown and saves both data files.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "support/FixedTexts.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts a copy of the program outside the build tree, so no portable marker applies and its
// data goes to <sandbox>/data/Vidferry.
pid_t StartProgram(const Sandbox& sandbox) {
    const fs::path program = sandbox.root() / "bin" / "vidferry";
    fs::create_directories(program.parent_path());
    fs::copy_file(VIDFERRY_PROGRAM, program);

    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen",
                                            "XDG_DATA_HOME=" + sandbox.path("data"),
                                            "HOME=" + sandbox.root().string()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("XDG_DATA_HOME=", 0) != 0 &&
            text.rfind("HOME=", 0) != 0)
            environment.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);

    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

// Waits for the child to end; its wait status, or -1 when it is still running at the deadline.
int WaitForExit(pid_t pid, std::chrono::milliseconds deadline) {
    int status = -1;
    const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, deadline);
    return ended ? status : -1;
}

class TerminationTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationTest, SignalEndsTheProgramThroughItsShutdown) {
    Sandbox sandbox;
    const fs::path data = sandbox.root() / "data" / "Vidferry";
    const pid_t pid = StartProgram(sandbox);
    ASSERT_GT(pid, 0);
    // The signals are taken before the window's start-up repairs the folders; the data files
    // are written only by the shutdown.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(data / "Temp"); }, std::chrono::seconds(30)));
    EXPECT_FALSE(fs::exists(data / SettingsFileName));

    ASSERT_EQ(::kill(pid, GetParam()), 0);
    const int status = WaitForExit(pid, std::chrono::seconds(30));
    if (status == -1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(data / SettingsFileName));
    EXPECT_TRUE(fs::exists(data / EntryListFileName));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

} // namespace
