// A second start of the real program hands its arguments to the window that owns its data folder
// and ends; a start for another data folder, or after the owner was killed, gets a window of its
// own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "common/ProgramProcess.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "entries/EntryList.h"
#include "site/UpdateCheck.h"
#include "store/EntryListFile.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr char FirstAddress[] = "http://www.youtube.com/watch?v=first";
constexpr char SecondAddress[] = "http://www.youtube.com/watch?v=second";

struct Stored {
    std::string source;
    int kind;
    bool operator==(const Stored&) const = default;
};

class SecondStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(box.path("bin"));
        fs::copy_file(VIDFERRY_PROGRAM, program());
        fs::create_directories(box.path("run"));
        fs::permissions(box.path("run"), fs::perms::owner_all);
        fs::create_directories(box.path("work"));
    }

    std::string program() const { return box.path("bin/vidferry"); }
    // The per-user data folder of a start with XDG_DATA_HOME=<box>/<home>.
    fs::path dataFolder(const std::string& home = "data") const {
        return box.root() / home / "Vidferry";
    }

    // No tips and no update check, so that nothing but the test's own work runs.
    void writeSettings(const std::string& home = "data") const {
        fs::create_directories(dataFolder(home));
        AppSettings settings{};
        SetDefaultSettings(&settings);
        settings.showTips = 0;
        settings.checkForUpdates = 0;
        ASSERT_EQ(SaveSettings(&settings, (dataFolder(home) / SettingsFileName).c_str()), 1);
    }

    std::unique_ptr<ProgramProcess> start(const std::vector<std::string>& arguments,
                                          const std::string& home = "data") const {
        return std::make_unique<ProgramProcess>(
            program(), arguments,
            std::vector<std::string>{"QT_QPA_PLATFORM=offscreen",
                                     "XDG_DATA_HOME=" + box.path(home),
                                     "HOME=" + box.root().string(),
                                     "XDG_RUNTIME_DIR=" + box.path("run"),
                                     // Downloads fail at once: nothing listens there.
                                     "http_proxy=http://127.0.0.1:9", "no_proxy="},
            box.path("work"));
    }

    // The sockets in the runtime folder that a program answers on.
    int answeringSockets() const {
        int count = 0;
        for (const auto& item : fs::directory_iterator(box.path("run"))) {
            if (item.path().filename().string().rfind("vidferry-", 0) != 0) continue;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = item.path().string();
            if (fd >= 0 && path.size() < sizeof address.sun_path) {
                path.copy(address.sun_path, path.size());
                if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                    ++count;
            }
            if (fd >= 0) ::close(fd);
        }
        return count;
    }

    // Ends a program as the session does and reads the entries its shutdown saved.
    std::vector<Stored> endAndReadEntries(ProgramProcess& owner, const std::string& home = "data") {
        EXPECT_TRUE(owner.signal(SIGTERM));
        EXPECT_TRUE(owner.endedCleanly(seconds(30)));
        OwnedEntryList list(CreateEntryList());
        LoadEntryList(list.get(), (dataFolder(home) / EntryListFileName).c_str());
        std::vector<Stored> stored;
        for (int i = 0; i < EntryCount(list.get()); ++i)
            stored.push_back({EntryAt(list.get(), i)->source, EntryAt(list.get(), i)->sourceKind});
        return stored;
    }

    Sandbox box;
};

TEST_F(SecondStartTest, HandsItsArgumentsToTheRunningWindowAndEnds) {
    writeSettings();
    const std::string file = box.write("work/holiday clip.mp4", "not really a video");
    auto owner = start({FirstAddress});
    ASSERT_TRUE(owner->started());
    ASSERT_TRUE(WaitFor([&] { return answeringSockets() == 1; }, seconds(30)));

    // A file named relative to the later start's working folder, and an address.
    auto later = start({"holiday clip.mp4", SecondAddress});
    ASSERT_TRUE(later->endedCleanly(seconds(30)));
    EXPECT_TRUE(owner->running());

    std::vector<Stored> entries = endAndReadEntries(*owner);
    const std::vector<Stored> expected = {{FirstAddress, SourceWatchPage},
                                          {file, SourceLocalFile},
                                          {SecondAddress, SourceWatchPage}};
    EXPECT_EQ(entries, expected);
}

TEST_F(SecondStartTest, AnotherDataFolderGetsAWindowOfItsOwn) {
    writeSettings("data");
    writeSettings("other");
    auto first = start({});
    ASSERT_TRUE(WaitFor([&] { return answeringSockets() == 1; }, seconds(30)));
    auto second = start({}, "other");
    // Two owners answer, each for its own data folder.
    ASSERT_TRUE(WaitFor([&] { return answeringSockets() == 2; }, seconds(30)));
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(second->running());
    EXPECT_TRUE(endAndReadEntries(*first).empty());
    EXPECT_TRUE(endAndReadEntries(*second, "other").empty());
}

TEST_F(SecondStartTest, KilledOwnerLeavesNoClaimBehind) {
    writeSettings();
    auto killed = start({});
    ASSERT_TRUE(WaitFor([&] { return answeringSockets() == 1; }, seconds(30)));
    ASSERT_TRUE(killed->signal(SIGKILL));
    ASSERT_NE(killed->waitForExit(seconds(30)), -1);
    // Its socket file stays behind, and nobody answers on it.
    ASSERT_EQ(answeringSockets(), 0);

    auto owner = start({});
    ASSERT_TRUE(WaitFor([&] { return answeringSockets() == 1; }, seconds(30)));
    auto later = start({SecondAddress});
    ASSERT_TRUE(later->endedCleanly(seconds(30)));
    EXPECT_EQ(endAndReadEntries(*owner), (std::vector<Stored>{{SecondAddress, SourceWatchPage}}));
}

} // namespace
