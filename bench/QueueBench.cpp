// 24 local conversions (a 10-second 720p clip to each of the 24 presets) through the program's
// jobs and queue, against the best schedule of bare ffmpeg (xargs -P <cores>) on the same
// command lines, measured in one run: wall time, the peak memory of all processes of each side,
// and how late a 10 ms timer on the UI thread ran meanwhile.
//
// Besides the wall times it prints, per side, the processor time of the encoders and of this
// process, and how the encoder slots were used: encoders running, slots empty while conversions
// were still to start (the start and the hand-over between one encoder's end and the next one's
// start) and after the last start; so that a difference in wall time can be told apart from a
// difference in work or in scheduling.
//
// QueueBench [rounds]   (default 1; each round runs xargs, the program, the program again and
//                        xargs again, and compares the sums)

#include <QCoreApplication>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/Encoder.h"
#include "convert/EncoderCommand.h"
#include "convert/EncoderDialect.h"
#include "jobs/ConvertJob.h"
#include "jobs/JobContext.h"
#include "jobs/Shutdown.h"
#include "jobs/UiBridge.h"
#include "presets/Presets.h"
#include "UiTimer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Processor time the measuring threads below used: not the program's, so it is taken off.
std::atomic<double> samplersCpu{0};

// Adds the processor time of the calling thread since the last call to samplersCpu.
class SamplerCpu {
public:
    void account() {
        const double now = ThreadCpuSeconds();
        samplersCpu.store(samplersCpu.load() + (now - last_));
        last_ = now;
    }

private:
    double last_ = ThreadCpuSeconds();
};

// Sums, every 20 ms, the resident memory of this process and all its descendants; keeps the
// highest sum.
class TreeMemory {
public:
    TreeMemory()
        : thread_([this] {
              SamplerCpu cpu;
              while (!stop_.load()) {
                  peak_.store(std::max(peak_.load(), sample()));
                  cpu.account();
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

// The last lines of a log, for a failure's message.
std::string Tail(const std::string& path) {
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

std::string Quote(const std::string& argument) {
    return "'" + argument + "'";
}

// How the encoder slots were used: encoder-seconds run, and slot-seconds left empty before the
// last encoder started (hand-overs, the start) and after it (the last ones finishing alone).
// Together they make up slots x wall time.
struct SlotUse {
    double busy = 0;
    double emptyBefore = 0;
    double emptyAfter = 0;
};

struct Side {
    double seconds = 0;
    long peakKiB = 0;
    double latestTimerMs = 0;
    double encoderCpuSeconds = 0;
    double ownCpuSeconds = 0;
    SlotUse slotUse;
};

// Two runs of one side together: times add up, peaks take the higher.
Side Both(const Side& a, const Side& b) {
    Side both;
    both.seconds = a.seconds + b.seconds;
    both.peakKiB = std::max(a.peakKiB, b.peakKiB);
    both.latestTimerMs = std::max(a.latestTimerMs, b.latestTimerMs);
    both.encoderCpuSeconds = a.encoderCpuSeconds + b.encoderCpuSeconds;
    both.ownCpuSeconds = a.ownCpuSeconds + b.ownCpuSeconds;
    both.slotUse.busy = a.slotUse.busy + b.slotUse.busy;
    both.slotUse.emptyBefore = a.slotUse.emptyBefore + b.slotUse.emptyBefore;
    both.slotUse.emptyAfter = a.slotUse.emptyAfter + b.slotUse.emptyAfter;
    return both;
}

double CpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor time of this process (without the measuring threads) and of its reaped descendants
// over one scope.
class CpuUse {
public:
    CpuUse()
        : own_(CpuSeconds(RUSAGE_SELF) - samplersCpu.load()),
          children_(CpuSeconds(RUSAGE_CHILDREN)) {}
    double own() const { return CpuSeconds(RUSAGE_SELF) - samplersCpu.load() - own_; }
    double children() const { return CpuSeconds(RUSAGE_CHILDREN) - children_; }

private:
    double own_;
    double children_;
};

// Looks every 2 ms at which encoders run (running() gives their pids) and adds up the slot use.
class SlotWatch {
public:
    SlotWatch(int slotCount, int conversions, std::function<std::vector<int>()> running)
        : thread_([this, slotCount, conversions, running = std::move(running)] {
              std::set<int> seen;
              SamplerCpu cpu;
              auto last = Clock::now();
              while (!stop_.load()) {
                  const std::vector<int> now = running();
                  cpu.account();
                  const auto at = Clock::now();
                  const double span = Seconds(at - last);
                  const int busy = std::min(slotCount, static_cast<int>(now.size()));
                  {
                      std::lock_guard guard(mutex_);
                      use_.busy += busy * span;
                      (static_cast<int>(seen.size()) < conversions ? use_.emptyBefore
                                                                   : use_.emptyAfter) +=
                          (slotCount - busy) * span;
                  }
                  seen.insert(now.begin(), now.end());
                  last = at;
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~SlotWatch() { stop(); }
    SlotUse stop() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
        std::lock_guard guard(mutex_);
        return use_;
    }

private:
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    SlotUse use_;
    std::thread thread_;
};

// The encoders among a process's children, from /proc: children that run the encoder's program
// (they count from their exec on, on both sides alike) and have not ended.
std::vector<int> EncodersUnder(int pid) {
    std::vector<int> encoders;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = ::opendir(tasks.c_str());
    if (folder == nullptr) return encoders;
    while (const dirent* task = ::readdir(folder)) {
        if (task->d_name[0] < '0' || task->d_name[0] > '9') continue;
        std::ifstream children(tasks + "/" + task->d_name + "/children");
        for (int child = 0; children >> child;) {
            std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
            std::string line;
            std::getline(stat, line);
            if (line.find("(ffmpeg) ") == std::string::npos) continue;
            if (line.find(") Z") != std::string::npos || line.find(") X") != std::string::npos) continue;
            encoders.push_back(child);
        }
    }
    ::closedir(folder);
    return encoders;
}

Side RunXargs(const std::string& folder, const std::string& input, int cores) {
    const std::string lines = folder + "/commands.txt";
    {
        std::ofstream out(lines);
        for (int i = 0; i < ClassicPresetCount; ++i) {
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
    const std::string log = folder + "/xargs.log";
    // Started directly (no shell), so that its children are the encoders themselves: each line
    // is a whole command, and env execs it.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, lines.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    const std::string parallel = std::to_string(cores);
    std::vector<std::string> arguments{"xargs", "-P", parallel, "-L", "1", "env"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    TreeMemory memory;
    // The same timer on an idle event loop meanwhile: how late this busy machine makes it anyway.
    TimerLateness lateness;
    const CpuUse cpu;
    const auto start = Clock::now();
    pid_t xargs = -1;
    if (posix_spawnp(&xargs, "xargs", &files, nullptr, argv.data(), environ) != 0) xargs = -1;
    posix_spawn_file_actions_destroy(&files);
    SlotWatch slotWatch(cores, ClassicPresetCount, [xargs] { return EncodersUnder(xargs); });
    std::atomic<bool> finished{false};
    std::thread run([&] {
        int status = 0;
        if (xargs < 0 || ::waitpid(xargs, &status, 0) != xargs || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "xargs reported a failure:\n%s\n", Tail(log).c_str());
        finished.store(true);
    });
    LoopUntil([&] { return finished.load(); });
    run.join();
    Side side;
    side.seconds = Seconds(Clock::now() - start);
    side.slotUse = slotWatch.stop();
    side.peakKiB = memory.peakKiB();
    side.latestTimerMs = lateness.worstMs();
    side.encoderCpuSeconds = cpu.children();
    side.ownCpuSeconds = cpu.own();
    int made = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder + "/xargs"))
        made += file.file_size() > 0 ? 1 : 0;
    if (made != ClassicPresetCount)
        std::fprintf(stderr, "xargs made only %d of %d outputs\n", made, ClassicPresetCount);
    std::filesystem::remove_all(folder + "/xargs");
    return side;
}

Side RunProgram(const std::string& folder, const std::string& input, int cores) {
    // Nothing shows the list and nobody is told: the program's own work alone is measured.
    JobContext state;
    SetDefaultSettings(&state.settings);
    const std::string dest = folder + "/program";
    std::filesystem::create_directories(dest);
    StrCopyN(state.settings.destFolder, dest.c_str(), PathBufferSize);
    StrCopyN(state.settings.tempFolder, folder.c_str(), PathBufferSize);
    FindEncoderPath(state.encoderPath);
    state.entryList.reset(CreateEntryList());
    state.listLock.create();
    state.queue.setLimits(cores, DefaultTransferLimit);

    TreeMemory memory;
    TimerLateness lateness;
    const CpuUse cpu;
    const auto start = Clock::now();
    for (int i = 0; i < ClassicPresetCount; ++i) {
        state.settings.preset = PresetTable[i].id;
        AddLocalEntry(state, input.c_str());
    }
    SlotWatch slotWatch(cores, ClassicPresetCount, [] { return EncodersUnder(::getpid()); });
    LoopUntil([&] { return CountActiveEntries(state.entryList.get()) == 0; });
    Side side;
    side.seconds = Seconds(Clock::now() - start);
    side.slotUse = slotWatch.stop();
    side.encoderCpuSeconds = cpu.children();
    side.ownCpuSeconds = cpu.own();
    side.peakKiB = memory.peakKiB();
    side.latestTimerMs = lateness.worstMs();
    int ok = 0;
    for (int i = 0; i < EntryCount(state.entryList.get()); ++i)
        ok += EntryAt(state.entryList.get(), i)->status.load() == StatusOk ? 1 : 0;
    if (ok != ClassicPresetCount)
        std::fprintf(stderr, "only %d of %d conversions OK\n", ok, ClassicPresetCount);
    WaitForAllWorkers(state);
    state.appClosing.store(1);
    std::filesystem::remove_all(dest);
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
    double allXargs = 0;
    double allProgram = 0;
    for (int round = 0; round < rounds; ++round) {
        // xargs, program, program, xargs: a load that rises or falls steadily over the round
        // weighs on both sides alike.
        const auto runXargs = [&] { return RunXargs(folder.string(), input, cores); };
        const auto runProgram = [&] { return RunProgram(folder.string(), input, cores); };
        const Side xargs1 = runXargs();
        const Side program1 = runProgram();
        const Side program2 = runProgram();
        const Side xargs2 = runXargs();
        const Side xargs = Both(xargs1, xargs2);
        const Side program = Both(program1, program2);
        allXargs += xargs.seconds;
        allProgram += program.seconds;
        double load[3] = {0, 0, 0};
        ::getloadavg(load, 3);
        std::printf("round %d (load %.1f): xargs -P %d %.2f + %.2f s, peak %ld MiB | program "
                    "%.2f + %.2f s, peak %ld MiB | ratio %.3f | 10 ms timer at most %.1f ms late "
                    "with the program, %.1f ms on an idle loop beside xargs\n",
                    round + 1, load[0], cores, xargs1.seconds, xargs2.seconds, xargs.peakKiB / 1024,
                    program1.seconds, program2.seconds, program.peakKiB / 1024,
                    program.seconds / xargs.seconds, program.latestTimerMs, xargs.latestTimerMs);
        std::printf("  encoders' processor time: xargs %.2f s, program %.2f s (ratio %.3f) | "
                    "this process: %.2f s beside xargs, %.2f s running the program\n",
                    xargs.encoderCpuSeconds, program.encoderCpuSeconds,
                    program.encoderCpuSeconds / xargs.encoderCpuSeconds, xargs.ownCpuSeconds,
                    program.ownCpuSeconds);
        std::printf("  encoder slots (slot-seconds): xargs %.2f running, %.2f empty before the "
                    "last start, %.2f after | program %.2f running, %.2f empty before, %.2f "
                    "after\n",
                    xargs.slotUse.busy, xargs.slotUse.emptyBefore, xargs.slotUse.emptyAfter,
                    program.slotUse.busy, program.slotUse.emptyBefore, program.slotUse.emptyAfter);
        std::fflush(stdout);
    }
    if (rounds > 1) std::printf("all rounds: ratio %.3f\n", allProgram / allXargs);
    UiBridgeClose();
    std::filesystem::remove_all(folder);
    return 0;
}
