// One conversion of a 60-second 720p clip through RunEncoder against the same translated
// command started directly (fork and exec, output on /dev/null, nothing else), measured in the
// same run, alternating. Prints the medians of wall time and of the encoder's CPU time, and the
// ratios. Then the cost of starting and awaiting one process alone, /bin/true started 200 times
// each way. Usage: EncoderBench [preset id, default 1] [rounds, default 3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "convert/Encoder.h"
#include "convert/EncoderCommand.h"
#include "convert/EncoderDialect.h"
#include "presets/Presets.h"
#include "support/Strings.h"

namespace {

namespace fs = std::filesystem;

// Each figure of one run: its wall time, and the CPU time of the child processes that were reaped
// while it ran.
struct Sample {
    double wallSeconds;
    double cpuSeconds;
};

// The total user and system time of every child this process has waited for so far. A child counts
// only once waitpid has reaped it, so the total rises only when a run's process is awaited.
double ChildrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU figure is the rise in the children's total across body(). It holds the encoder's own
// time, not this program's, provided body waits for every process it starts.
template <typename Body> Sample Measure(Body body) {
    const double cpuBefore = ChildrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return {wall.count(), ChildrenCpuSeconds() - cpuBefore};
}

// The plain way to run a program: fork, exec, wait.
int RunDirectly(const std::vector<std::string>& arguments) {
    // Pointers into the caller's strings, ended by the null pointer that execvp needs. The strings
    // live on in the child's copy of memory until the exec replaces it.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Standard input, output and error all go to /dev/null in the child, so the encoder spends
        // no time writing to a terminal.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code: -1 then, never a code between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes the upper middle element without averaging: with 4 values sorted to a,b,c,d it returns c.
// It needs at least one value, which rounds >= 1 ensures.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int preset = argc > 1 ? std::atoi(argv[1]) : 1;
    // At least one round, so each list of figures below is never empty.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    char encoder[ProgramPathBufferSize];
    FindEncoderPath(encoder);

    // mkdtemp replaces the X's in this buffer in place, so it must be a writable array.
    char folderPattern[] = "/tmp/vidferry-bench-XXXXXX";
    if (::mkdtemp(folderPattern) == nullptr) return 1;
    const fs::path folder = folderPattern;
    const std::string clip = (folder / "clip720p.mp4").string();
    std::printf("making a 60 s 1280x720 H.264/AAC clip...\n");
    int exitCode = -1;
    // The clip is made once and shared by both ways. A start that fails and a nonzero exit both
    // end the program and remove the folder.
    if (!RunHiddenAndWait({encoder,    "-y",
                           "-f",       "lavfi",
                           "-i",       "testsrc2=size=1280x720:rate=30",
                           "-f",       "lavfi",
                           "-i",       "sine=frequency=440:sample_rate=44100",
                           "-t",       "60",
                           "-c:v",     "libx264",
                           "-preset",  "veryfast",
                           "-pix_fmt", "yuv420p",
                           "-c:a",     "aac",
                           clip},
                          &exitCode) ||
        exitCode != 0) {
        std::fprintf(stderr, "could not make the clip\n");
        fs::remove_all(folder);
        return 1;
    }

    char extension[8];
    PresetExtension(preset, extension);
    const std::string ours = (folder / (std::string("ours") + extension)).string();
    const std::string bare = (folder / (std::string("bare") + extension)).string();
    // The same building and translating functions, aimed at the bare output path, so the two ways
    // never write the same file.
    const std::vector<std::string> bareCommand = TranslateEncoderArguments(
        BuildEncoderArguments(encoder, clip.c_str(), bare.c_str(), preset));
    std::printf("preset %d (%s), %d rounds\n", preset, PresetTable[PresetIndexById(preset)].name,
                rounds);

    std::vector<double> oursWall, oursCpu, bareWall, bareCpu;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so that neither always meets a warm or cold cache.
        for (int turn = 0; turn < 2; ++turn) {
            // Each round runs each way once. Even rounds run RunEncoder first, odd rounds run it
            // second: round 0 gives ours then bare, round 1 gives bare then ours.
            if ((round + turn) % 2 == 0) {
                int result = 0;
                const Sample sample = Measure(
                    [&] { result = RunEncoder(encoder, clip.c_str(), ours.c_str(), preset); });
                if (result != EncoderSuccess) std::fprintf(stderr, "RunEncoder gave %d\n", result);
                oursWall.push_back(sample.wallSeconds);
                oursCpu.push_back(sample.cpuSeconds);
            } else {
                int result = 0;
                const Sample sample = Measure([&] { result = RunDirectly(bareCommand); });
                if (result != 0) std::fprintf(stderr, "ffmpeg gave %d\n", result);
                bareWall.push_back(sample.wallSeconds);
                bareCpu.push_back(sample.cpuSeconds);
            }
        }
        // back() is that round's figure, because every round pushes exactly one figure to each
        // list.
        std::printf("round %d: RunEncoder %.3f s, bare ffmpeg %.3f s\n", round + 1, oursWall.back(),
                    bareWall.back());
    }
    // Above 1 means RunEncoder took longer than the bare command, e.g. medians of 10.2 s and 10.0
    // s give 1.02.
    const double wallRatio = Median(oursWall) / Median(bareWall);
    const double cpuRatio = Median(oursCpu) / Median(bareCpu);
    std::printf("median wall time: RunEncoder %.3f s, bare ffmpeg %.3f s, ratio %.4f\n",
                Median(oursWall), Median(bareWall), wallRatio);
    std::printf("median encoder CPU time: RunEncoder %.3f s, bare ffmpeg %.3f s, ratio %.4f\n",
                Median(oursCpu), Median(bareCpu), cpuRatio);
    // The fastest round is the one least disturbed by whatever else the machine was doing.
    const double oursBest = *std::min_element(oursWall.begin(), oursWall.end());
    const double bareBest = *std::min_element(bareWall.begin(), bareWall.end());
    std::printf("fastest wall time: RunEncoder %.3f s, bare ffmpeg %.3f s, ratio %.4f\n", oursBest,
                bareBest, oursBest / bareBest);
    fs::remove_all(folder);

    // Each total is divided by Starts: 200 starts in 0.4 s give 2 ms per start and wait. The two
    // loops run one after the other, not alternated.
    constexpr int Starts = 200;
    const std::vector<std::string> trueCommand = {"/bin/true"};
    const Sample hidden = Measure([&] {
        for (int i = 0; i < Starts; ++i) RunHiddenAndWait(trueCommand, &exitCode);
    });
    const Sample direct = Measure([&] {
        for (int i = 0; i < Starts; ++i) RunDirectly(trueCommand);
    });
    std::printf("one process start and wait: RunHiddenAndWait %.3f ms, fork and exec %.3f ms\n",
                hidden.wallSeconds * 1000 / Starts, direct.wallSeconds * 1000 / Starts);
    return 0;
}
