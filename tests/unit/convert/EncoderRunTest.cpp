/*
 * Runs RunEncoder against a fake encoder program whose behaviour is set by key=value orders
 * written into its input file. The fake program records its arguments and its process state in
 * files beside the input. The table test compares the returned code, the reason text, whether the
 * output remains, and the recorded arguments with what the preset translation yields. Other tests
 * check argument quoting, the child's inherited streams, signals and descriptors, and the pid
 * published to another thread and ended by EndEncoder. They also cover RunHiddenAndWait's PATH
 * lookup, FileSizeOf and the choice of the encoder path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "convert/Encoder.h"
#include "convert/EncoderCommand.h"
#include "convert/EncoderDialect.h"
#include "presets/Presets.h"
#include "support/FixedTexts.h"
#include "support/Paths.h"
#include "support/Strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char FakeEncoder[] = VIDFERRY_FAKE_ENCODER;
constexpr int AviStandard = 1;
constexpr int Wav = 90;

// The .args file ends each argument with a NUL byte, so "a\0b c\0" yields {"a", "b c"}. Arguments
// holding spaces or newlines survive whole, and a trailing piece without a NUL is dropped.
std::vector<std::string> RecordedArguments(const std::string& input) {
    const std::string bytes = Sandbox::read(input + ".args");
    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t zero; (zero = bytes.find('\0', start)) != std::string::npos;
         start = zero + 1) {
        arguments.push_back(bytes.substr(start, zero - start));
    }
    return arguments;
}

// Each line is split at its first '=', so a value may itself contain '='. Lines without '=' are
// skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> RecordedState(const std::string& input) {
    std::map<std::string, std::string> state;
    std::istringstream lines(Sandbox::read(input + ".state"));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) state[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return state;
}

// The arguments the encoder gets: the preset's, in its dialect, asked to log errors only.
std::vector<std::string> Translated(const std::string& encoder, const std::string& input,
                                    const std::string& output, int preset) {
    std::vector<std::string> arguments = TranslateEncoderArguments(
        BuildEncoderArguments(encoder.c_str(), input.c_str(), output.c_str(), preset));
    // Inserted at index 1, right after the program path, so "-v error" comes before "-y" and every
    // preset option, as the recorded argument lists show.
    arguments.insert(arguments.begin() + 1, {"-v", "error"});
    return arguments;
}

// Only the first "{output}" is replaced; 8 is that placeholder's length.
std::string WithOutput(std::string text, const std::string& output) {
    const std::size_t at = text.find("{output}");
    if (at != std::string::npos) text.replace(at, 8, output);
    return text;
}

// orders is the text written into the input file, which steers the fake encoder.
struct ResultRow {
    const char* name;
    const char* orders;
    bool outputBefore; // a file is already at the output path
    int expectedResult;
    bool outputAfter;
    const char* expectedReason; // "{output}" stands for the output path
};

// Rules traced by the rows: a size of 0 or -1 counts as no output. A nonzero exit without output
// gives EncoderNoOutput, yet the reason still names the exit code. A failed run removes even an
// older output. An error line naming the output path turns exit 0 into EncoderCutOutput with the
// first such line as the reason. Input-only errors are ignored. Without output, the first error
// line becomes the reason, and "Conversion failed!" is used only when it is the sole line.
const ResultRow ResultTable[] = {
    {"exit 0 with output", "exit=0\nsize=100\n", false, EncoderSuccess, true, ""},
    {"exit 0 over an old output", "exit=0\nsize=7\n", true, EncoderSuccess, true, ""},
    {"exit code with output", "exit=3\nsize=100\n", false, 3, false,
     "FFmpeg ended with exit code 3"},
    {"exit 255 with output", "exit=255\nsize=100\n", false, 255, false,
     "FFmpeg ended with exit code 255"},
    {"exit 0 without output", "exit=0\nsize=-1\n", false, EncoderNoOutput, false,
     "FFmpeg wrote no output"},
    {"exit 0 with an empty output", "exit=0\nsize=0\n", false, EncoderNoOutput, false,
     "FFmpeg wrote no output"},
    {"exit code without output", "exit=5\nsize=-1\n", false, EncoderNoOutput, false,
     "FFmpeg ended with exit code 5"},
    {"exit code and the old output left", "exit=2\nsize=-1\n", true, 2, false,
     "FFmpeg ended with exit code 2"},
    {"ended by a signal", "size=100\nsignal=15\n", false, SignalExitBase + SIGTERM, false,
     "FFmpeg was ended by signal 15"},
    // What FFmpeg 5.1 says, with exit code 0, when the disk fills while it finishes the output.
    {"exit 0 after the trailer could not be written",
     "size=100\nerror=Error writing trailer of {output}: No space left on device\n"
     "error=Error closing file {output}: No space left on device\n",
     false, EncoderCutOutput, false, "Error writing trailer of {output}: No space left on device"},
    {"exit 0 after any error about the output",
     "size=100\nerror=[mp4 @ 0x5555] moov atom not written\n"
     "error={output}: Input/output error\n",
     false, EncoderCutOutput, false, "{output}: Input/output error"},
    {"exit 0 after an error about the input only",
     "size=100\nerror=[flv @ 0x5555] Packet mismatch 1 5 0\n", false, EncoderSuccess, true, ""},
    {"exit code after the encoder's own words",
     "exit=1\nsize=-1\nerror=Unknown encoder 'libfaac'\nerror=Conversion failed!\n", false,
     EncoderNoOutput, false, "Unknown encoder 'libfaac'"},
    {"exit code with only the closing words", "exit=1\nsize=-1\nerror=Conversion failed!\n", false,
     EncoderNoOutput, false, "Conversion failed!"},
    {"exit 0 without output but with words", "size=-1\nerror=Output file is empty\n", false,
     EncoderNoOutput, false, "Output file is empty"},
};

// reason starts as "untouched", so the success rows prove that RunEncoder sets it to "". Each row
// uses a fresh sandbox, so no output carries over between rows.
TEST(RunEncoder, JudgesExitCodeErrorLinesAndOutput) {
    for (const ResultRow& row : ResultTable) {
        SCOPED_TRACE(row.name);
        Sandbox box;
        const std::string input = box.write("in.flv", row.orders);
        const std::string output = box.path("out.wav");
        if (row.outputBefore) box.write("out.wav", "old output");
        std::string reason = "untouched";
        EXPECT_EQ(RunEncoder(FakeEncoder, input.c_str(), output.c_str(), Wav, nullptr, {}, &reason),
                  row.expectedResult);
        EXPECT_EQ(fs::exists(output), row.outputAfter);
        EXPECT_EQ(reason, WithOutput(row.expectedReason, output));
        EXPECT_EQ(RecordedArguments(input), Translated(FakeEncoder, input, output, Wav));
    }
}

// The output name contains a newline, so the encoder's error line breaks there. The part before
// the break ("…/out") must still be matched as the output path, and the reason ends at that break.
TEST(RunEncoder, AnOutputNameCutByALineEndIsStillKnownInTheReport) {
    Sandbox box;
    const std::string input = box.write("in.flv", "size=100\nerror=Error closing file {output}: "
                                                  "File too large\n");
    const std::string output = box.path("out\nline.wav");
    std::string reason;
    EXPECT_EQ(RunEncoder(FakeEncoder, input.c_str(), output.c_str(), Wav, nullptr, {}, &reason),
              EncoderCutOutput);
    EXPECT_EQ(reason, "Error closing file " + box.path("out"));
    EXPECT_FALSE(fs::exists(output));
}

// The recorded output size equals the size order, showing that a successful run leaves the
// encoder's file untouched.
TEST(RunEncoder, SuccessKeepsTheOutputTheEncoderWrote) {
    Sandbox box;
    const std::string input = box.write("in.flv", "size=4321\n");
    const std::string output = box.path("out.avi");
    ASSERT_EQ(RunEncoder(FakeEncoder, input.c_str(), output.c_str(), AviStandard), EncoderSuccess);
    EXPECT_EQ(fs::file_size(output), 4321u);
    const std::vector<std::string> expected = {
        FakeEncoder, "-v",  "error", "-y",      "-i",  input,        "-vcodec", "msmpeg4v2",
        "-acodec",   "mp2", "-s",    "320x240", "-r",  "20000/1001", "-b:v",    "800k",
        "-b:a",      "96k", "-ac",   "2",       "-ar", "44100",      output};
    EXPECT_EQ(RecordedArguments(input), expected);
}

// 4294967296 is 2^32 bytes. A size kept in 32 bits would read 0 here, which the table above treats
// as no output.
TEST(RunEncoder, OutputOfFourGibibytesCountsByItsFullSize) {
    Sandbox box;
    const std::string input = box.write("in.flv", "sparse=4294967296\n");
    const std::string output = box.path("big.wav");
    EXPECT_EQ(RunEncoder(FakeEncoder, input.c_str(), output.c_str(), Wav), EncoderSuccess);
    EXPECT_EQ(FileSizeOf(output.c_str()), std::int64_t{4294967296});
}

// The candidates are a missing path, a file without execute permission, a folder, an empty name
// and a name not found on PATH. Each must give EncoderNotStarted before the existing output is
// touched.
TEST(RunEncoder, EncoderThatCannotStartLeavesTheOutputAlone) {
    Sandbox box;
    const std::string notExecutable = box.write("encoder.txt", "#!/bin/sh\nexit 0\n");
    const std::string folder = box.path("folder");
    fs::create_directory(folder);
    const std::string input = box.write("in.flv", "size=10\n");
    const std::string output = box.write("out.wav", "keep me");
    for (const std::string& encoder : {box.path("missing/ffmpeg"), notExecutable, folder,
                                       std::string(), std::string("vidferry-no-such-encoder")}) {
        SCOPED_TRACE("encoder '" + encoder + "'");
        EXPECT_EQ(RunEncoder(encoder.c_str(), input.c_str(), output.c_str(), Wav),
                  EncoderNotStarted);
        EXPECT_EQ(Sandbox::read(output), "keep me");
    }
}

// The folder and file names hold quotes, shell substitutions and separators, glob and percent
// signs, tabs, newlines and leading dashes. Each must arrive as one unchanged argument. No file a
// shell would have created may appear in the sandbox or the current folder.
TEST(RunEncoder, PathsReachTheEncoderAsOneArgumentEach) {
    Sandbox box;
    const fs::path folder = box.root() / "dir with spaces \"and quotes\" 'too' $(touch pwned) "
                                         "`touch pwned2` \xC3\xA9\xE6\x97\xA5\xFF";
    fs::create_directory(folder);
    const std::vector<std::pair<std::string, std::string>> names = {
        {"-in.flv", "-out.wav"},
        {"in; touch pwned3 &.flv", "out | touch pwned4 >x.wav"},
        {"in *.flv", "out ?.wav"},
        {"in%d%s.flv", "out%d.wav"},
        {"in\ttab\nline.flv", "out\ttab\nline.wav"},
    };
    for (const auto& [inputName, outputName] : names) {
        SCOPED_TRACE(inputName);
        const std::string input = (folder / inputName).string();
        const std::string output = (folder / outputName).string();
        // The input is an absolute path here, so a leading dash in its name needs no "./" prefix,
        // unlike the relative case below.
        std::ofstream(input) << "size=3\n";
        ASSERT_EQ(RunEncoder(FakeEncoder, input.c_str(), output.c_str(), Wav), EncoderSuccess);
        const std::vector<std::string> expected = {FakeEncoder, "-v",  "error", "-y",
                                                   "-i",        input, "-vn",   output};
        EXPECT_EQ(RecordedArguments(input), expected);
        EXPECT_EQ(fs::file_size(output), 3u);
    }
    for (const char* trap : {"pwned", "pwned2", "pwned3", "pwned4"}) {
        EXPECT_FALSE(fs::exists(box.root() / trap)) << trap;
        EXPECT_FALSE(fs::exists(fs::current_path() / trap)) << trap;
    }
}

// With a report the encoder is asked for its progress on standard output, before everything
// else, and each block it prints reaches the report.
TEST(RunEncoder, AReportAsksForTheProgressAndHearsEachBlock) {
    Sandbox box;
    const std::string input = box.path("in.flv");
    const std::string output = box.path("out.wav");
    // The progress_us order makes the fake encoder print one progress block carrying that value.
    std::ofstream(input) << "size=3\nprogress_us=1250000\n";
    std::vector<std::int64_t> reports;
    ASSERT_EQ(RunEncoder(FakeEncoder, input.c_str(), output.c_str(), Wav, nullptr,
                         [&](std::int64_t us) { reports.push_back(us); }),
              EncoderSuccess);
    const std::vector<std::string> expected = {FakeEncoder, "-progress", "pipe:1", "-nostats",
                                               "-v",        "error",     "-y",     "-i",
                                               input,       "-vn",       output};
    EXPECT_EQ(RecordedArguments(input), expected);
    EXPECT_EQ(reports, (std::vector<std::int64_t>{1250000}));
}

// The real encoder on a clip of three seconds: its reports only grow and reach the clip's end.
TEST(RunEncoder, TheRealEncoderReportsItsProgressToTheEnd) {
    // This needs a real ffmpeg on PATH. It builds a three-second test clip from lavfi sources and
    // fails early if that exits nonzero.
    Sandbox box;
    const std::string input = box.path("clip.mp4");
    int made = -1;
    ASSERT_TRUE(RunHiddenAndWait({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                  "testsrc=size=160x120:rate=10:duration=3", "-f", "lavfi", "-i",
                                  "sine=duration=3", "-c:v", "mpeg4", "-c:a", "aac", input},
                                 &made));
    ASSERT_EQ(made, 0);
    for (const int preset : {Wav, AviStandard}) {
        SCOPED_TRACE(preset);
        char extension[16] = "";
        PresetExtension(preset, extension);
        const std::string output = box.path(std::string("out.") + extension);
        std::vector<std::int64_t> reports;
        ASSERT_EQ(RunEncoder("ffmpeg", input.c_str(), output.c_str(), preset, nullptr,
                             [&](std::int64_t us) { reports.push_back(us); }),
                  EncoderSuccess);
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        // The last report must land within 0.2 seconds of the clip's three seconds.
        EXPECT_NEAR(static_cast<double>(reports.back()), 3e6, 0.2e6);
    }
}

// Runs the body with the current folder set to folder, and puts the old one back.
class CurrentFolder {
public:
    // The old folder is saved before the change so the destructor can return to it. Copying is
    // deleted so the restore happens only once.
    explicit CurrentFolder(const fs::path& folder) : old_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(old_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path old_;
};

// Relative names beginning with '-' get a "./" prefix, so "-version" is written as a file, five
// bytes long, rather than read as an encoder option.
TEST(RunEncoder, RelativePathsStartingWithADashAreNotReadAsOptions) {
    Sandbox box;
    const CurrentFolder inBox(box.root());
    box.write("-y.flv", "size=5\n");
    ASSERT_EQ(RunEncoder(FakeEncoder, "-y.flv", "-version", Wav), EncoderSuccess);
    const std::vector<std::string> expected = {FakeEncoder, "-v",       "error", "-y",
                                               "-i",        "./-y.flv", "-vn",   "./-version"};
    EXPECT_EQ(RecordedArguments(box.path("-y.flv")), expected);
    EXPECT_EQ(fs::file_size(box.root() / "-version"), 5u);
}

// Before the run, the test opens a descriptor without close-on-exec, blocks SIGTERM and SIGUSR1 in
// this thread, and ignores SIGPIPE. The child must still start with /dev/null for input and
// output, no extra descriptors, an empty signal mask and the default SIGPIPE action.
TEST(RunEncoder, EncoderGetsNullStreamsNoDescriptorsAndNoBlockedSignals) {
    Sandbox box;
    const std::string input = box.write("in.flv", "size=1\n");
    const std::string output = box.path("out.wav");
    // A descriptor without close-on-exec, as another thread of the program might hold.
    const int leaked = ::open(input.c_str(), O_RDONLY);
    // A descriptor of 3 or more lies past the standard streams, so the recorded "fds" would list
    // it if the child inherited it.
    ASSERT_GE(leaked, 3);
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);

    const int result = RunEncoder(FakeEncoder, input.c_str(), output.c_str(), Wav);

    // The caller's signal state and descriptor are restored before any ASSERT can return early, so
    // later tests are not affected.
    std::signal(SIGPIPE, oldPipe);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(leaked);
    ASSERT_EQ(result, EncoderSuccess);
    const std::map<std::string, std::string> state = RecordedState(input);
    EXPECT_EQ(state.at("stdin"), "/dev/null");
    EXPECT_EQ(state.at("stdin_mode"), std::to_string(O_RDONLY));
    EXPECT_EQ(state.at("stdout"), "/dev/null");
    // Standard error is read: the encoder's error report.
    EXPECT_EQ(state.at("stderr").rfind("pipe:", 0), 0u) << state.at("stderr");
    EXPECT_EQ(state.at("fds"), "");
    // The recorded mask has no bits set, so no signal reached the child blocked.
    EXPECT_EQ(state.at("sigblk"), "0000000000000000");
    EXPECT_EQ(state.at("sigpipe"), "default");
}

// A worker thread runs the encoder with a pid slot. The test waits for a nonzero pid and reads
// /proc/<pid>/cmdline, whose first NUL-ended field is the program path, while the FIFO holds the
// child. After the run the slot must be back to 0.
TEST(RunEncoder, PublishesThePidWhileTheEncoderRuns) {
    Sandbox box;
    // The encoder waits on the FIFO until the test has looked at it, however slow its start.
    const std::string hold = box.path("hold");
    ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
    const std::string input = box.write("in.flv", "hold=" + hold + "\nsize=10\n");
    const std::string output = box.path("out.wav");
    std::atomic<int> pid{0};
    std::atomic<int> result{1};
    std::thread worker(
        [&] { result = RunEncoder(FakeEncoder, input.c_str(), output.c_str(), Wav, &pid); });
    ASSERT_TRUE(WaitFor([&] { return pid.load() != 0; }, std::chrono::seconds(10)));
    const int running = pid.load();
    const std::string program = Sandbox::read("/proc/" + std::to_string(running) + "/cmdline");
    // Opening the FIFO for writing succeeds once the encoder reads it; closing it lets it go on.
    int release = -1;
    EXPECT_TRUE(
        WaitFor([&] { return (release = ::open(hold.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; },
                std::chrono::seconds(10)));
    // If the FIFO never opened, EndEncoder stops the child so that join cannot hang.
    if (release >= 0)
        ::close(release);
    else
        EndEncoder(&pid);
    worker.join();
    EXPECT_EQ(program.substr(0, program.find('\0')), FakeEncoder);
    EXPECT_EQ(result.load(), EncoderSuccess);
    EXPECT_EQ(pid.load(), 0);
}

// The fake encoder writes 10 bytes, then sleeps for 20 seconds. Ending it must give the SIGKILL
// result, remove the output and return well before the sleep would end. Calling EndEncoder again
// once the pid is 0 must do nothing.
TEST(RunEncoder, EncoderEndedAtShutdownCountsAsFailed) {
    Sandbox box;
    const std::string input = box.write("in.flv", "size=10\nsleep_ms=20000\n");
    const std::string output = box.path("out.wav");
    std::atomic<int> pid{0};
    std::atomic<int> result{1};
    const auto started = std::chrono::steady_clock::now();
    std::thread worker(
        [&] { result = RunEncoder(FakeEncoder, input.c_str(), output.c_str(), Wav, &pid); });
    // The encoder creates its output before it writes into it; ended in between, the output is
    // empty and the run counts as one without output, not as one ended by the signal.
    ASSERT_TRUE(WaitFor(
        [&] {
            std::error_code missing;
            // With an error_code, file_size returns a value other than 10 for a missing file
            // instead of throwing, so the wait simply goes on.
            return pid.load() != 0 && fs::file_size(output, missing) == 10;
        },
        std::chrono::seconds(10)));
    EndEncoder(&pid);
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(result.load(), SignalExitBase + SIGKILL);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(pid.load(), 0);
    EndEncoder(&pid); // nothing left to end
}

// Both a zero pid and a null pointer must be no-ops.
TEST(RunEncoder, EndEncoderWithoutARunningEncoderDoesNothing) {
    std::atomic<int> none{0};
    EndEncoder(&none);
    EXPECT_EQ(none.load(), 0);
    EndEncoder(nullptr);
}

TEST(RunHiddenAndWait, LooksUpANameWithoutFolderOnPath) {
    const fs::path helper(FakeEncoder);
    // getenv may return null. Its value is copied before setenv can replace it, and PATH is
    // restored before the expectations run.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (helper.parent_path().string() + ":" + oldPath).c_str(), 1);
    Sandbox box;
    const std::string input = box.write("in.flv", "exit=7\nsize=-1\n");
    int exitCode = -1;
    const bool started =
        RunHiddenAndWait({helper.filename().string(), "-i", input, "/dev/null/x"}, &exitCode);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(started);
    EXPECT_EQ(exitCode, 7);
    // An unknown name and an empty argument list both count as not started.
    EXPECT_FALSE(RunHiddenAndWait({"vidferry-no-such-program"}, &exitCode));
    EXPECT_FALSE(RunHiddenAndWait({}, &exitCode));
}

// FileSizeOf gives -1 for anything but a regular file, such as a missing path, a folder or a FIFO.
// It follows symlinks and reports a 5 GiB file without truncation.
TEST(FileSizeOf, RegularFilesOnly) {
    Sandbox box;
    EXPECT_EQ(FileSizeOf(box.path("missing").c_str()), -1);
    EXPECT_EQ(FileSizeOf(box.root().c_str()), -1);
    ASSERT_EQ(::mkfifo(box.path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(FileSizeOf(box.path("fifo").c_str()), -1);
    EXPECT_EQ(FileSizeOf(box.write("empty", "").c_str()), 0);
    EXPECT_EQ(FileSizeOf(box.write("five", "12345").c_str()), 5);
    const std::string big = box.path("big");
    fs::resize_file(box.write("big", ""), std::uintmax_t{5} << 30);
    EXPECT_EQ(FileSizeOf(big.c_str()), std::int64_t{5} << 30);
    fs::create_symlink(box.path("five"), box.path("link"));
    EXPECT_EQ(FileSizeOf(box.path("link").c_str()), 5);
}

// ChooseEncoderPath keeps the candidate only if it is an executable file, and otherwise falls back
// to the bare EncoderFileName for a PATH lookup. FindEncoderPath picks the encoder beside the
// program when that file exists.
TEST(EncoderPath, ProgramFolderFirstThenPath) {
    Sandbox box;
    char out[ProgramPathBufferSize];
    const std::string executable = box.write("ffmpeg", "#!/bin/sh\n");
    fs::permissions(executable, fs::perms::owner_all);
    ChooseEncoderPath(out, executable.c_str());
    EXPECT_STREQ(out, executable.c_str());

    const std::string plain = box.write("plain", "");
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    for (const std::string& candidate : {box.path("missing"), plain, box.root().string()}) {
        SCOPED_TRACE(candidate);
        ChooseEncoderPath(out, candidate.c_str());
        EXPECT_STREQ(out, EncoderFileName);
    }

    char programEncoder[ProgramPathBufferSize];
    ProgramPath(programEncoder, EncoderFileName);
    FindEncoderPath(out);
    EXPECT_STREQ(out, fs::exists(programEncoder) ? programEncoder : EncoderFileName);
}

} // namespace
