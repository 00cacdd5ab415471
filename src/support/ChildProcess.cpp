#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/ChildOutput.h"
#include "support/FileDescriptor.h"

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

bool IsExecutableFile(const std::string& path) {
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

namespace {

// A descriptor of ours at 3 or above, so that the child's dup2 onto 0, 1 and 2 never meets it
// there (a program started with closed standard streams hands out those numbers).
int AboveStandardStreams(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

struct Pipe {
    std::optional<FileDescriptor> read;
    std::optional<FileDescriptor> write;
    bool open() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        read.emplace(AboveStandardStreams(ends[0]));
        write.emplace(AboveStandardStreams(ends[1]));
        return read->get() >= 0 && write->get() >= 0;
    }
};

// Everything the child needs, prepared before the fork.
struct ChildPlan {
    std::string program;
    std::vector<char*> argv;
    int input = -1;
    int output = -1;
    int error = -1;
    int status = -1;
    pid_t parent = 0;
    int highestDescriptor = 0;
};

// Runs in the forked child: only async-signal-safe calls until execve.
[[noreturn]] void BecomeChild(const ChildPlan& plan) {
    // The child is killed when the thread that forked it ends, and that thread waits for it;
    // so it cannot outlive the program, even when the program is killed with SIGKILL. The
    // check after it catches a parent that died before the request was made.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != plan.parent) ::_exit(127);

    // The parent's handlers must not run here; SIGPIPE gets its default back, since a network
    // library may have ignored it.
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action;
        if (::sigaction(signal, nullptr, &action) != 0) continue;
        const bool caught = (action.sa_flags & SA_SIGINFO) != 0 ||
                            (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
        if (caught || (signal == SIGPIPE && action.sa_handler == SIG_IGN)) {
            struct sigaction defaults {};
            defaults.sa_handler = SIG_DFL;
            ::sigaction(signal, &defaults, nullptr);
        }
    }

    int failure = 0;
    if (::dup2(plan.input, STDIN_FILENO) < 0 || ::dup2(plan.output, STDOUT_FILENO) < 0 ||
        ::dup2(plan.error, STDERR_FILENO) < 0)
        failure = errno;
    // Every other descriptor is closed by the exec, the status pipe's end included.
    if (failure == 0 && ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = STDERR_FILENO + 1; fd <= plan.highestDescriptor; ++fd)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (failure == 0) {
        ::execve(plan.program.c_str(), plan.argv.data(), environ);
        failure = errno;
    }
    [[maybe_unused]] const ssize_t written = ::write(plan.status, &failure, sizeof failure);
    ::_exit(127);
}

int HighestDescriptor() {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65535;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) - 1;
}

// Forks and execs; returns the child's pid once the exec has happened (the exec closed the
// status pipe), or -1 when the child could not be made or its exec failed (then it is reaped).
pid_t StartChild(const ChildPlan& plan, Pipe& status) {
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    // No signal handler of ours may run in the child before it has reset them.
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) BecomeChild(plan);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0) return -1;

    // Our copy of the write end must go, or the read below never sees the end of the pipe.
    status.write.reset();
    int failure = 0;
    std::size_t got = 0;
    while (got < sizeof failure) {
        const ssize_t n = ::read(status.read->get(), reinterpret_cast<char*>(&failure) + got,
                                 sizeof failure - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == 0) return pid;
    int ignored = 0;
    while (::waitpid(pid, &ignored, 0) == -1 && errno == EINTR) {
    }
    return -1;
}

void Unpublish(std::atomic<int>* published, int pid) {
    if (published == nullptr) return;
    int expected = pid;
    while (!published->compare_exchange_weak(expected, 0, std::memory_order_acq_rel)) {
        // EndChildProcess holds -pid while it signals: wait until it gives the pid back. Any
        // other value is not ours to clear.
        if (expected != -pid && expected != pid) return;
        expected = pid;
        std::this_thread::yield();
    }
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
    }
    if (reaped != pid) return ChildLostExitCode;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return SignalExitBase + WTERMSIG(status);
    return ChildLostExitCode;
}

bool HasExited(pid_t pid, bool block) {
    siginfo_t info{};
    const int options = WEXITED | WNOWAIT | (block ? 0 : WNOHANG);
    int result;
    while ((result = ::waitid(P_PID, static_cast<id_t>(pid), &info, options)) == -1 &&
           errno == EINTR) {
    }
    // An error means there is nothing left to wait for.
    return result != 0 || info.si_pid == pid;
}

// Watches a started child until it has ended: its pipes, its time limit, its cancel flag.
class ChildWatch {
public:
    ChildWatch(pid_t pid, const ChildOptions& options, FileDescriptor* output,
               FileDescriptor* error)
        : pid_(pid), options_(options), output_(output), error_(error),
          lines_(options.outputLine, options.maxLineBytes), errorLine_(options.errorLine) {
        if (options.timeLimit.count() > 0) deadline_ = Clock::now() + options.timeLimit;
        // A pidfd lets one poll wait for the pipes and the end together.
        process_.emplace(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
        for (FileDescriptor* pipe : {output_, error_})
            if (pipe != nullptr) ::fcntl(pipe->get(), F_SETFL, O_NONBLOCK);
    }

    // Returns how the run ended, before the child is reaped.
    ChildEnd watch() {
        for (;;) {
            // Looked at before the first wait too: a cancel may come before the pid was out.
            checkLimits();
            if (ended()) break;
            pollfd fds[3];
            nfds_t count = 0;
            const int outputAt = add(fds, count, output_);
            const int errorAt = add(fds, count, error_);
            const int processAt = process_->get() >= 0 ? add(fds, count, &*process_) : -1;
            int result;
            while ((result = ::poll(fds, count, timeout())) == -1 && errno == EINTR) {
            }
            if (outputAt >= 0 && fds[outputAt].revents != 0) drainOutput();
            if (errorAt >= 0 && fds[errorAt].revents != 0) drainError();
            if (processAt >= 0 && fds[processAt].revents != 0) exited_ = true;
        }
        // What the child wrote before it ended is still in the pipes.
        if (output_ != nullptr) drainOutput();
        if (error_ != nullptr) drainError();
        if (end_ == ChildEnd::Exited) lines_.finish();
        if (end_ == ChildEnd::Exited && lines_.refused()) end_ = ChildEnd::OutputRefused;
        errorLine_.finish();
        return end_;
    }

    std::string lastErrorLine() const { return errorLine_.last(); }

private:
    static int add(pollfd* fds, nfds_t& count, const FileDescriptor* fd) {
        if (fd == nullptr || fd->get() < 0) return -1;
        fds[count] = pollfd{fd->get(), POLLIN, 0};
        return static_cast<int>(count++);
    }

    bool ended() {
        if (exited_) return true;
        // Without a pidfd (an old kernel) the end is looked for at each wake-up; once both
        // pipes are closed a plain wait is enough when nothing else needs watching.
        if (process_->get() < 0) {
            const bool pipesOpen = (output_ != nullptr && output_->get() >= 0) ||
                                   (error_ != nullptr && error_->get() >= 0);
            const bool block = !pipesOpen && !deadline_ && options_.cancel == nullptr;
            exited_ = HasExited(pid_, block);
        }
        return exited_;
    }

    int timeout() const {
        int wait = -1;
        if (options_.cancel != nullptr) wait = ChildCancelPollMs;
        if (process_->get() < 0) wait = wait < 0 ? 20 : std::min(wait, 20);
        if (deadline_) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - Clock::now());
            const int ms = static_cast<int>(std::max<std::int64_t>(0, left.count()));
            wait = wait < 0 ? ms : std::min(wait, ms);
        }
        return wait;
    }

    void kill(ChildEnd why) {
        if (end_ != ChildEnd::Exited) return;
        end_ = why;
        // Not yet reaped, so the pid is still this child's.
        ::kill(pid_, SIGKILL);
    }

    void checkLimits() {
        if (options_.cancel != nullptr && options_.cancel->load() != 0) kill(ChildEnd::Cancelled);
        if (deadline_ && Clock::now() >= *deadline_) kill(ChildEnd::TimedOut);
        if (lines_.tooLong()) kill(ChildEnd::LineTooLong);
        if (lines_.refused()) kill(ChildEnd::OutputRefused);
    }

    template <typename Sink> static void drain(FileDescriptor* fd, Sink&& sink) {
        if (fd == nullptr || fd->get() < 0) return;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd->get(), buffer, sizeof buffer);
            if (n > 0) {
                sink(std::string_view(buffer, static_cast<std::size_t>(n)));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || errno != EAGAIN) fd->close();
            return;
        }
    }

    void drainOutput() {
        drain(output_, [this](std::string_view bytes) { lines_.add(bytes); });
    }
    void drainError() {
        drain(error_, [this](std::string_view bytes) { errorLine_.add(bytes); });
    }

    pid_t pid_;
    const ChildOptions& options_;
    FileDescriptor* output_;
    FileDescriptor* error_;
    std::optional<FileDescriptor> process_;
    std::optional<Clock::time_point> deadline_;
    OutputLines lines_;
    LastErrorLine errorLine_;
    bool exited_ = false;
    ChildEnd end_ = ChildEnd::Exited;
};

} // namespace

ChildResult RunChildProcess(const std::vector<std::string>& arguments,
                            const ChildOptions& options) {
    ChildResult result;
    if (arguments.empty() || arguments[0].empty()) return result;
    ChildPlan plan;
    // Looked up before the fork, where allocating is allowed.
    plan.program = FindProgram(arguments[0]);
    if (plan.program.empty()) return result;
    plan.argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        plan.argv.push_back(const_cast<char*>(argument.c_str()));
    plan.argv.push_back(nullptr);

    const FileDescriptor input(AboveStandardStreams(::open("/dev/null", O_RDONLY | O_CLOEXEC)));
    const FileDescriptor nowhere(AboveStandardStreams(::open("/dev/null", O_WRONLY | O_CLOEXEC)));
    Pipe status;
    Pipe output;
    Pipe error;
    if (input.get() < 0 || nowhere.get() < 0 || !status.open()) return result;
    if (options.outputLine && !output.open()) return result;
    const bool readError = options.keepLastErrorLine || options.errorLine;
    if (readError && !error.open()) return result;
    plan.input = input.get();
    plan.output = options.outputLine ? output.write->get() : nowhere.get();
    plan.error = readError ? error.write->get() : nowhere.get();
    plan.status = status.write->get();
    plan.parent = ::getpid();
    plan.highestDescriptor = HighestDescriptor();

    const pid_t pid = StartChild(plan, status);
    // The child holds its own copies now; ours would keep the reads below from ever ending.
    output.write.reset();
    error.write.reset();
    if (pid < 0) return result;

    if (options.pid != nullptr) options.pid->store(pid);
    ChildWatch watch(pid, options, output.read ? &*output.read : nullptr,
                     error.read ? &*error.read : nullptr);
    result.end = watch.watch();
    result.lastErrorLine = watch.lastErrorLine();
    // Wait without reaping first: until the pid is withdrawn the child stays a zombie, so its
    // pid cannot be given to another process while someone may still signal it.
    HasExited(pid, true);
    Unpublish(options.pid, pid);
    result.exitCode = ExitCodeOf(pid);
    return result;
}

bool RunHiddenAndWait(const std::vector<std::string>& arguments, int* exitCode,
                      std::atomic<int>* pid) {
    ChildOptions options;
    options.pid = pid;
    const ChildResult result = RunChildProcess(arguments, options);
    if (result.end == ChildEnd::NotStarted) return false;
    *exitCode = result.exitCode;
    return true;
}

void EndChildProcess(std::atomic<int>* published) {
    if (published == nullptr) return;
    int pid = published->load(std::memory_order_acquire);
    if (pid <= 0) return;
    if (!published->compare_exchange_strong(pid, -pid, std::memory_order_acq_rel)) return;
    ::kill(pid, SIGKILL);
    published->store(pid, std::memory_order_release);
}
