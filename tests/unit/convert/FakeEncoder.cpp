// Stands in for the encoder in tests. It finds its orders in the input file (the argument after
// "-i"), one "key=value" per line:
//   exit=N     exit code (default 0)
//   size=N     bytes to write to the output path, the last argument (-1: create nothing)
//   sparse=N   make the output a sparse file of N bytes instead
//   sleep_ms=N wait this long after writing the output
//   signal=N   end by this signal instead of exiting
//   hold=PATH  before anything else, read the FIFO at PATH to its end (the test decides when)
//   progress_us=N  before the hold, print one "-progress" block with out_time_us=N on standard
//              output
//   error=TEXT after writing the output, write TEXT and a line end to standard error (each such
//              line in turn; "{output}" in TEXT stands for the output path)
// and records what it received next to the input: <input>.args (every argument followed by a
// zero byte) and <input>.state (its standard streams, open descriptors, signal state).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string LinkTarget(const std::string& link) {
    char target[4096];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length < 0) return "closed";
    return std::string(target, static_cast<std::size_t>(length));
}

std::string OpenDescriptorsFromThree() {
    std::string list;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) return "unknown";
    const int own = ::dirfd(folder);
    while (const dirent* item = ::readdir(folder)) {
        const int fd = std::atoi(item->d_name);
        if (item->d_name[0] < '0' || item->d_name[0] > '9' || fd < 3 || fd == own) continue;
        list += std::to_string(fd) + ":" + LinkTarget("/proc/self/fd/" + std::to_string(fd)) + " ";
    }
    ::closedir(folder);
    return list;
}

std::string StatusLine(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return line.substr(std::strlen(key));
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    int inputIndex = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-i") == 0) {
            inputIndex = i + 1;
            break;
        }
    }
    if (inputIndex < 0) return 90;
    const std::string input = argv[inputIndex];
    const std::string output = argv[argc - 1];

    // Look at the inherited state before this program opens anything itself.
    struct sigaction pipeAction {};
    ::sigaction(SIGPIPE, nullptr, &pipeAction);
    std::ostringstream state;
    state << "stdin=" << LinkTarget("/proc/self/fd/0") << "\n"
          << "stdout=" << LinkTarget("/proc/self/fd/1") << "\n"
          << "stderr=" << LinkTarget("/proc/self/fd/2") << "\n"
          << "stdin_mode=" << (::fcntl(0, F_GETFL) & O_ACCMODE) << "\n"
          << "fds=" << OpenDescriptorsFromThree() << "\n"
          << "sigblk=" << StatusLine("SigBlk:\t") << "\n"
          << "sigpipe=" << (pipeAction.sa_handler == SIG_DFL ? "default" : "changed") << "\n";
    {
        std::ofstream args(input + ".args", std::ios::binary);
        for (int i = 0; i < argc; ++i) args << argv[i] << '\0';
        std::ofstream(input + ".state") << state.str();
    }

    std::map<std::string, long long> orders;
    std::string hold;
    std::vector<std::string> errors;
    std::ifstream ordersFile(input);
    std::string line;
    while (std::getline(ordersFile, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (line.compare(0, equals, "hold") == 0)
            hold = line.substr(equals + 1);
        else if (line.compare(0, equals, "error") == 0)
            errors.push_back(line.substr(equals + 1));
        else
            orders[line.substr(0, equals)] = std::atoll(line.c_str() + equals + 1);
    }
    if (orders.count("progress_us") != 0) {
        std::printf("frame=1\nout_time_us=%lld\nprogress=continue\n", orders["progress_us"]);
        std::fflush(stdout);
    }
    if (!hold.empty()) {
        std::ifstream fifo(hold);
        while (fifo.get() != EOF) {
        }
    }

    if (orders.count("sparse") != 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(orders["sparse"])) != 0) return 91;
        ::close(fd);
    } else if (orders.count("size") == 0 || orders["size"] >= 0) {
        std::ofstream out(output, std::ios::binary);
        out << std::string(static_cast<std::size_t>(orders.count("size") ? orders["size"] : 16),
                           'v');
    }
    for (std::string error : errors) {
        const std::size_t at = error.find("{output}");
        if (at != std::string::npos) error.replace(at, 8, output);
        error += '\n';
        if (::write(2, error.data(), error.size()) < 0) return 92;
    }
    if (orders.count("sleep_ms") != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(orders["sleep_ms"]));
    }
    if (orders.count("signal") != 0) {
        std::signal(static_cast<int>(orders["signal"]), SIG_DFL);
        ::raise(static_cast<int>(orders["signal"]));
    }
    return static_cast<int>(orders.count("exit") ? orders["exit"] : 0);
}
