/*
 * Runs the helper program through RunChildProcess and checks each way a run can end: normal exit,
 * not started, time limit, cancel flag, refused or overlong output, and a kill through
 * EndChildProcess. Helped puts the helper's path before its orders. RunCollecting gathers the
 * output lines and the last error line. Background runs the child on its own thread, so a test can
 * read the published pid, end the child and join. The pid is the handshake between threads: tests
 * wait for it to become greater than 0 before acting, and expect it to be back at 0 once a run is
 * over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/ProcessState.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// A macro that must be defined at compile time. It is also what /proc/<pid>/cmdline shows once the
// helper runs.
constexpr char Helper[] = VIDFERRY_CHILD_HELPER;

std::vector<std::string> Helped(std::vector<std::string> orders) {
    orders.insert(orders.begin(), Helper);
    return orders;
}

struct Collected {
    std::vector<std::string> lines;
    ChildResult result;
};

// Options are taken by value, so caller settings such as a time limit stay, while outputLine and
// keepLastErrorLine are always overwritten.
Collected RunCollecting(const std::vector<std::string>& orders, ChildOptions options = {}) {
    Collected collected;
    options.outputLine = [&collected](std::string_view line) {
        collected.lines.emplace_back(line);
        return true;
    };
    options.keepLastErrorLine = true;
    collected.result = RunChildProcess(Helped(orders), options);
    return collected;
}

// Reads only up to the first NUL, which is the process's first argument. The result is empty if
// the process has gone.
std::string CommandLine(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text;
    std::getline(file, text, '\0');
    return text;
}

// Runs the helper on a thread with the given orders and options; join() waits for its end.
class Background {
public:
    Background(std::vector<std::string> orders, ChildOptions options)
        : options_(std::move(options)) {
        // Set before the thread starts, so the pid the runner publishes lands in this object's
        // member.
        options_.pid = &pid;
        thread_ = std::thread([this, orders = std::move(orders)] {
            result = RunChildProcess(Helped(orders), options_);
        });
    }
    // If join() was never reached, for example because an ASSERT failed, the child is killed
    // first. Without that, joining would wait forever on a hanging child.
    ~Background() {
        if (thread_.joinable()) {
            EndChildProcess(&pid);
            thread_.join();
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    void join() { thread_.join(); }

    std::atomic<int> pid{0};
    ChildResult result;

private:
    ChildOptions options_;
    std::thread thread_;
};

TEST(RunChildProcess, HandsOverOutputLinesAndTheLastErrorLine) {
    // "out:" gives an empty line, and the CR before the LF in "two\r\n" is dropped. The blank
    // error lines leave "ERROR: the reason" as the kept line. "last" has no line end but is still
    // handed over.
    const Collected run = RunCollecting({"out:one", "err:warning", "out:", "outraw:two\r\n",
                                         "err:ERROR: the reason", "errraw:\n  \n", "outraw:last",
                                         "exit:3"});
    EXPECT_EQ(run.result.end, ChildEnd::Exited);
    EXPECT_EQ(run.result.exitCode, 3);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"one", "", "two", "last"}));
    EXPECT_EQ(run.result.lastErrorLine, "ERROR: the reason");
}

TEST(RunChildProcess, HandsOverEveryErrorLineWhenAsked) {
    std::vector<std::string> errors;
    ChildOptions options;
    options.errorLine = [&errors](std::string_view line) { errors.emplace_back(line); };
    const ChildResult result = RunChildProcess(
        Helped({"err:first", "errraw:  \n", "out:not this", "errraw:second  \rthird\n",
                "errraw:last without a line end", "exit:0"}),
        options);
    // Blank-only lines are skipped, the CR splits "second  " from "third", and trailing blanks are
    // trimmed. The output line goes nowhere because no outputLine is set. lastErrorLine is
    // expected even without keepLastErrorLine.
    EXPECT_EQ(result.end, ChildEnd::Exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"first", "second", "third", "last without a line end"}));
    EXPECT_EQ(result.lastErrorLine, "last without a line end");
}

TEST(RunChildProcess, ReadsLargeOutputOnBothStreams) {
    // More than a pipe holds, so the child blocks unless both pipes are read as it writes.
    std::vector<std::string> orders;
    // Each stream gets about 2000 × 105 bytes, roughly 210 KB, far more than a default Linux pipe
    // buffer of 64 KiB.
    for (int i = 0; i < 2000; ++i) {
        orders.push_back("out:" + std::string(100, 'o') + std::to_string(i));
        orders.push_back("err:" + std::string(100, 'e') + std::to_string(i));
    }
    const Collected run = RunCollecting(orders);
    ASSERT_EQ(run.result.end, ChildEnd::Exited);
    // Exactly 2000 lines means none were lost or merged.
    ASSERT_EQ(run.lines.size(), 2000u);
    EXPECT_EQ(run.lines.back(), std::string(100, 'o') + "1999");
    EXPECT_EQ(run.result.lastErrorLine, std::string(100, 'e') + "1999");
}

TEST(RunChildProcess, ChildGetsNullInputAndNoDescriptorsOfOurs) {
    Sandbox box;
    // A descriptor without close-on-exec, as another part of the program might hold.
    const int leaked = ::open(box.write("file", "x").c_str(), O_RDONLY);
    // The helper's "fds" order lists descriptors from 3 on, so a bare "fds=" means the child holds
    // none of them, including this one.
    ASSERT_GE(leaked, 3);
    const Collected run = RunCollecting({"fds"});
    ::close(leaked);
    EXPECT_EQ(run.result.end, ChildEnd::Exited);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"fds="}));
}

TEST(RunChildProcess, ProgramsThatCannotRunAreNotStarted) {
    Sandbox box;
    const std::string text = box.write("text", "not a program\n");
    const std::string garbage = box.write("garbage", "\x7f" "ELF garbage");
    fs::permissions(garbage, fs::perms::owner_all);
    for (const std::string& program :
         {box.path("missing"), text, garbage, box.root().string(), std::string("vidferry-none")}) {
        SCOPED_TRACE(program);
        std::atomic<int> pid{0};
        ChildOptions options;
        options.pid = &pid;
        const ChildResult result = RunChildProcess({program}, options);
        EXPECT_EQ(result.end, ChildEnd::NotStarted);
        // A start that fails never publishes a pid.
        EXPECT_EQ(pid.load(), 0);
    }
    // An empty argument list is not started either.
    EXPECT_EQ(RunChildProcess({}).end, ChildEnd::NotStarted);
}

TEST(RunChildProcess, PublishesThePidOnlyOnceTheProgramRuns) {
    Background run({"hang"}, {});
    ASSERT_TRUE(WaitFor([&] { return run.pid.load() > 0; }, std::chrono::seconds(10)));
    // Published after the exec: the pid already shows the helper, never the forked copy of us.
    EXPECT_EQ(CommandLine(run.pid.load()), Helper);
    EndChildProcess(&run.pid);
    run.join();
    // A kill through EndChildProcess is still reported as Exited, with the code SignalExitBase +
    // SIGKILL.
    EXPECT_EQ(run.result.end, ChildEnd::Exited);
    EXPECT_EQ(run.result.exitCode, SignalExitBase + SIGKILL);
    // The runner sets the pid back to 0 once the child has been reaped.
    EXPECT_EQ(run.pid.load(), 0);
}

TEST(RunChildProcess, TimeLimitEndsAHangingChild) {
    ChildOptions options;
    // Long enough for a slow start (sanitizers, a loaded machine) to write its line first.
    options.timeLimit = std::chrono::seconds(2);
    options.keepLastErrorLine = true;
    const ChildResult result = RunChildProcess(Helped({"err:working", "hang"}), options);
    EXPECT_EQ(result.end, ChildEnd::TimedOut);
    EXPECT_EQ(result.exitCode, SignalExitBase + SIGKILL);
    // The error line written before the hang survives the kill.
    EXPECT_EQ(result.lastErrorLine, "working");
}

TEST(RunChildProcess, CancelFlagEndsTheChild) {
    std::atomic<std::uint8_t> cancel{0};
    ChildOptions options;
    options.cancel = &cancel;
    Background run({"hang"}, options);
    ASSERT_TRUE(WaitFor([&] { return run.pid.load() > 0; }, std::chrono::seconds(10)));
    // Raising the flag while the child runs ends it with Cancelled and the same kill exit code.
    cancel.store(1);
    run.join();
    EXPECT_EQ(run.result.end, ChildEnd::Cancelled);
    EXPECT_EQ(run.result.exitCode, SignalExitBase + SIGKILL);
}

TEST(RunChildProcess, CancelSetBeforeTheStartEndsTheChildAtOnce) {
    std::atomic<std::uint8_t> cancel{1};
    ChildOptions options;
    options.cancel = &cancel;
    // A flag already raised before the start also ends the run as Cancelled, even though the child
    // would hang.
    const ChildResult result = RunChildProcess(Helped({"hang"}), options);
    EXPECT_EQ(result.end, ChildEnd::Cancelled);
}

TEST(RunChildProcess, RefusedOrOverlongOutputEndsTheChild) {
    ChildOptions refusing;
    refusing.outputLine = [](std::string_view line) { return line != "enough"; };
    // The child would hang after "enough". It ends only because the refusal makes the runner stop
    // it.
    EXPECT_EQ(RunChildProcess(Helped({"out:a", "out:enough", "hang"}), refusing).end,
              ChildEnd::OutputRefused);

    ChildOptions capped;
    capped.outputLine = [](std::string_view) { return true; };
    capped.maxLineBytes = 1000;
    // 5000 bytes with no line end pass the 1000-byte limit before any line end can come, so the
    // run ends with LineTooLong.
    EXPECT_EQ(RunChildProcess(Helped({"fill:5000", "hang"}), capped).end, ChildEnd::LineTooLong);
}

TEST(RunChildProcess, ChildDiesWithTheProgramThatRanIt) {
    // The helper runs a child of its own through the runner; killing the helper with SIGKILL
    // (no handler, no clean-up) must take that child along.
    std::atomic<int> grandchild{0};
    ChildOptions options;
    // The runner order prints the grandchild's pid as its only output line.
    options.outputLine = [&grandchild](std::string_view line) {
        grandchild.store(std::stoi(std::string(line)));
        return true;
    };
    Background run({"runner"}, options);
    ASSERT_TRUE(WaitFor([&] { return grandchild.load() > 0 && run.pid.load() > 0; },
                        std::chrono::seconds(10)));
    const int orphan = grandchild.load();
    // Confirms the pid really belongs to a running helper before the test relies on it.
    ASSERT_EQ(CommandLine(orphan), Helper);
    EndChildProcess(&run.pid);
    run.join();
    EXPECT_EQ(run.result.exitCode, SignalExitBase + SIGKILL);
    // Polled, because the grandchild's end is not synchronous with the helper's death.
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(orphan); }, std::chrono::seconds(10)));
}

TEST(RunHiddenAndWait, ReportsTheExitCode) {
    int exitCode = -1;
    // The output is ignored, and the exit code is stored through the pointer.
    EXPECT_TRUE(RunHiddenAndWait(Helped({"out:ignored", "exit:7"}), &exitCode));
    EXPECT_EQ(exitCode, 7);
    // A program that cannot start makes the call return false.
    EXPECT_FALSE(RunHiddenAndWait({"vidferry-no-such-program"}, &exitCode));
}

TEST(EndChildProcess, WithoutARunningChildDoesNothing) {
    std::atomic<int> none{0};
    // With a pid of 0 the call leaves it at 0, and a null pointer is accepted.
    EndChildProcess(&none);
    EXPECT_EQ(none.load(), 0);
    EndChildProcess(nullptr);
}

} // namespace
