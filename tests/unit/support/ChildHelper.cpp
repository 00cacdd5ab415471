// Stands in for an outside program in the child-process tests. Its arguments are orders, done
// in turn:
//   out:TEXT / err:TEXT        TEXT and a line end on standard output / error
//   outraw:TEXT / errraw:TEXT  TEXT alone
//   fill:N                     N bytes 'x' on standard output, no line end
//   fds                        "fds=" and its open descriptors from 3 on, as one output line
//   exit:N                     end with exit code N
//   hang                       wait until killed
//   runner                     run "<this program> hang" through the child-process runner on a
//                              thread, print that child's pid as an output line, and hang
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "support/ChildProcess.h"

namespace {

void Write(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) std::exit(80);
        done += static_cast<std::size_t>(n);
    }
}

std::string OpenDescriptorsFromThree() {
    std::string list;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) return "unknown";
    const int own = ::dirfd(folder);
    while (const dirent* item = ::readdir(folder)) {
        const int fd = std::atoi(item->d_name);
        if (item->d_name[0] < '0' || item->d_name[0] > '9' || fd < 3 || fd == own) continue;
        list += std::to_string(fd) + " ";
    }
    ::closedir(folder);
    return list;
}

[[noreturn]] void Hang() {
    for (;;) ::pause();
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string order = argv[i];
        const std::size_t colon = order.find(':');
        const std::string name = order.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : order.substr(colon + 1);
        if (name == "out") Write(1, value + "\n");
        else if (name == "outraw") Write(1, value);
        else if (name == "err") Write(2, value + "\n");
        else if (name == "errraw") Write(2, value);
        else if (name == "fill") Write(1, std::string(std::strtoul(value.c_str(), nullptr, 10), 'x'));
        else if (name == "fds") Write(1, "fds=" + OpenDescriptorsFromThree() + "\n");
        else if (name == "exit") return std::atoi(value.c_str());
        else if (name == "hang") Hang();
        else if (name == "runner") {
            std::atomic<int> pid{0};
            std::thread([&pid, self = std::string(argv[0])] {
                ChildOptions options;
                options.pid = &pid;
                RunChildProcess({self, "hang"}, options);
            }).detach();
            while (pid.load() == 0) std::this_thread::yield();
            Write(1, std::to_string(pid.load()) + "\n");
            Hang();
        } else {
            return 90;
        }
    }
    return 0;
}
