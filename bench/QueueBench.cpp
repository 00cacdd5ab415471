// 24 local conversions (a 10-second 720p clip to each of the 24 presets) through the program's
// jobs and queue, against the best schedule of bare ffmpeg (xargs -P <cores>) on the same
// command lines, measured in one run: wall time, the peak memory of all processes of each side,
// and how late a 10 ms timer on the UI thread ran meanwhile.
//
// QueueBench [rounds]   (default 1; each round measures both sides, xargs first)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/Encoder.h"
#include "convert/EncoderCommand.h"
#include "convert/EncoderDialect.h"
#include "entries/EntryListView.h"
#include "jobs/AppState.h"
#include "jobs/ConvertJob.h"
#include "jobs/Shutdown.h"
#include "jobs/UiBridge.h"
#include "presets/Presets.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Sums, every 20 ms, the resident memory of this process and all its descendants; keeps the
// highest sum.
class TreeMemory {
public:
    TreeMemory()
        : thread_([this] {
              while (!stop_.load()) {
                  peak_.store(std::max(peak_.load(), sample()));
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~TreeMemory() {
        stop_.store(true);
        thread_.join();
    }
    long peakKiB() const { return peak_.load(); }

private:
    static long sample() {
        std::map<int, int> parents;
        std::map<int, long> rss;
        DIR* proc = ::opendir("/proc");
        if (proc == nullptr) return 0;
        const long pageKiB = ::sysconf(_SC_PAGESIZE) / 1024;
        while (const dirent* item = ::readdir(proc)) {
            if (item->d_name[0] < '0' || item->d_name[0] > '9') continue;
            std::ifstream stat(std::string("/proc/") + item->d_name + "/stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            const std::size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            std::string state;
            int ppid = 0;
            rest >> state >> ppid;
            const int pid = std::atoi(item->d_name);
            parents[pid] = ppid;
            std::ifstream statm(std::string("/proc/") + item->d_name + "/statm");
            long size = 0, resident = 0;
            statm >> size >> resident;
            rss[pid] = resident * pageKiB;
        }
        ::closedir(proc);
        const int self = ::getpid();
        long total = 0;
        for (const auto& [pid, kib] : rss) {
            for (int at = pid, hops = 0; at > 1 && hops < 64; ++hops) {
                if (at == self) {
                    total += kib;
                    break;
                }
                const auto parent = parents.find(at);
                if (parent == parents.end()) break;
                at = parent->second;
            }
        }
        return total;
    }

    std::atomic<bool> stop_{false};
    std::atomic<long> peak_{0};
    std::thread thread_;
};

class NullView : public EntryListView {
public:
    void lvdClearAll() override {}
    void lvdSetCount(int) override {}
    void lvdRedraw(int) override {}
    void lvdUpdate(int) override {}
    void lvdRemove(int) override {}
    void lvdGoto(int row) override { focused_ = row; }
    int lvdIndexFocused() override { return focused_; }
    void focusList() override {}
    void setBusyCursor(bool) override {}

private:
    int focused_ = -1;
};

// The last lines of a log, for a failure's message.
std::string Tail(const std::string& path) {
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

std::string Quote(const std::string& argument) {
    return "'" + argument + "'";
}

struct Side {
    double seconds = 0;
    long peakKiB = 0;
    double latestTimerMs = 0;
};

// The worst lateness of a 10 ms timer on this (the UI) thread while it is alive.
class TimerLateness {
public:
    TimerLateness() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            worst_ = std::max(worst_, static_cast<double>(sinceLast_.nsecsElapsed()) / 1e6 - 10.0);
            sinceLast_.restart();
        });
        sinceLast_.start();
        timer_.start(10);
    }
    double worstMs() const { return worst_; }

private:
    QTimer timer_;
    QElapsedTimer sinceLast_;
    double worst_ = 0;
};

// Runs the event loop until done() holds, looking every 5 ms.
void LoopUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    poll.start(5);
    loop.exec();
}

Side RunXargs(const std::string& folder, const std::string& input, int cores) {
    const std::string lines = folder + "/commands.txt";
    {
        std::ofstream out(lines);
        for (int i = 0; i < PresetCount; ++i) {
            const std::string output = folder + "/xargs/" + std::to_string(i) + "." +
                                       PresetTable[i].extension;
            const auto arguments = TranslateEncoderArguments(BuildEncoderArguments(
                "ffmpeg", input.c_str(), output.c_str(), PresetTable[i].id));
            // No blank before the line end: xargs -L would join the next line to this one.
            for (std::size_t a = 0; a < arguments.size(); ++a)
                out << (a > 0 ? " " : "") << Quote(arguments[a]);
            out << "\n";
        }
    }
    std::filesystem::create_directories(folder + "/xargs");
    TreeMemory memory;
    // The same timer on an idle event loop meanwhile: how late this busy machine makes it anyway.
    TimerLateness lateness;
    const auto start = Clock::now();
    // Each line is a whole command: env runs it.
    const std::string log = folder + "/xargs.log";
    const std::string command = "xargs -P " + std::to_string(cores) + " -L 1 env < " + lines +
                                " > " + log + " 2>&1";
    std::atomic<bool> finished{false};
    std::thread run([&] {
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "xargs reported a failure:\n%s\n", Tail(log).c_str());
        finished.store(true);
    });
    LoopUntil([&] { return finished.load(); });
    run.join();
    Side side;
    side.seconds = Seconds(Clock::now() - start);
    side.peakKiB = memory.peakKiB();
    side.latestTimerMs = lateness.worstMs();
    int made = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder + "/xargs"))
        made += file.file_size() > 0 ? 1 : 0;
    if (made != PresetCount) std::fprintf(stderr, "xargs made only %d of %d outputs\n", made, PresetCount);
    return side;
}

Side RunProgram(const std::string& folder, const std::string& input, int cores) {
    AppState state;
    NullView view;
    SetDefaultSettings(&state.settings);
    const std::string dest = folder + "/program";
    std::filesystem::create_directories(dest);
    StrCopyN(state.settings.destFolder, dest.c_str(), PathBufferSize);
    StrCopyN(state.settings.tempFolder, folder.c_str(), PathBufferSize);
    FindEncoderPath(state.encoderPath);
    state.entryList.reset(CreateEntryList());
    state.listLock.create();
    state.view = &view;
    state.queue.setLimits(cores, DefaultTransferLimit);
    AppStateScope scope(state);

    TreeMemory memory;
    TimerLateness lateness;
    const auto start = Clock::now();
    for (int i = 0; i < PresetCount; ++i) {
        state.settings.preset = PresetTable[i].id;
        AddLocalEntry(input.c_str());
    }
    LoopUntil([&] { return CountActiveEntries(state.entryList.get()) == 0; });
    Side side;
    side.seconds = Seconds(Clock::now() - start);
    side.peakKiB = memory.peakKiB();
    side.latestTimerMs = lateness.worstMs();
    int ok = 0;
    for (int i = 0; i < EntryCount(state.entryList.get()); ++i)
        ok += EntryAt(state.entryList.get(), i)->status.load() == StatusOk ? 1 : 0;
    if (ok != PresetCount) std::fprintf(stderr, "only %d of %d conversions OK\n", ok, PresetCount);
    WaitForAllWorkers();
    state.appClosing.store(1);
    return side;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vidferry-queue-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "clip720.mp4").string();
    const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc=size=1280x720:rate=30:duration=10 "
                             "-f lavfi -i sine=frequency=440:duration=10 -c:v libx264 -preset veryfast "
                             "-c:a aac -shortest " + Quote(input);
    if (std::system(make.c_str()) != 0) {
        std::fputs("cannot make the input clip\n", stderr);
        return 1;
    }
    UiBridgeCreate();
    std::printf("24 conversions of a 10 s 720p clip, %d at once (cores)\n", cores);
    for (int round = 0; round < rounds; ++round) {
        const Side xargs = RunXargs(folder.string(), input, cores);
        const Side program = RunProgram(folder.string(), input, cores);
        std::printf("round %d: xargs -P %d %.2f s, peak %ld MiB | program %.2f s, peak %ld MiB | "
                    "ratio %.3f | 10 ms timer at most %.1f ms late with the program, %.1f ms on "
                    "an idle loop beside xargs\n",
                    round + 1, cores, xargs.seconds, xargs.peakKiB / 1024, program.seconds,
                    program.peakKiB / 1024, program.seconds / xargs.seconds,
                    program.latestTimerMs, xargs.latestTimerMs);
        std::filesystem::remove_all(folder / "xargs");
        std::filesystem::remove_all(folder / "program");
    }
    UiBridgeClose();
    std::filesystem::remove_all(folder);
    return 0;
}
