// Running an outside program as a hidden child process (the encoder, the extractor) and
// waiting for it: argument vector, no shell, nothing inherited, ended with the program.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The exit code reported for a child ended by a signal, as shells report it, and for one whose
// end could not be observed.
inline constexpr int SignalExitBase = 128;
inline constexpr int ChildLostExitCode = 255;
// How often a child's run looks at its cancel flag.
inline constexpr int ChildCancelPollMs = 50;
// The longest last error line kept; the rest of a longer line is dropped.
inline constexpr std::size_t ChildErrorLineLimit = 1000;

enum class ChildEnd {
    NotStarted,    // not found, not executable, or the system refused the process
    Exited,        // ended by itself or by a signal (EndChildProcess included)
    TimedOut,      // still running at the time limit: killed
    Cancelled,     // the cancel flag was set: killed
    OutputRefused, // the line callback wanted no more: killed
    LineTooLong,   // a line of standard output outgrew maxLineBytes: killed
};

struct ChildOptions {
    // While the child runs (from its exec on), its pid; 0 again before the pid is released.
    std::atomic<int>* pid = nullptr;
    // When set, standard output is read and handed over line by line (without the line end;
    // a last line without one counts too). Returning false ends the child.
    std::function<bool(std::string_view line)> outputLine;
    std::size_t maxLineBytes = std::size_t{1} << 20;
    // When set, standard error is read and its last non-empty line kept in the result.
    bool keepLastErrorLine = false;
    // When set, standard error is read and each line that holds more than blanks is handed over
    // (trailing blanks cut, at most ChildErrorLineLimit bytes), the last one kept as above.
    std::function<void(std::string_view line)> errorLine;
    // Zero: no limit.
    std::chrono::milliseconds timeLimit{0};
    // A flag another thread may set to end the child (looked at every ChildCancelPollMs).
    const std::atomic<std::uint8_t>* cancel = nullptr;
};

struct ChildResult {
    ChildEnd end = ChildEnd::NotStarted;
    // The exit code, or SignalExitBase + the signal number (also for the kills above).
    int exitCode = ChildLostExitCode;
    std::string lastErrorLine;
};

// Starts arguments[0] (looked up on PATH when it holds no '/') with that argument vector: no
// shell, standard input on /dev/null, output and error on /dev/null unless options read them,
// no inherited descriptors, no blocked signals, SIGPIPE at its default; waits for its end.
// The child is killed when the thread that started it ends, so it never outlives the program.
ChildResult RunChildProcess(const std::vector<std::string>& arguments,
                            const ChildOptions& options = {});

// True for a regular file that this process may execute.
bool IsExecutableFile(const std::string& path);

// The file that RunChildProcess executes for name: name itself when it holds a '/', else the
// first executable file of that name in a folder of PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// RunChildProcess with nothing read: false when it could not be started, otherwise the exit
// code in *exitCode.
bool RunHiddenAndWait(const std::vector<std::string>& arguments, int* exitCode,
                      std::atomic<int>* pid = nullptr);

// Kills the process whose pid a run published in *pid, if it is still running; the run does not
// release the pid until the signal has been sent (the value is negative meanwhile). For Stop and
// shutdown.
void EndChildProcess(std::atomic<int>* pid);
