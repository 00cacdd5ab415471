// The real program ended by a signal still runs its shutdown and saves both data files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/ProcessState.h"
#include "common/ProgramProcess.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "convert/InputDuration.h"
#include "convert/OutputName.h"
#include "entries/EntryList.h"
#include "store/EntryListFile.h"
#include "support/ChildProcess.h"
#include "support/FixedTexts.h"

namespace {

namespace fs = std::filesystem;

// Starts a copy of the program outside the build tree, so no portable marker applies and its
// data goes to <sandbox>/data/Vidferry.
std::unique_ptr<ProgramProcess> StartProgram(const Sandbox& sandbox,
                                             const std::vector<std::string>& arguments = {}) {
    const fs::path program = sandbox.root() / "bin" / "vidferry";
    fs::create_directories(program.parent_path());
    if (!fs::exists(program)) fs::copy_file(VIDFERRY_PROGRAM, program);
    return std::make_unique<ProgramProcess>(
        program.string(), arguments,
        std::vector<std::string>{
            "QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + sandbox.path("data"),
            "HOME=" + sandbox.root().string(), "XDG_RUNTIME_DIR=" + sandbox.path("run")});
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

// The message about a damaged list waits for the user; a signal must still end the program,
// and its shutdown still writes a whole list in the damaged one's place.
TEST_P(TerminationTest, SignalEndsTheProgramWhileTheDamagedListMessageShows) {
    Sandbox sandbox;
    const fs::path data = sandbox.root() / "data" / "Vidferry";
    fs::create_directories(data);
    fs::create_directories(sandbox.path("run"));
    fs::permissions(sandbox.path("run"), fs::perms::owner_all);
    // The count claims five records; none follows.
    const std::string damaged = std::string(EntryListSignature) + std::string(4, '\0') + "\x05";
    sandbox.write((data / EntryListFileName).string(), damaged + '\0');
    const auto program = StartProgram(sandbox);
    ASSERT_TRUE(program->started());
    // The copy is kept just before the message shows.
    const fs::path kept = data / (std::string(EntryListFileName) + ".damaged");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(kept); }, std::chrono::seconds(30)));

    ASSERT_TRUE(program->signal(GetParam()));
    const int status = program->waitForExit(std::chrono::seconds(30));
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Sandbox::read(kept.string()), damaged + '\0');
    EXPECT_EQ(Sandbox::read((data / EntryListFileName).string()),
              std::string(EntryListSignature) + std::string(6, '\0'));
    EXPECT_TRUE(fs::exists(data / SettingsFileName));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// Feeds a clip to the encoder through a FIFO in two parts, so that a test decides how far the
// encoder got when the program is killed.
class FifoFeeder {
public:
    FifoFeeder(std::string path, std::string bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)), thread_([this] { feed(); }) {}
    ~FifoFeeder() {
        release_.store(true);
        // Lets go a writer that still waits for its reader.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_.join();
        if (fd >= 0) ::close(fd);
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    bool halfWritten() const { return halfWritten_.load(); }
    void writeTheRest() { rest_.store(true); }
    bool allWritten() const { return allWritten_.load(); }

private:
    void feed() {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return;
        const std::size_t half = bytes_.size() / 2;
        if (write(fd, 0, half)) {
            halfWritten_.store(true);
            WaitFor([this] { return rest_.load() || release_.load(); }, std::chrono::seconds(60));
            if (!release_.load() && write(fd, half, bytes_.size() - half)) allWritten_.store(true);
        }
        ::close(fd);
    }
    bool write(int fd, std::size_t from, std::size_t count) {
        while (count > 0) {
            const ssize_t n = ::write(fd, bytes_.data() + from, count);
            if (n <= 0) return false; // the reader was killed (SIGPIPE is ignored)
            from += static_cast<std::size_t>(n);
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }

    const std::string path_;
    const std::string bytes_;
    std::atomic<bool> release_{false};
    std::atomic<bool> rest_{false};
    std::atomic<bool> halfWritten_{false};
    std::atomic<bool> allWritten_{false};
    std::thread thread_;
};

// True once the process has a handler for the signal (its start-up installed it).
bool CatchesSignal(int pid, int number) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (number - 1) & 1) != 0;
    }
    return false;
}

std::int64_t FileSize(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// After a start and a clean end: every file in the destination is the whole output of an entry
// the list calls OK, and every OK entry's output is there.
void ExpectOnlyWholeOutputsOfOkEntries(const fs::path& data, const fs::path& destination,
                                       std::int64_t clipUs) {
    OwnedEntryList list(CreateEntryList());
    ASSERT_EQ(LoadEntryList(list.get(), (data / EntryListFileName).c_str()), 1);
    std::map<std::string, int> statusOf;
    for (int i = 0; i < EntryCount(list.get()); ++i) {
        char output[1024];
        CopyEntryOutputPath(EntryAt(list.get(), i), output, sizeof output);
        if (output[0] != '\0') statusOf[output] = EntryAt(list.get(), i)->status.load();
        if (EntryAt(list.get(), i)->status.load() == StatusOk) {
            EXPECT_TRUE(fs::exists(output)) << "an OK entry without its output: " << output;
        }
    }
    for (const auto& item : fs::directory_iterator(destination)) {
        const std::string path = item.path().string();
        SCOPED_TRACE(path);
        EXPECT_FALSE(IsWorkingName(item.path().filename().c_str()));
        ASSERT_EQ(statusOf.count(path), 1u) << "no entry claims it";
        EXPECT_EQ(statusOf[path], StatusOk);
        EXPECT_NEAR(static_cast<double>(InputDurationUs("ffmpeg", path.c_str())),
                    static_cast<double>(clipUs), 300000.0)
            << "not whole";
    }
}

// kill -9 while conversions run, at several moments, each followed by a new start: only whole
// outputs of entries shown OK remain, and no encoder outlives the program.
TEST(KillTest, KillsWhileConvertingLeaveOnlyWholeOutputsOfOkEntries) {
    std::signal(SIGPIPE, SIG_IGN);
    Sandbox sandbox;
    const fs::path data = sandbox.root() / "data" / "Vidferry";
    // Installed (not portable), results go to the videos folder of the sandbox's home.
    const fs::path destination = sandbox.root() / "Videos" / "Vidferry";
    fs::create_directories(sandbox.path("run"));
    fs::permissions(sandbox.path("run"), fs::perms::owner_all);
    const std::string clip = sandbox.path("clip.flv");
    int exitCode = -1;
    ASSERT_TRUE(RunHiddenAndWait({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                  "testsrc=size=160x120:rate=10:duration=2", "-f", "lavfi", "-i",
                                  "sine=duration=2", "-shortest", clip},
                                 &exitCode));
    ASSERT_EQ(exitCode, 0);
    const std::string bytes = Sandbox::read(clip);
    const std::int64_t clipUs = InputDurationUs("ffmpeg", clip.c_str());
    ASSERT_GT(clipUs, 0);

    enum class Moment { WorkingFileMade, HalfEncoded, FinalNameAppears, SoonAfterTheLastByte };
    std::mt19937 random(std::random_device{}());
    int trial = 0;
    for (const Moment moment : {Moment::WorkingFileMade, Moment::HalfEncoded,
                                Moment::FinalNameAppears, Moment::SoonAfterTheLastByte}) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string name = "clip" + std::to_string(trial++);
        const std::string fifo = sandbox.path(name + ".flv");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        FifoFeeder feeder(fifo, bytes);
        const auto program = StartProgram(sandbox, {fifo});
        ASSERT_TRUE(program->started());
        const fs::path final = destination / (name + ".mp4");
        const fs::path working = WorkingOutputPath(final.c_str());
        ASSERT_TRUE(WaitFor([&] { return fs::exists(working); }, std::chrono::seconds(30)));
        ASSERT_TRUE(WaitFor([&] { return !ChildrenOf(program->pid(), "ffmpeg").empty(); },
                            std::chrono::seconds(30)));
        switch (moment) {
        case Moment::WorkingFileMade:
            break;
        case Moment::HalfEncoded:
            ASSERT_TRUE(WaitFor([&] { return feeder.halfWritten(); }, std::chrono::seconds(30)));
            // The muxer may hold its first bytes back; the encoder runs either way.
            WaitFor([&] { return FileSize(working) > 0; }, std::chrono::seconds(3));
            break;
        case Moment::FinalNameAppears:
            feeder.writeTheRest();
            ASSERT_TRUE(WaitFor([&] { return fs::exists(final); }, std::chrono::seconds(30),
                                [] { std::this_thread::yield(); }));
            break;
        case Moment::SoonAfterTheLastByte:
            feeder.writeTheRest();
            ASSERT_TRUE(WaitFor([&] { return feeder.allWritten(); }, std::chrono::seconds(30)));
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
            break;
        }
        const std::vector<int> encoders = ChildrenOf(program->pid(), "ffmpeg");
        ASSERT_TRUE(program->signal(SIGKILL));
        ASSERT_NE(program->waitForExit(std::chrono::seconds(30)), -1);
        for (const int encoder : encoders)
            EXPECT_TRUE(WaitFor([&] { return ProcessGone(encoder); }, std::chrono::seconds(10)))
                << "the encoder " << encoder << " outlived the program";
    }

    // The next start settles what the kills left; its end saves the list.
    const auto program = StartProgram(sandbox);
    ASSERT_TRUE(program->started());
    ASSERT_TRUE(
        WaitFor([&] { return CatchesSignal(program->pid(), SIGTERM); }, std::chrono::seconds(30)));
    ASSERT_TRUE(program->signal(SIGTERM));
    ASSERT_TRUE(program->endedCleanly(std::chrono::seconds(30)));
    ExpectOnlyWholeOutputsOfOkEntries(data, destination, clipUs);
}

} // namespace
