// vidferry-cli run as a user runs it, without a display: its exit statuses, its JSON lines, a
// failed item beside good ones, and a signal that leaves nothing behind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/FakeSite.h"
#include "common/IdleFifoWriter.h"
#include "common/ProcessState.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "support/ChildProcess.h"
#include "support/FixedTexts.h"

namespace fs = std::filesystem;

namespace {

// Made on first use and kept until the test program ends, so every test shares one instance. argc
// and argv are static because QCoreApplication keeps references to them for its whole life.
QCoreApplication& CoreApp() {
    static int argc = 1;
    static char name[] = "vidferry-cli-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* const app = new QCoreApplication(argc, argv);
    return *app;
}

// Reads the text as UTF-8, so paths and titles with accented letters reach QProcess unchanged.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A copy of the program in a portable folder of the sandbox, so that its settings and Temp
// folder are the test's own.
class CliTest : public ::testing::Test {
protected:
    // Each test gets a fresh copy of the built vidferry-cli. The empty file named portable beside
    // it keeps settings and Temp in programFolder, where ExpectNoDataFilesWritten and the Temp
    // checks look.
    void SetUp() override {
        CoreApp();
        fs::create_directories(programFolder());
        fs::copy_file(VIDFERRY_CLI, program());
        // The temporary stream creates the empty file and closes it at once.
        std::ofstream(programFolder() + "/portable");
    }

    std::string programFolder() const { return sandbox.path("program"); }
    std::string program() const { return programFolder() + "/vidferry-cli"; }
    std::string tempFolder() const { return programFolder() + "/Temp"; }
    std::string outputFolder() const { return sandbox.path("results/of/today"); }

    // Without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM the program runs as on a machine with
    // no display. With no_proxy gone, no host bypasses http_proxy, so every request reaches the
    // FakeSite proxy. HOME points into the sandbox, away from the real home.
    QProcessEnvironment Environment(const std::string& proxy) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "no_proxy"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), Q(sandbox.path("home")));
        // Tests that pass no proxy keep whatever http_proxy the system environment holds.
        if (!proxy.empty()) environment.insert(QStringLiteral("http_proxy"), Q(proxy));
        return environment;
    }

    void Start(QProcess& process, const std::vector<std::string>& arguments,
               const std::string& proxy = {}) {
        QStringList words;
        for (const std::string& argument : arguments) words << Q(argument);
        process.setProcessEnvironment(Environment(proxy));
        // Relative arguments such as "Evening Tide.mp4" resolve against the sandbox root.
        process.setWorkingDirectory(Q(sandbox.root().string()));
        process.start(Q(program()), words);
        ASSERT_TRUE(process.waitForStarted());
    }

    struct Result {
        int exitCode;
        std::string out;
        std::string err;
    };
    Result Run(const std::vector<std::string>& arguments, const std::string& proxy = {}) {
        QProcess process;
        Start(process, arguments, proxy);
        EXPECT_TRUE(process.waitForFinished(120000));
        // Both streams are read in full after the process has ended.
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }

    // The JSON objects of standard output, by their input; fails on any other line.
    static std::map<std::string, QJsonObject> JsonLines(const std::string& out) {
        // A second line with the same input replaces the first, which is why tests expecting
        // several objects per input use AllJsonLines. A line that is no JSON object fails the test
        // and lands under the key "".
        std::map<std::string, QJsonObject> objects;
        for (const QByteArray& line : QByteArray::fromStdString(out).split('\n')) {
            if (line.isEmpty()) continue;
            const QJsonDocument document = QJsonDocument::fromJson(line);
            EXPECT_TRUE(document.isObject()) << "not a JSON line: " << line.toStdString();
            objects[document.object().value(QStringLiteral("input")).toString().toStdString()] =
                document.object();
        }
        return objects;
    }

    static std::string Field(const QJsonObject& object, const char* name) {
        // A missing or non-string member reads as "".
        return object.value(QString::fromLatin1(name)).toString().toStdString();
    }

    static std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        // A folder that does not exist counts as empty, so the Temp checks also pass when the
        // program never made Temp.
        if (!fs::exists(folder)) return names;
        for (const auto& item : fs::directory_iterator(folder))
            names.push_back(item.path().filename().string());
        return names;
    }

    static bool IsMediaFile(const std::string& path) {
        int exitCode = -1;
        // True only when ffprobe could be run and read the streams without error, with exit status
        // 0.
        return RunHiddenAndWait({"ffprobe", "-v", "error", "-show_streams", path}, &exitCode) &&
               exitCode == 0;
    }

    // The window's data files: the program reads the settings but writes neither.
    void ExpectNoDataFilesWritten() const {
        EXPECT_FALSE(fs::exists(programFolder() + "/" + SettingsFileName));
        EXPECT_FALSE(fs::exists(programFolder() + "/" + EntryListFileName));
    }

    Sandbox sandbox;
};

TEST_F(CliTest, UsageErrorsSayWhatIsWrongAndStartNothing) {
    // A regular file, so that "-o file/sub" names a folder that can never be created.
    const std::string file = sandbox.write("a-file", "x");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* said;
    };
    // Each row pairs a wrong command line with a piece of text the message must contain. "part of
    // no length" gives 5 and 0:05, the same second. "part ending at 0" shows that a --from left
    // out counts as 0.
    const Case cases[] = {
        {"unknown option", {"--bogus", "x.mp4"}, "bogus"},
        {"unknown preset", {"-p", "avi-9000", "x.mp4"}, "avi-9000"},
        {"no items", {"--json", "-p", "1"}, "no address or file"},
        {"output under a file", {"-o", file + "/sub", "x.mp4"}, "cannot write results"},
        {"part reversed", {"--from", "2:00", "--to", "1:00", "x.mp4"},
         "--to 1:00 is not after --from 2:00"},
        {"part of no length", {"--from", "5", "--to", "0:05", "x.mp4"}, "is not after"},
        {"part ending at 0", {"--to", "0", "x.mp4"}, "--to 0 is not after --from 0"},
        {"not a time", {"--from", "1:75", "x.mp4"}, "--from '1:75' is no time"},
        {"not a time either", {"--to=soon", "x.mp4"}, "--to 'soon' is no time"},
        {"a negative time", {"--from", "-5", "x.mp4"}, "--from '-5' is no time"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const Result result = Run(row.arguments);
        // Exit status 2 marks a wrong command line; nothing reaches standard output, since no item
        // starts.
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(row.said), std::string::npos) << result.err;
        // Every row but the unwritable output folder also points to --help; that row's arguments
        // are well formed.
        EXPECT_EQ(result.err.find("Try 'vidferry-cli --help'") != std::string::npos,
                  std::string(row.what) != "output under a file");
    }
    // No run got as far as making a temporary folder or a data file.
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
    ExpectNoDataFilesWritten();
}

TEST_F(CliTest, ListsEveryPresetWithANumberANameAndItsCaption) {
    const Result result = Run({"--list-presets"});
    EXPECT_EQ(result.exitCode, 0);
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // 24 older presets at entries 0 to 23, then 11 of today's at entries 24 to 34.
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], "0\tavi-160\tAVI (Compact 160x120 100 Kbs)");
    EXPECT_EQ(lines[1], "1\tavi-320\tAVI (Standard 320x240 800 Kbs)");
    // Preset numbers have gaps: entry 20 carries 72 and entry 23 carries 90.
    EXPECT_EQ(lines[20], "72\tmp3-128\tMP3 (CD Quality 128 Kbs)");
    EXPECT_EQ(lines[23], "90\twav\tWAV (same as original)");
    // Today's presets follow the 24, in the table's order.
    EXPECT_EQ(lines[25], "101\tmp4-720\tMP4 (H.264 720p)");
    const char* todaysNames[] = {"mp4-480",   "mp4-720", "mp4-1080", "mp4",
                                 "webm-720",  "webm-1080", "mkv",    "mp3-320",
                                 "m4a-256",   "opus",    "flac"};
    for (std::size_t i = 0; i < std::size(todaysNames); ++i) {
        // The name lies between the first and the last tab of number, name and caption.
        const std::string& line = lines[24 + i];
        const std::size_t nameStart = line.find('\t') + 1;
        EXPECT_EQ(line.substr(nameStart, line.rfind('\t') - nameStart), todaysNames[i]) << line;
    }
    std::set<std::string> names;
    // Each key is number and name together, everything before the last tab.
    for (const std::string& line : lines) names.insert(line.substr(0, line.rfind('\t')));
    EXPECT_EQ(names.size(), lines.size()) << "every preset has its own number and name";
}

// Every kind of item in one call, and a missing video among them: one JSON line each, exit 1.
TEST_F(CliTest, ConvertsEveryKindOfItemAndReportsEachOnItsOwnLine) {
    FakeSite site;
    const std::string local = sandbox.path("Evening Tide.mp4");
    int made = -1;
    // One second of tone and test picture from ffmpeg's lavfi sources; -shortest ends the file
    // with the shorter stream.
    ASSERT_TRUE(RunHiddenAndWait({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=d=1", "-f",
                                  "lavfi", "-i", "testsrc=d=1:s=160x120", "-shortest", local},
                                 &made) &&
                made == 0);
    const std::string oldPage = FakeSite::watchUrl("clip");
    const std::string todaysPage = FakeSite::todayUrl("/page/clip");
    const std::string directLink = FakeSite::todayUrl("/media/clip.webm");
    const std::string missing = FakeSite::watchUrl("gone");
    // A relative name, taken from the working folder as the window takes its arguments.
    const Result result = Run({"--json", "-p", "mp3-128", "-o", outputFolder(), oldPage, todaysPage,
                               directLink, "Evening Tide.mp4", missing},
                              site.proxy());
    // Exit status 1: the command line was valid but at least one item failed.
    EXPECT_EQ(result.exitCode, 1) << result.err;

    const auto objects = JsonLines(result.out);
    ASSERT_EQ(objects.size(), 5u) << result.out;
    // Each title comes from its page, or from the file name without its extension for a link to a
    // file and for a local file. The output is named after the title.
    const std::map<std::string, std::string> titles = {
        {oldPage, "Fake Clip One"},
        {todaysPage, "Today Fake Clip"},
        {directLink, "clip"},
        {"Evening Tide.mp4", "Evening Tide"},
    };
    for (const auto& [input, title] : titles) {
        SCOPED_TRACE(input);
        ASSERT_EQ(objects.count(input), 1u);
        const QJsonObject& object = objects.at(input);
        EXPECT_EQ(Field(object, "status"), "ok");
        EXPECT_EQ(Field(object, "title"), title);
        EXPECT_FALSE(object.contains(QStringLiteral("reason")));
        const std::string output = Field(object, "output");
        EXPECT_EQ(output, outputFolder() + "/" + title + ".mp3");
        // ffprobe must read the result as media, not merely find a file.
        EXPECT_TRUE(IsMediaFile(output));
    }
    ASSERT_EQ(objects.count(missing), 1u);
    EXPECT_EQ(Field(objects.at(missing), "status"), "failed");
    EXPECT_FALSE(objects.at(missing).contains(QStringLiteral("output")));
    // The reason carries the HTTP status the FakeSite gave for the missing video.
    EXPECT_NE(Field(objects.at(missing), "reason").find("404"), std::string::npos);

    // Four results; the failed item leaves no file.
    EXPECT_EQ(FilesIn(outputFolder()).size(), 4u);
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
    ExpectNoDataFilesWritten();
}

// The seconds a media file plays, as ffprobe reads them; -1 when it cannot.
double ProbedSeconds(const std::string& path) {
    std::string duration;
    ChildOptions options;
    // Keeps the last line ffprobe prints, which with nw=1:nk=1 is the bare number.
    options.outputLine = [&duration](std::string_view line) {
        duration.assign(line);
        return true;
    };
    RunChildProcess({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                     "default=nw=1:nk=1", path},
                    options);
    // ffprobe prints N/A when the container holds no duration.
    return duration.empty() || duration == "N/A" ? -1 : std::stod(duration);
}

// --from and --to on single files, encoded: exactly that part, to the frame; a part past the end
// is the command line's fault.
TEST_F(CliTest, APartOfAFileIsConvertedToTheFrame) {
    FakeSite site;
    // MPEG-4 Part 2 and VP8 pictures: the preset encodes both (a copy would start at a keyframe).
    const std::string local = sandbox.path("Three Seconds.mkv");
    int made = -1;
    // 25 frames a second, so one frame lasts 0.04 s.
    ASSERT_TRUE(RunHiddenAndWait({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=d=3", "-f",
                                  "lavfi", "-i", "testsrc=d=3:s=160x120:r=25", "-c:v", "mpeg4",
                                  "-shortest", local},
                                 &made) &&
                made == 0);
    const std::string directLink = FakeSite::todayUrl("/media/clip.webm");
    // --from takes plain seconds and --to minutes:seconds with a fraction, both naming the same
    // kind of time.
    const Result result = Run({"--json", "-p", "mp4-480", "--from", "0.5", "--to", "0:01.5", "-o",
                               outputFolder(), local, directLink},
                              site.proxy());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto objects = JsonLines(result.out);
    ASSERT_EQ(objects.size(), 2u) << result.out;
    // The encoded local file and the downloaded link must both come out as the same part.
    for (const auto& [input, object] : objects) {
        SCOPED_TRACE(input);
        EXPECT_EQ(Field(object, "status"), "ok") << result.out;
        // 0.5 s to 1.5 s is 1.0 s; the 0.06 s margin is one and a half frames at 25 fps.
        EXPECT_NEAR(ProbedSeconds(Field(object, "output")), 1.0, 0.06);
    }

    // The file lasts 3 s, so --from 10 starts past its end. The item fails with exit status 2, as
    // for other command-line faults, yet a JSON line still reports it.
    const Result past = Run({"--json", "-p", "mp3-128", "--from", "10", "-o", outputFolder(),
                             local});
    EXPECT_EQ(past.exitCode, 2) << past.err;
    const auto refused = JsonLines(past.out);
    ASSERT_EQ(refused.count(local), 1u) << past.out;
    EXPECT_EQ(Field(refused.at(local), "status"), "failed");
    EXPECT_NE(Field(refused.at(local), "reason").find("past the end"), std::string::npos)
        << past.out;
    // Still the two results of the first run; the refused item wrote nothing.
    EXPECT_EQ(FilesIn(outputFolder()).size(), 2u);
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

// A part of an HLS stream: only the segments that cover it, with at most one on each side, go
// through the transfer, and the result is exactly the part.
TEST_F(CliTest, APartOfAStreamFetchesOnlyTheSegmentsThatCoverIt) {
    if (FindProgram("yt-dlp").empty()) GTEST_SKIP() << "yt-dlp is not installed";
    FakeSite site;
    const std::string playlist = FakeSite::todayUrl("/hls/long/index.m3u8");
    const Result result = Run({"--json", "-p", "mp3-128", "--from", "3.2", "--to", "0:04", "-o",
                               outputFolder(), playlist},
                              site.proxy());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto objects = JsonLines(result.out);
    ASSERT_EQ(objects.count(playlist), 1u) << result.out;
    EXPECT_EQ(Field(objects.at(playlist), "status"), "ok") << result.out;
    // 3.2 s to 0:04 is 0.8 s, with a 0.1 s margin.
    EXPECT_NEAR(ProbedSeconds(Field(objects.at(playlist), "output")), 0.8, 0.1);
    // seg3 covers 3.2 to 4; seg2 and seg4 are the one on each side.
    std::multiset<std::string> segments;
    for (const std::string& line : site.requests()) {
        const std::size_t at = line.find("/hls/long/seg");
        // "/hls/long/" is 10 characters, so the 7 that follow are a name such as seg3.ts. The
        // multiset turns a segment fetched twice into a second entry that fails the comparison.
        if (at != std::string::npos) segments.insert(line.substr(at + 10, 7));
    }
    EXPECT_EQ(segments, (std::multiset<std::string>{"seg2.ts", "seg3.ts", "seg4.ts"}));
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

TEST_F(CliTest, WithoutJsonEachItemEndsInALineForPeople) {
    FakeSite site;
    // clip2 succeeds while "no-such-page" fails, so the exit status is 1 and both result lines
    // appear.
    const Result result =
        Run({"-p", "wav", "-o", outputFolder(), FakeSite::watchUrl("clip2"), "no-such-page"},
            site.proxy());
    EXPECT_EQ(result.exitCode, 1);
    // A line for people gives the input, an arrow and the output path, ending in a newline.
    EXPECT_NE(result.out.find("ok: " + FakeSite::watchUrl("clip2") + " -> " + outputFolder() +
                              "/Second Fake Clip.wav\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("failed: no-such-page: "), std::string::npos) << result.out;
    // Standard error is no terminal here: progress comes as plain lines.
    EXPECT_EQ(result.err.find('\r'), std::string::npos);
}

// Every JSON object of standard output, in order.
std::vector<QJsonObject> AllJsonLines(const std::string& out) {
    std::vector<QJsonObject> objects;
    // Unlike JsonLines, this keeps every object in order, even several for one input; a line that
    // is no JSON object becomes an empty object.
    for (const QByteArray& line : QByteArray::fromStdString(out).split('\n'))
        if (!line.isEmpty()) objects.push_back(QJsonDocument::fromJson(line).object());
    return objects;
}

// Several videos behind one address are all added without a question, each reported with its
// number; a picture and a sound apart become one file. The stand-in extractor sits beside the
// program, where it wins over any other.
TEST_F(CliTest, AListBecomesOneResultPerVideoAndAPairOneFile) {
    FakeSite site;
    // The copy answers /flatlist with three videos and /pair with a picture and a sound apart.
    fs::copy_file(FakeSite::standInExtractor(), programFolder() + "/yt-dlp");
    const std::string list = FakeSite::todayUrl("/flatlist");
    const std::string pair = FakeSite::todayUrl("/pair");
    const Result result = Run({"--json", "-p", "mp4-480", "-o", outputFolder(), list, pair},
                              site.proxy());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<QJsonObject> objects = AllJsonLines(result.out);
    // Three results for the list and one for the pair.
    ASSERT_EQ(objects.size(), 4u) << result.out;
    std::map<int, std::string> items;
    for (const QJsonObject& object : objects) {
        EXPECT_EQ(Field(object, "status"), "ok") << result.out;
        EXPECT_TRUE(IsMediaFile(Field(object, "output")));
        if (Field(object, "input") == list) {
            // Each of the list's results carries its item number, 1 to 3, beside that video's
            // title.
            items[object.value(QStringLiteral("item")).toInt()] = Field(object, "title");
        } else {
            EXPECT_EQ(Field(object, "title"), "Stand-in Pair");
        }
    }
    EXPECT_EQ(items, (std::map<int, std::string>{
                         {1, "Stand-in Item One"}, {2, "Stand-in Item Two"}, {3, "Stand-in Item Three"}}));
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

// As a new user tries it with the real yt-dlp: a page with two videos, and a podcast page with
// a video preset.
TEST_F(CliTest, APageWithTwoVideosAndAPodcastPage) {
    if (FindProgram("yt-dlp").empty()) GTEST_SKIP() << "yt-dlp is not installed";
    FakeSite site;
    const std::string two = FakeSite::todayUrl("/page/two");
    const std::string podcast = FakeSite::todayUrl("/page/podcast");
    const Result result = Run({"--json", "-p", "mp4-480", "-o", outputFolder(), two, podcast},
                              site.proxy());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<QJsonObject> objects = AllJsonLines(result.out);
    // Two results for the page with two videos and one for the podcast page.
    ASSERT_EQ(objects.size(), 3u) << result.out;
    int videos = 0;
    for (const QJsonObject& object : objects) {
        EXPECT_EQ(Field(object, "status"), "ok") << result.out;
        const std::string output = Field(object, "output");
        EXPECT_TRUE(IsMediaFile(output)) << output;
        if (Field(object, "input") == two) {
            ++videos;
        } else {
            // The podcast still becomes an mp4, as the preset asks.
            EXPECT_EQ(fs::path(output).extension(), ".mp4");
        }
    }
    EXPECT_EQ(videos, 2);
}

// A bare HLS address, as a user pastes it: the extractor reads it like a page, the segments come
// through our own transfer, and the mkv preset keeps them as they are.
TEST_F(CliTest, ABarePlaylistAddressGivesTheWholeStream) {
    if (FindProgram("yt-dlp").empty()) GTEST_SKIP() << "yt-dlp is not installed";
    FakeSite site;
    const std::string playlist = FakeSite::todayUrl("/hls/plain/index.m3u8");
    const Result result = Run({"--json", "-p", "mkv", "-o", outputFolder(), playlist}, site.proxy());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto objects = JsonLines(result.out);
    ASSERT_EQ(objects.count(playlist), 1u) << result.out;
    EXPECT_EQ(Field(objects.at(playlist), "status"), "ok") << result.out;
    const std::string output = Field(objects.at(playlist), "output");
    // The result is named after the playlist's file, index.
    EXPECT_EQ(output, outputFolder() + "/index.mkv");
    EXPECT_NEAR(ProbedSeconds(output), 3.0, 0.3);
    // Each segment was fetched once, by our transfer (the extractor reads only the playlist).
    int segments = 0;
    for (const std::string& line : site.requests())
        if (line.find("/hls/plain/seg") != std::string::npos) ++segments;
    // Three segment requests in all, so no segment was downloaded a second time.
    EXPECT_EQ(segments, 3);
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

// Ctrl+C and SIGTERM end every transfer and encoder, and leave no partial result, nothing in
// Temp and no child behind.
TEST_F(CliTest, ASignalEndsTheWorkAndLeavesNothingBehind) {
    FakeSite site;
    const struct {
        int signal;
        int exitCode;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.signal);
        QProcess process;
        // The slow stream takes about five seconds.
        Start(process, {"--json", "-o", outputFolder(), FakeSite::watchUrl("slow")}, site.proxy());
        // Signalled once part of the stream has arrived in the run's own temporary folder.
        const bool receiving = WaitFor(
            [&] {
                // Temp holds one folder per run. A file in one of them past 4096 bytes shows the
                // transfer is under way, so the signal lands mid-download.
                for (const std::string& folder : FilesIn(tempFolder()))
                    for (const std::string& file : FilesIn(tempFolder() + "/" + folder))
                        if (fs::file_size(tempFolder() + "/" + folder + "/" + file) > 4096)
                            return true;
                return false;
            },
            std::chrono::seconds(30));
        ASSERT_TRUE(receiving);
        // kill reaches the program alone; ending its transfers and encoders is left to the
        // program.
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), row.signal), 0);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), row.exitCode);
        const auto objects = JsonLines(process.readAllStandardOutput().toStdString());
        ASSERT_EQ(objects.size(), 1u);
        // The one item is reported as stopped, neither ok nor failed.
        EXPECT_EQ(Field(objects.begin()->second, "status"), "stopped");
        EXPECT_TRUE(FilesIn(outputFolder()).empty());
        // Temp is empty again: the run's own folder went with the partial download.
        EXPECT_TRUE(FilesIn(tempFolder()).empty());
    }
    // Checked once after both runs, so neither signal left a data file behind.
    ExpectNoDataFilesWritten();
}

// A local file that never ends (a FIFO nobody writes to) keeps the encoder's side busy until the
// signal: its child must go with it.
TEST_F(CliTest, ASignalEndsTheChildThatReadsTheInput) {
    const std::string fifo = sandbox.path("endless.mpg");
    // Mode 0600, so only the test's user can open the FIFO.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const IdleFifoWriter writer(fifo);
    QProcess process;
    Start(process, {"--json", "-o", outputFolder(), fifo});
    // The signal waits until the writer reports a reader, so the children listed next are at work
    // on the input.
    ASSERT_TRUE(WaitFor([&] { return writer.readerArrived(); }, std::chrono::seconds(30)));
    // Listed before the signal, because once the program has ended its children are no longer
    // found under it.
    const std::vector<int> children = ChildrenOf(process.processId());
    ASSERT_FALSE(children.empty());
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGINT), 0);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 130);
    // Each child listed before the signal must have ended too.
    for (int child : children) EXPECT_TRUE(ProcessGone(child)) << child;
    const auto objects = JsonLines(process.readAllStandardOutput().toStdString());
    ASSERT_EQ(objects.count(fifo), 1u);
    EXPECT_EQ(Field(objects.at(fifo), "status"), "stopped");
    EXPECT_TRUE(FilesIn(outputFolder()).empty());
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

// What ffprobe tells of a file: its format, streams and chapters as one JSON object.
QJsonObject Probe(const std::string& path) {
    // Collects every output line, newline-joined, and parses the whole as one JSON document. If
    // ffprobe fails, the result is an empty object.
    std::string json;
    ChildOptions options;
    options.outputLine = [&json](std::string_view line) {
        json.append(line);
        json += '\n';
        return true;
    };
    RunChildProcess({"ffprobe", "-v", "error", "-show_format", "-show_streams", "-show_chapters",
                     "-of", "json", path},
                    options);
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

QJsonArray ProbeList(const QJsonObject& probe, const char* name) {
    return probe.value(QString::fromLatin1(name)).toArray();
}

// The file's tags by lower-case name: the container's, and its streams' (Ogg keeps them there).
std::map<std::string, std::string> ProbeTags(const QJsonObject& probe) {
    std::map<std::string, std::string> tags;
    // Streams are taken first and the container last, so a container tag overwrites a stream tag
    // of the same name. Names are lowered so a tag matches whatever case the container stores it
    // in.
    const auto take = [&tags](const QJsonObject& object) {
        const QJsonObject found = object.value(QStringLiteral("tags")).toObject();
        for (auto it = found.begin(); it != found.end(); ++it)
            tags[it.key().toLower().toStdString()] = it.value().toString().toStdString();
    };
    for (const QJsonValue& stream : ProbeList(probe, "streams")) take(stream.toObject());
    take(probe.value(QStringLiteral("format")).toObject());
    return tags;
}

// attached_pic is 1 on a stream that is a cover picture and 0 otherwise, so the sum counts the
// covers.
int AttachedPictures(const QJsonObject& probe) {
    int pictures = 0;
    for (const QJsonValue& stream : ProbeList(probe, "streams"))
        pictures += stream.toObject()
                        .value(QStringLiteral("disposition"))
                        .toObject()
                        .value(QStringLiteral("attached_pic"))
                        .toInt();
    return pictures;
}

// Titles come in chapter order; a chapter without a title gives "".
std::vector<std::string> ChapterTitles(const QJsonObject& probe) {
    std::vector<std::string> titles;
    for (const QJsonValue& chapter : ProbeList(probe, "chapters"))
        titles.push_back(chapter.toObject()
                             .value(QStringLiteral("tags"))
                             .toObject()
                             .value(QStringLiteral("title"))
                             .toString()
                             .toStdString());
    return titles;
}

std::vector<std::string> TextsOf(const QJsonObject& object, const char* name) {
    std::vector<std::string> texts;
    for (const QJsonValue& value : object.value(QString::fromLatin1(name)).toArray())
        texts.push_back(value.toString().toStdString());
    return texts;
}

using Names = std::vector<std::string>;

// One conversion of the tags test and what its result must hold. name is both the trace label and
// the output subfolder, and word the path asked of the FakeSite. embedded is the list the JSON
// line must give, pictures the cover count and chapters the titles ffprobe must read back.
struct ExtrasRun {
    const char* name;
    std::vector<std::string> arguments; // before the address
    const char* word;                   // the stand-in extractor's answer
    const char* extension;
    Names embedded;
    // Empty: no tag of ours at all.
    const char* date;
    // The address has a tag of its own; otherwise it ends the comment.
    bool addressTag;
    int pictures;
    Names chapters;
};

// Tags, cover and chapters from a yt-dlp-shaped answer, in each container's own way, and the
// answers that are bad in every way; the runs go side by side.
TEST_F(CliTest, TagsCoverAndChaptersGoIntoEachContainer) {
    FakeSite site;
    fs::copy_file(FakeSite::standInExtractor(), programFolder() + "/yt-dlp");
    const Names both = {"Erste", "Zweite = 2nd"};
    // flac gets no chapters and mp4 no cover. --no-tags drops only the tags. The extrasbad answer
    // gives no cover, and its chapters come out as Earlier and Later.
    const std::vector<ExtrasRun> runs = {
        {"mp3", {"-p", "mp3-320"}, "extras", "mp3", {"tags", "cover", "chapters"}, "2024", true, 1,
         both},
        {"m4a", {"-p", "m4a-256"}, "extras", "m4a", {"tags", "cover", "chapters"}, "2024", false,
         1, both},
        {"mp4", {"-p", "mp4-480"}, "extras", "mp4", {"tags", "chapters"}, "2024-02-29", false, 0,
         both},
        {"mkv", {"-p", "mkv"}, "extras", "mkv", {"tags", "chapters"}, "2024-02-29", true, 0, both},
        {"opus", {"-p", "opus"}, "extras", "opus", {"tags", "chapters"}, "2024", true, 0, both},
        {"flac", {"-p", "flac"}, "extras", "flac", {"tags", "cover"}, "2024", true, 1, {}},
        {"no tags", {"--no-tags", "-p", "mp3-320"}, "extras", "mp3", {"cover", "chapters"}, "",
         true, 1, both},
        {"bad answer", {"-p", "m4a-256"}, "extrasbad", "m4a", {"tags", "chapters"}, "2024", false,
         0, {"Earlier", "Later"}},
    };
    // All eight are started before any is awaited, so the conversions run side by side, each into
    // its own subfolder.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const ExtrasRun& run : runs) {
        std::vector<std::string> arguments = {"--json", "-o", outputFolder() + "/" + run.name};
        arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
        arguments.push_back(FakeSite::todayUrl(std::string("/") + run.word));
        processes.push_back(std::make_unique<QProcess>());
        Start(*processes.back(), arguments, site.proxy());
    }
    // The title mixes non-Latin scripts and an accented letter, so the tags must carry UTF-8
    // through unchanged.
    const std::string title = "Stand-in \u65e5\u672c Caf\u00e9 \u05e9\u05dc\u05d5\u05dd";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ExtrasRun& run = runs[i];
        SCOPED_TRACE(run.name);
        QProcess& process = *processes[i];
        ASSERT_TRUE(process.waitForFinished(120000));
        const std::string out = process.readAllStandardOutput().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const std::vector<QJsonObject> objects = AllJsonLines(out);
        ASSERT_EQ(objects.size(), 1u) << out;
        ASSERT_EQ(Field(objects[0], "status"), "ok") << out;
        EXPECT_EQ(TextsOf(objects[0], "embedded"), run.embedded);
        EXPECT_TRUE(objects[0].value(QStringLiteral("beside")).isArray());
        const std::string output = Field(objects[0], "output");
        EXPECT_EQ(fs::path(output).extension(), std::string(".") + run.extension);
        // ffprobe reads the finished file back, so the checks below see what the container holds,
        // not what the JSON line claims.
        const QJsonObject probe = Probe(output);
        const std::map<std::string, std::string> tags = ProbeTags(probe);
        const auto tag = [&tags](const char* name) {
            // A missing tag reads as "", so absent and empty tags compare alike.
            return tags.count(name) != 0 ? tags.at(name) : std::string();
        };
        const std::string address = FakeSite::todayUrl(std::string("/") + run.word);
        // An empty date marks the --no-tags run, where neither title nor artist may appear.
        if (run.date[0] == '\0') {
            EXPECT_EQ(tag("title"), "");
            EXPECT_EQ(tag("artist"), "");
        } else if (std::string(run.word) == "extras") {
            EXPECT_EQ(tag("title"), title);
            EXPECT_EQ(tag("artist"), "Uploader \u00d6");
            EXPECT_EQ(tag("date"), run.date);
            const std::string description = "First line\nZweite Zeile \u2014 end";
            // Without an address tag of its own, the address follows the description after a blank
            // line.
            EXPECT_EQ(tag("comment"), run.addressTag ? description : description + "\n\n" + address);
            EXPECT_EQ(tag("purl"), run.addressTag ? address : "");
        } else {
            // Control characters become blanks in a line and go from the description, which is
            // cut far below 100 KB, on a character; the address still ends the comment.
            EXPECT_EQ(tag("title"), "Bad   [31mTitle  end");
            // The comment must begin with the expected text, since rfind from 0 matches only at
            // the start. The kept description must lie between 60 and 64 KiB before the blank line
            // and address.
            const std::string comment = tag("comment");
            const std::string end = "\n\n" + address;
            EXPECT_EQ(comment.rfind("-x \u00e9\u00e9", 0), 0u);
            ASSERT_GT(comment.size(), 60u * 1024 + end.size());
            EXPECT_LE(comment.size(), 64u * 1024 + end.size());
            EXPECT_EQ(comment.substr(comment.size() - end.size()), end);
            EXPECT_EQ(comment.find('\a'), std::string::npos);
            // QString::fromStdString reads UTF-8 and replaces any broken sequence, so the round
            // trip is equal only when the cut split no character.
            EXPECT_TRUE(QString::fromStdString(comment).toStdString() == comment);
        }
        EXPECT_EQ(AttachedPictures(probe), run.pictures);
        EXPECT_EQ(ChapterTitles(probe), run.chapters);
    }
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

} // namespace
