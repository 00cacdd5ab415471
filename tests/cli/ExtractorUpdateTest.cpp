// vidferry-cli --update-extractor and --rollback-extractor as a user runs them: release folders
// of the test's own, signed with a throwaway key, served by the fake site over loopback and
// checked with the real gpgv; one good release, a newer one, and every bad one refused.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/FakeSite.h"
#include "common/Sandbox.h"
#include "common/SignedRelease.h"
#include "common/WaitFor.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// One QCoreApplication for the whole test binary, made on first call and never deleted; argc and
// argv are static because Qt keeps referring to them for as long as the application object exists.
// SetUp calls this so that every test has it before using QProcess.
QCoreApplication& CoreApp() {
    static int argc = 1;
    static char name[] = "extractor-update-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* const app = new QCoreApplication(argc, argv);
    return *app;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The versions the two releases carry. The tests expect these exact strings in the program's
// messages, and NewerVersion is the later one, so installing it counts as a move forward.
constexpr char GoodVersion[] = "2030.01.01";
constexpr char NewerVersion[] = "2030.02.01";

class ExtractorUpdateTest : public ::testing::Test {
protected:
    // The order matters. The program folder gets a copy of the built CLI and an empty "portable"
    // file, so the program keeps its data there. Then the "good" and "newer" release folders are
    // written under the fake site's folder, signed by releaseKey.
    void SetUp() override {
        CoreApp();
        fs::create_directories(programFolder());
        fs::copy_file(VIDFERRY_CLI, programFolder() + "/vidferry-cli");
        // The temporary stream creates the empty marker file and closes it at the end of the
        // statement.
        std::ofstream(programFolder() + "/portable");
        good_ = StandInCopy(GoodVersion);
        newer_ = StandInCopy(NewerVersion);
        writeRelease("good", good_);
        writeRelease("newer", newer_);
    }

    std::string programFolder() const { return sandbox.path("program"); }
    // Portable: the data folder is the program folder.
    std::string copy() const { return programFolder() + "/bin/yt-dlp"; }
    // The file that an update moves the replaced copy to, and that --rollback-extractor swaps back
    // in.
    std::string previous() const { return copy() + ".previous"; }
    std::string log() const { return sandbox.path("extractor.log"); }

    std::string releaseFolder(const std::string& name) const {
        return (site.folder() / "releases" / name).string();
    }

    // A release folder signed by key (by the test's release key unless told otherwise).
    void writeRelease(const std::string& name, const std::string& copyBytes,
                      const ThrowawayKey* key = nullptr, std::string sums = {}) {
        // An explicit key wins. Otherwise unsigned_ yields nullptr, so no signature is written,
        // and the default is releaseKey. For example, writeRelease("unsigned", newer_) while
        // unsigned_ is true passes nullptr.
        const ThrowawayKey* signer = key != nullptr ? key : unsigned_ ? nullptr : &releaseKey;
        WriteRelease(releaseFolder(name), copyBytes, signer, std::move(sums));
    }

    // Display variables are dropped so the CLI cannot reach a display. no_proxy and https_proxy
    // are dropped so that every http request goes through http_proxy to the fake site. HOME points
    // into the sandbox, and the keyring is releaseKey's, so only releases signed with it pass.
    // FAKE_EXTRACTOR_LOG is the file that shows whether an extractor copy was run.
    QProcessEnvironment environment(const std::string& releases) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "no_proxy", "https_proxy"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), Q(sandbox.path("home")));
        environment.insert(QStringLiteral("http_proxy"), Q(site.proxy()));
        environment.insert(QStringLiteral("VIDFERRY_EXTRACTOR_RELEASES"), Q(releases));
        environment.insert(QStringLiteral("VIDFERRY_EXTRACTOR_KEYRING"), Q(releaseKey.keyring()));
        environment.insert(QStringLiteral("FAKE_EXTRACTOR_LOG"), Q(log()));
        return environment;
    }

    // With a launcher, the words become: sh -c launcher programPath args. sh sets $0 to the
    // program path and $1 onward to the arguments, so the launcher refers to the program as "$0".
    void start(QProcess& process, const std::vector<std::string>& arguments,
               const std::string& releases, const std::string& launcher = {}) {
        QStringList words;
        for (const std::string& argument : arguments) words << Q(argument);
        process.setProcessEnvironment(environment(releases));
        process.setWorkingDirectory(Q(sandbox.root().string()));
        if (launcher.empty()) {
            process.start(Q(programFolder() + "/vidferry-cli"), words);
        } else {
            // A shell that starts the program through launcher, e.g. with a limit set.
            words.prepend(Q(programFolder() + "/vidferry-cli"));
            words.prepend(Q(launcher));
            words.prepend(QStringLiteral("-c"));
            process.start(QStringLiteral("/bin/sh"), words);
        }
        // An ASSERT here only returns from start. The caller still goes on and waits on a process
        // that never started.
        ASSERT_TRUE(process.waitForStarted());
    }

    struct Result {
        // Stays -1 when the result is built from a process that never ran.
        int exitCode = -1;
        std::string out;
        std::string err;
        double seconds = 0;
    };
    // Waits at most 60 s. A hang is recorded by EXPECT rather than ASSERT, so the output read so
    // far is still returned and shown. slowest_ keeps the longest run for TearDown to print.
    Result run(const std::vector<std::string>& arguments, const std::string& releases = {},
               const std::string& launcher = {}) {
        const auto began = std::chrono::steady_clock::now();
        QProcess process;
        start(process, arguments, releases, launcher);
        EXPECT_TRUE(process.waitForFinished(60000));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        slowest_ = std::max(slowest_, took.count());
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString(), took.count()};
    }
    Result update(const std::string& releases, const std::string& launcher = {}) {
        return run({"--update-extractor"}, releases, launcher);
    }

    // Lists the names in bin that begin with ".yt-dlp-update-". rfind with position 0 is a prefix
    // test. bin must exist: directory_iterator throws if it does not.
    std::vector<std::string> workingLeftovers() const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(programFolder() + "/bin")) {
            const std::string name = item.path().filename().string();
            if (name.rfind(".yt-dlp-update-", 0) == 0) names.push_back(name);
        }
        return names;
    }

    void TearDown() override { std::printf("[ slowest run %.2f s ]\n", slowest_); }

    // Declaration order is construction order. sandbox must come before releaseKey, which is built
    // from it.
    Sandbox sandbox;
    FakeSite site;
    ThrowawayKey releaseKey{sandbox, "release-key"};
    bool unsigned_ = false;
    std::string good_;
    std::string newer_;
    double slowest_ = 0;
};

TEST_F(ExtractorUpdateTest, InstallsASignedReleaseKeepsThePreviousAndRollsBack) {
    // Before any install, --version must not name the program's own copy.
    const Result before = run({"--version"});
    EXPECT_EQ(before.exitCode, 0);
    EXPECT_EQ(before.out.rfind("vidferry-cli ", 0), 0u) << before.out;
    EXPECT_EQ(before.out.find(copy()), std::string::npos) << before.out;

    const Result installed = update(ReleasesUrl("plain", "good"));
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    EXPECT_EQ(installed.out,
              "Installed yt-dlp " + std::string(GoodVersion) + " at " + copy() + ".\n");
    EXPECT_EQ(Sha256(Sandbox::read(copy())), Sha256(good_));
    // The installed copy must be mode 0755: owner rwx, group and others r-x.
    EXPECT_EQ(fs::status(copy()).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec);
    // The first install has nothing to replace, so no .previous file appears.
    EXPECT_FALSE(fs::exists(previous()));
    EXPECT_TRUE(workingLeftovers().empty());

    // The own copy is chosen now, and --version names it.
    const Result named = run({"--version"});
    EXPECT_NE(named.out.find("extractor: " + copy() + " " + GoodVersion + "\n"), std::string::npos)
        << named.out;

    // The same release again changes nothing and still exits 0.
    const Result current = update(ReleasesUrl("plain", "good"));
    EXPECT_EQ(current.exitCode, 0);
    EXPECT_EQ(current.out, "The extractor is already current: yt-dlp " + std::string(GoodVersion) +
                               " at " + copy() + ".\n");

    // Installing the newer release moves the good copy to .previous; the hashes below prove both
    // files.
    const Result newer = update(ReleasesUrl("plain", "newer"));
    EXPECT_EQ(newer.exitCode, 0) << newer.err;
    EXPECT_EQ(newer.out, "Installed yt-dlp " + std::string(NewerVersion) + " at " + copy() +
                             "; the copy it replaces is kept as yt-dlp.previous.\n");
    EXPECT_EQ(Sha256(Sandbox::read(copy())), Sha256(newer_));
    EXPECT_EQ(Sha256(Sandbox::read(previous())), Sha256(good_));

    // Rollback swaps the two files. Afterwards the copy holds good_ and .previous holds newer_, so
    // a second rollback would swap them again.
    const Result back = run({"--rollback-extractor"});
    EXPECT_EQ(back.exitCode, 0);
    EXPECT_EQ(back.out, "Put back yt-dlp " + std::string(GoodVersion) + " at " + copy() +
                            "; the copy it replaces is kept as yt-dlp.previous.\n");
    EXPECT_EQ(Sha256(Sandbox::read(copy())), Sha256(good_));
    EXPECT_EQ(Sha256(Sandbox::read(previous())), Sha256(newer_));
    EXPECT_NE(run({"--version"}).out.find(copy() + " " + GoodVersion), std::string::npos);

    // A copy beside the program wins over the own copy, whatever version it answers.
    const std::string beside = programFolder() + "/yt-dlp";
    // The file beside the program is chosen even though it answers an older version than the own
    // copy.
    std::ofstream(beside) << StandInCopy("1999.01.01");
    fs::permissions(beside, fs::perms::owner_all);
    EXPECT_NE(run({"--version"}).out.find("extractor: " + beside + " 1999.01.01\n"),
              std::string::npos);
}

TEST_F(ExtractorUpdateTest, RefusesEveryBadReleaseAndKeepsTheOldCopyRunning) {
    ASSERT_EQ(update(ReleasesUrl("plain", "good")).exitCode, 0);
    // Removed after the good install, so a log file that appears later means some extractor copy
    // was run during a refused update.
    fs::remove(log());

    const ThrowawayKey otherKey(sandbox, "other-key");
    // Sums that are not text, paired with a signature file that is not a signature.
    writeRelease("junk", "junk copy", nullptr, "\x01\x02 not a sums file \xff\n");
    std::ofstream(releaseFolder("junk") + "/SHA2-256SUMS.sig") << "not a signature";
    writeRelease("other-key", newer_, &otherKey);
    // Toggled around a single writeRelease so that only the "unsigned" folder lacks a signature.
    unsigned_ = true;
    writeRelease("unsigned", newer_);
    unsigned_ = false;
    // The signed sums name only yt-dlp.exe, so the copy has no line.
    writeRelease("no-line", newer_, nullptr, Sha256(newer_) + "  yt-dlp.exe\n");
    // A validly signed line whose hash is that of good_ plus "x", which matches neither copy.
    writeRelease("wrong-hash", newer_, nullptr, Sha256(good_ + "x") + "  yt-dlp\n");
    // A copy that passes every check but fails --version when run.
    writeRelease("broken", "#!/bin/sh\necho 'Traceback: broken' >&2\nexit 1\n");
    // The sums say what the copy holds; what arrives was changed on the way.
    writeRelease("swapped", newer_);
    // Overwrites the copy after the sums were signed, so the sums and signature are good but the
    // bytes no longer match.
    std::ofstream(releaseFolder("swapped") + "/yt-dlp", std::ios::binary)
        << newer_ + "# tampered\n";

    struct Case {
        const char* what;
        std::string releases;
        const char* reason;
        std::string launcher;
    };
    // The shell ignores SIGXFSZ, and that setting survives exec. prlimit then caps file size at
    // 100000 bytes, so a write past the cap fails with an error instead of killing the program.
    // "$0" is the program path that start passes.
    const std::string full = "trap '' XFSZ; exec prlimit --fsize=100000 \"$0\" --update-extractor";
    // Each reason is checked as a prefix of the single output line. The last case checks only the
    // start of the address message, which the ftp case shows in full.
    const Case cases[] = {
        {"junk", ReleasesUrl("plain", "junk"), "the signature over SHA2-256SUMS is not good", {}},
        {"html", ReleasesUrl("html", "newer"), "the signature over SHA2-256SUMS is not good", {}},
        {"redirect loop", ReleasesUrl("loop", "newer"), "SHA2-256SUMS could not be fetched: ", {}},
        {"huge copy", ReleasesUrl("huge", "newer"), "yt-dlp is larger than 65536 KiB", {}},
        {"another key",
         ReleasesUrl("plain", "other-key"),
         "the signature over SHA2-256SUMS is not good",
         {}},
        {"no signature",
         ReleasesUrl("plain", "unsigned"),
         "SHA2-256SUMS.sig is missing from the release folder",
         {}},
        {"no line for the copy",
         ReleasesUrl("plain", "no-line"),
         "SHA2-256SUMS has no line for yt-dlp",
         {}},
        {"cut transfer",
         ReleasesUrl("cut", "newer"),
         "yt-dlp could not be fetched: the server sent ",
         {}},
        {"hash differs",
         ReleasesUrl("plain", "wrong-hash"),
         "yt-dlp does not match its line in SHA2-256SUMS",
         {}},
        {"copy changed",
         ReleasesUrl("plain", "swapped"),
         "yt-dlp does not match its line in SHA2-256SUMS",
         {}},
        {"fails --version",
         ReleasesUrl("plain", "broken"),
         "the new copy does not answer --version",
         {}},
        {"full disk", ReleasesUrl("plain", "newer"),
         "yt-dlp could not be fetched: the file could not be written in full", full},
        {"no folder address",
         "ftp://releases.example/plain/newer/",
         "VIDFERRY_EXTRACTOR_RELEASES must name an http(s) folder address ending in '/'",
         {}},
        {"no folder",
         "http://releases.example/plain/newer",
         "VIDFERRY_EXTRACTOR_RELEASES must name",
         {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const Result result = update(row.releases, row.launcher);
        EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
        EXPECT_EQ(result.out.rfind(std::string("Not updated: ") + row.reason, 0), 0u) << result.out;
        // A refusal prints exactly one line.
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
        // After every refusal, the good copy is untouched, no .previous exists and no working
        // folder is left.
        EXPECT_EQ(Sha256(Sandbox::read(copy())), Sha256(good_));
        EXPECT_FALSE(fs::exists(previous()));
        EXPECT_TRUE(workingLeftovers().empty());
        // Nothing downloaded ran, nor the old copy: no stand-in was started.
        EXPECT_FALSE(fs::exists(log())) << Sandbox::read(log());
    }
    // After all the refusals, the program still chooses the good copy.
    const Result still = run({"--version"});
    EXPECT_NE(still.out.find("extractor: " + copy() + " " + GoodVersion + "\n"), std::string::npos)
        << still.out;
}

TEST_F(ExtractorUpdateTest, TwoUpdatesAtOnceCannotInterleaveAndAKilledOneChangesNothing) {
    ASSERT_EQ(update(ReleasesUrl("plain", "good")).exitCode, 0);
    QProcess slow;
    // Started and not waited for; this update must still be running when the second update starts.
    start(slow, {"--update-extractor"}, ReleasesUrl("slow", "newer"));
    const std::string bin = programFolder() + "/bin";
    // A working folder that already holds yt-dlp shows the slow update has taken the lock and is
    // mid-transfer. Starting the second update before this point would race for the lock.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const std::string& folder : workingLeftovers())
                if (fs::exists(bin + "/" + folder + "/yt-dlp")) return true;
            return false;
        },
        std::chrono::seconds(20)));

    // Refused while the slow update holds the lock; the copy in place stays good_.
    const Result second = update(ReleasesUrl("plain", "newer"));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, "Not updated: another update of the extractor is running.\n");
    EXPECT_EQ(Sha256(Sandbox::read(copy())), Sha256(good_));

    // Killed in the middle of its transfer: the copy in place is the old one, whole.
    slow.kill();
    slow.waitForFinished();
    EXPECT_EQ(Sha256(Sandbox::read(copy())), Sha256(good_));
    EXPECT_FALSE(workingLeftovers().empty());

    // The next update takes the lock and clears what the killed one left.
    const Result next = update(ReleasesUrl("plain", "newer"));
    EXPECT_EQ(next.exitCode, 0) << next.out;
    EXPECT_EQ(Sha256(Sandbox::read(copy())), Sha256(newer_));
    EXPECT_TRUE(workingLeftovers().empty());
}

// No update has run in this fixture, so neither the copy nor .previous exists. Rollback refuses
// and creates no copy.
TEST_F(ExtractorUpdateTest, RollbackWithoutAPreviousCopyRefuses) {
    const Result result = run({"--rollback-extractor"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Not rolled back: there is no previous copy (" + previous() + ").\n");
    EXPECT_FALSE(fs::exists(copy()));
}

} // namespace
