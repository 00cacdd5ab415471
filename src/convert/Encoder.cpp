#include "convert/Encoder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "convert/EncoderCommand.h"
#include "convert/EncoderDialect.h"
#include "support/FileDescriptor.h"
#include "support/FixedTexts.h"
#include "support/Paths.h"
#include "support/Strings.h"

namespace {

class SpawnFileActions {
public:
    SpawnFileActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnFileActions() {
        if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = ::posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes() {
        if (ok_) ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    bool ok() const { return ok_; }
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

// Standard input and output on /dev/null, nothing else inherited.
bool PrepareFileActions(SpawnFileActions& actions) {
    return actions.ok() &&
           ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY,
                                              0) == 0 &&
           ::posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY,
                                              0) == 0 &&
           ::posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO) == 0 &&
           ::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1) == 0;
}

// The caller's thread may block signals (a worker of ours, Qt); the encoder starts with none
// blocked and with the default action for SIGPIPE, which a network library may ignore.
bool PrepareAttributes(SpawnAttributes& attributes) {
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    return attributes.ok() && ::posix_spawnattr_setsigmask(attributes.get(), &none) == 0 &&
           ::posix_spawnattr_setsigdefault(attributes.get(), &defaults) == 0 &&
           ::posix_spawnattr_setflags(attributes.get(),
                                      POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

void Unpublish(std::atomic<int>* published, int pid) {
    if (published == nullptr) return;
    int expected = pid;
    while (!published->compare_exchange_weak(expected, 0, std::memory_order_acq_rel)) {
        // EndEncoder holds -pid while it signals: wait until it gives the pid back. Any other
        // value is not ours to clear.
        if (expected != -pid && expected != pid) return;
        expected = pid;
        std::this_thread::yield();
    }
}

} // namespace

bool RunHiddenAndWait(const std::vector<std::string>& arguments, int* exitCode,
                      std::atomic<int>* published) {
    if (arguments.empty() || arguments[0].empty()) return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnFileActions actions;
    SpawnAttributes attributes;
    if (!PrepareFileActions(actions) || !PrepareAttributes(attributes)) return false;

    pid_t pid = 0;
    const bool searchPath = std::strchr(argv[0], '/') == nullptr;
    const int spawned =
        searchPath
            ? ::posix_spawnp(&pid, argv[0], actions.get(), attributes.get(), argv.data(), environ)
            : ::posix_spawn(&pid, argv[0], actions.get(), attributes.get(), argv.data(), environ);
    if (spawned != 0) return false;
    if (published != nullptr) published->store(pid, std::memory_order_release);

    // Wait without reaping first: until the pid is withdrawn the child stays a zombie, so its
    // pid cannot be given to another process while someone may still signal it.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == -1 &&
           errno == EINTR) {
    }
    Unpublish(published, pid);

    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
    }
    if (reaped != pid)
        *exitCode = EncoderLostExitCode;
    else if (WIFEXITED(status))
        *exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        *exitCode = SignalExitBase + WTERMSIG(status);
    else
        *exitCode = EncoderLostExitCode;
    return true;
}

void EndEncoder(std::atomic<int>* published) {
    if (published == nullptr) return;
    int pid = published->load(std::memory_order_acquire);
    if (pid <= 0) return;
    if (!published->compare_exchange_strong(pid, -pid, std::memory_order_acq_rel)) return;
    ::kill(pid, SIGKILL);
    published->store(pid, std::memory_order_release);
}

std::int64_t FileSizeOf(const char* path) {
    // Non-blocking, so that a FIFO in the output's place cannot stall the caller.
    const FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return -1;
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<std::int64_t>(status.st_size);
}

int RunEncoder(const char* encoderPath, const char* inputPath, const char* outputPath, int presetId,
               std::atomic<int>* encoderPid) {
    const std::vector<std::string> arguments = TranslateEncoderArguments(
        BuildEncoderArguments(encoderPath, inputPath, outputPath, presetId));
    int exitCode = 0;
    if (!RunHiddenAndWait(arguments, &exitCode, encoderPid)) return EncoderNotStarted;
    int result = exitCode;
    if (FileSizeOf(outputPath) <= 0) result = EncoderNoOutput;
    if (result != EncoderSuccess) ::unlink(outputPath);
    return result;
}

void ChooseEncoderPath(char* out, const char* programFolderEncoder) {
    struct stat status;
    if (::stat(programFolderEncoder, &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(programFolderEncoder, X_OK) == 0) {
        StrCopyN(out, programFolderEncoder, ProgramPathBufferSize);
    } else {
        StrCopyN(out, EncoderFileName, ProgramPathBufferSize);
    }
}

void FindEncoderPath(char* out) {
    char candidate[ProgramPathBufferSize];
    ProgramPath(candidate, EncoderFileName);
    ChooseEncoderPath(out, candidate);
}
