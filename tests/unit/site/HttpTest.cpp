/*
 * Drives HttpGetToFile and HttpGetToBuffer against the fake site, which serves pattern bytes,
 * stalls, resets, short bodies, redirects and error statuses, and logs each request. Recorder
 * keeps every progress report, and its phases are compared with ExpectedPhases: starting,
 * connected, one receiving report when the headers arrive, one per chunk, then ended or cancelled.
 * The tests cover cancelling through the callback or through an atomic set by another thread, and
 * each rule of HttpFileRules. They check that failed and cancelled transfers leave no destination
 * file. HttpGetToBuffer is checked for its capacity, its failures and its timeout.
 */
#include "site/Http.h"

#include "common/FakeSite.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "support/FixedTexts.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One progress report as the callback saw it, copied so that the whole sequence can be checked
// after the transfer.
struct Report {
    std::int16_t phase;
    std::int64_t bytesDone;
    std::int64_t totalBytes;
    std::uint32_t elapsedMs;
    std::uint8_t cancel;
};

// Records every report; can set cancel at the header report or after a given chunk.
struct Recorder {
    std::vector<Report> reports;
    int cancelAtChunk = -1; // 0: at the header report, k: at the report of chunk k
    int chunksSeen = 0;
    // Tells the header report, the first PhaseReceiving one, apart from the chunk reports that
    // follow it.
    bool headersSeen = false;
    // When set, counts the reports for a thread that waits for the transfer to reach a point.
    std::atomic<int>* reported = nullptr;

    // The cancel flag is set on info before the report is copied, so the recorded report shows the
    // cancel it carried. The callback returns 0 in every case.
    static int Callback(ProgressInfo* info) {
        auto* self = static_cast<Recorder*>(info->context);
        if (info->phase == PhaseReceiving) {
            if (!self->headersSeen) {
                self->headersSeen = true;
                if (self->cancelAtChunk == 0) info->cancel = 1;
            } else {
                ++self->chunksSeen;
                if (self->cancelAtChunk == self->chunksSeen) info->cancel = 1;
            }
        }
        self->reports.push_back(
            {info->phase, info->bytesDone, info->totalBytes, info->elapsedMs, info->cancel});
        if (self->reported != nullptr) self->reported->fetch_add(1);
        return 0;
    }

    std::vector<int> phases() const {
        std::vector<int> result;
        for (const auto& report : reports) result.push_back(report.phase);
        return result;
    }
};

// For chunks = 2 and the default last phase this gives starting, connected, receiving, receiving,
// receiving, ended, where the first receiving entry is the header report.
std::vector<int> ExpectedPhases(int chunks, int last = PhaseEnded) {
    std::vector<int> phases = {PhaseStarting, PhaseConnected, PhaseReceiving};
    phases.insert(phases.end(), chunks, PhaseReceiving);
    phases.push_back(last);
    return phases;
}

// A loopback port that nobody listens on.
int ClosedPort() {
    // Binding to port 0 lets the kernel pick a free loopback port; closing the socket right away
    // leaves that port with no listener.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class HttpToFile : public ::testing::Test {
protected:
    FakeSite site;
    // Members are built in declaration order, so site exists before proxy takes its address, and
    // sandbox exists before destination names a file in it.
    ScopedProxy proxy{site.proxy()};
    Sandbox sandbox;
    std::string destination = sandbox.path("out.bin");
    Recorder recorder;

    // Passes the recorder as the callback's context. rules and failure default to an empty
    // HttpFileRules and no failure record.
    int get(const std::string& url, const std::atomic<std::uint8_t>* cancelSource = nullptr,
            const HttpFileRules& rules = HttpFileRules{}, HttpFailure* failure = nullptr) {
        return HttpGetToFile(url.c_str(), destination.c_str(), AgentText, &Recorder::Callback,
                             &recorder, cancelSource, rules, failure);
    }
};

TEST_F(HttpToFile, BodyWithLengthArrivesInChunksReportedBeforeTheyAreWritten) {
    // Three chunks and 1234 bytes arrive as four chunk reports, with bytesDone at one, two and
    // three chunk sizes and then the full size.
    const int size = 3 * HttpChunkSize + 1234;
    ASSERT_EQ(get(FakeSite::url("/fake/bytes?n=" + std::to_string(size))), HttpComplete);
    EXPECT_EQ(Sandbox::read(destination), FakeSite::patternBytes(size));
    EXPECT_EQ(recorder.phases(), ExpectedPhases(4));
    const auto& headers = recorder.reports[2];
    EXPECT_EQ(headers.bytesDone, 0);
    EXPECT_EQ(headers.totalBytes, size);
    const std::int64_t expectedDone[] = {HttpChunkSize, 2 * HttpChunkSize, 3 * HttpChunkSize, size};
    for (int chunk = 0; chunk < 4; ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk + 1));
        EXPECT_EQ(recorder.reports[3 + chunk].bytesDone, expectedDone[chunk]);
        EXPECT_EQ(recorder.reports[3 + chunk].totalBytes, size);
    }
    // No length is known before the headers, so the starting and connected reports carry 0.
    EXPECT_EQ(recorder.reports.front().totalBytes, 0);
    EXPECT_EQ(recorder.reports[1].totalBytes, 0);
}

TEST_F(HttpToFile, BodyWithoutLengthReportsMinusOneAndCompletes) {
    const int size = 2 * HttpChunkSize + 10;
    // A body with no length given, or sent with chunked encoding, reports -1 as its total from the
    // header report on.
    for (const char* length : {"none", "chunked"}) {
        SCOPED_TRACE(length);
        recorder = Recorder{};
        ASSERT_EQ(get(FakeSite::url("/fake/bytes?n=" + std::to_string(size) + "&length=" + length)),
                  HttpComplete);
        EXPECT_EQ(Sandbox::read(destination), FakeSite::patternBytes(size));
        ASSERT_EQ(recorder.phases(), ExpectedPhases(3));
        // The loop stops before the final ended report, which is left out of the check.
        for (std::size_t i = 2; i + 1 < recorder.reports.size(); ++i)
            EXPECT_EQ(recorder.reports[i].totalBytes, -1) << "report " << i;
    }
}

TEST_F(HttpToFile, EmptyBodyGivesAnEmptyFileAndOneReportPerPhase) {
    // A zero-length body still creates the file and still gets a header report, with no chunk
    // report after it.
    ASSERT_EQ(get(FakeSite::url("/fake/bytes?n=0")), HttpComplete);
    ASSERT_TRUE(std::filesystem::exists(destination));
    EXPECT_EQ(std::filesystem::file_size(destination), 0u);
    EXPECT_EQ(recorder.phases(), ExpectedPhases(0));
    EXPECT_EQ(recorder.reports[2].totalBytes, 0);
}

TEST_F(HttpToFile, ExistingDestinationIsTruncated) {
    // The 50000 bytes already there shrink to the 100 received, so nothing of the old file is left
    // after them.
    sandbox.write("out.bin", std::string(50000, 'x'));
    ASSERT_EQ(get(FakeSite::url("/fake/bytes?n=100")), HttpComplete);
    EXPECT_EQ(Sandbox::read(destination), FakeSite::patternBytes(100));
}

TEST_F(HttpToFile, CancelAtTheHeaderReportReadsNothingAndDeletesTheFile) {
    // Cancelling at the header report reads no chunk and removes the file begun. The cancelled
    // report still carries cancel = 1 and 0 bytes.
    recorder.cancelAtChunk = 0;
    ASSERT_EQ(get(FakeSite::url("/fake/bytes?n=100000")), HttpCancelled);
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_EQ(recorder.phases(), ExpectedPhases(0, PhaseCancelled));
    EXPECT_EQ(recorder.reports.back().bytesDone, 0);
    EXPECT_EQ(recorder.reports.back().cancel, 1);
}

TEST_F(HttpToFile, CancelDuringAChunkStopsBeforeTheNextChunk) {
    // Cancelling at chunk 5 of a 5-chunk body still counts as a cancel, and the file is removed
    // even though every byte arrived.
    for (int k : {1, 3, 5}) {
        SCOPED_TRACE("cancel at chunk " + std::to_string(k));
        recorder = Recorder{};
        recorder.cancelAtChunk = k;
        ASSERT_EQ(get(FakeSite::url("/fake/bytes?n=" + std::to_string(5 * HttpChunkSize))),
                  HttpCancelled);
        EXPECT_FALSE(std::filesystem::exists(destination));
        EXPECT_EQ(recorder.phases(), ExpectedPhases(k, PhaseCancelled));
        EXPECT_EQ(recorder.reports.back().bytesDone, std::int64_t{k} * HttpChunkSize);
    }
}

TEST_F(HttpToFile, AddressThatCannotBeOpenedCreatesNothing) {
    // Each row fails before any header, so the phases end right after connected without a
    // receiving report, and no file is made. The redirect row needs more hops than the transfer
    // follows, while three hops pass in RedirectsAreFollowedAndOnlyTheFinalHeadersReported.
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
    const struct {
        const char* name;
        std::string url;
        bool viaProxy;
    } rows[] = {
        {"connection refused", closed, false},
        {"host the proxy cannot reach", "http://unreachable.example.net/video", true},
        {"malformed address", "http://", true},
        {"scheme we do not speak", "gopher://www.youtube.com/", true},
        {"endless redirects", FakeSite::url("/fake/redirect?hops=30"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty proxy sends the refused connection straight to the closed port; the other rows
        // go through the fake site as proxy.
        ScopedProxy direct(row.viaProxy ? site.proxy() : std::string());
        recorder = Recorder{};
        EXPECT_EQ(get(row.url), HttpUrlFailed);
        EXPECT_FALSE(std::filesystem::exists(destination));
        EXPECT_EQ(recorder.phases(), (std::vector<int>{PhaseStarting, PhaseConnected, PhaseEnded}));
    }
}

// A cancel set at the first two reports waits for the headers, as any cancel does: an address
// that then fails still counts as not opened.
TEST_F(HttpToFile, CancelBeforeTheHeadersTakesEffectAtTheHeaders) {
    struct Early {
        static int Callback(ProgressInfo* info) {
            if (info->phase == PhaseConnected) info->cancel = 1;
            return Recorder::Callback(info);
        }
    };
    // The cancel set at connected takes effect only at the header report, which is still made and
    // recorded before PhaseCancelled.
    ASSERT_EQ(HttpGetToFile(FakeSite::url("/fake/bytes?n=5000").c_str(), destination.c_str(),
                            AgentText, &Early::Callback, &recorder),
              HttpCancelled);
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_EQ(recorder.phases(), ExpectedPhases(0, PhaseCancelled));

    recorder = Recorder{};
    // When the address then fails, the result is HttpUrlFailed rather than HttpCancelled, though
    // the last phase reported is PhaseCancelled.
    EXPECT_EQ(HttpGetToFile("http://unreachable.example.net/", destination.c_str(), AgentText,
                            &Early::Callback, &recorder),
              HttpUrlFailed);
    EXPECT_EQ(recorder.phases(), (std::vector<int>{PhaseStarting, PhaseConnected, PhaseCancelled}));
}

TEST_F(HttpToFile, ErrorPageIsStoredInFull) {
    // Without refuseErrorStatus, a 404 answer is a complete transfer. Its body, the error page, is
    // stored with the length announced at the headers.
    ASSERT_EQ(get(FakeSite::url("/fake/status?code=404")), HttpComplete);
    const std::string body = Sandbox::read(destination);
    EXPECT_NE(body.find("Error 404"), std::string::npos);
    EXPECT_EQ(static_cast<std::int64_t>(body.size()), recorder.reports[2].totalBytes);
    EXPECT_EQ(recorder.reports.back().phase, PhaseEnded);

    ASSERT_EQ(get(FakeSite::watchUrl("no-such-video")), HttpComplete);
    EXPECT_NE(Sandbox::read(destination).find("Not Found"), std::string::npos);
}

TEST_F(HttpToFile, DestinationThatCannotBeCreated) {
    // The file is opened only after the header report: the phases end with ended right after it,
    // with no chunk report.
    destination = sandbox.path("missing-folder/out.bin");
    EXPECT_EQ(get(FakeSite::url("/fake/bytes?n=5000")), HttpFileFailed);
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_EQ(recorder.phases(), ExpectedPhases(0));
}

// The file size limit stands in for a full disk: writes beyond it fail.
TEST_F(HttpToFile, DestinationThatCannotBeWrittenInFullIsAFailure) {
    const struct {
        const char* name;
        int bodySize;
        rlim_t limit;
    } rows[] = {
        {"failure while the body arrives", 40 * HttpChunkSize, 3 * HttpChunkSize},
        {"failure of the last bytes", 100, 50},
    };
    // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending the
    // test process. The old handler and limit are put back afterwards.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        recorder = Recorder{};
        // Only the soft limit is lowered, to three chunks or to 50 bytes. The hard limit stays, so
        // the old soft limit can be set back.
        const rlimit small{row.limit, oldLimit.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int result = get(FakeSite::url("/fake/bytes?n=" + std::to_string(row.bodySize)));
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        EXPECT_EQ(result, HttpFileFailed);
        EXPECT_FALSE(std::filesystem::exists(destination));
        EXPECT_EQ(recorder.reports.back().phase, PhaseEnded);
        // The transfer stopped soon after the first failed write.
        EXPECT_LT(recorder.reports.size(), 12u);
    }
    std::signal(SIGXFSZ, oldHandler);
}

TEST_F(HttpToFile, RedirectsAreFollowedAndOnlyTheFinalHeadersReported) {
    // Three redirects come before the 15000-byte body. Only the last response's headers make a
    // header report, so the phases hold one header report and two chunk reports.
    ASSERT_EQ(get(FakeSite::url("/fake/redirect?hops=3&to=/fake/bytes?n=15000")), HttpComplete);
    EXPECT_EQ(Sandbox::read(destination), FakeSite::patternBytes(15000));
    EXPECT_EQ(recorder.phases(), ExpectedPhases(2));
    EXPECT_EQ(recorder.reports[2].totalBytes, 15000);
}

TEST_F(HttpToFile, LengthsBeyondTwoGibibytesAreKept) {
    const std::int64_t declared = 3'000'000'000;
    HttpFileRules rules;
    // With the reserve check turned off by -1, a declared 3000000000 bytes is not refused at the
    // headers. The server then resets after 20000 bytes, so the transfer ends in HttpBodyFailed.
    rules.keepFreeBytes = -1;
    ASSERT_EQ(get(FakeSite::url("/fake/reset?n=" + std::to_string(declared) + "&send=20000"),
                  nullptr, rules),
              HttpBodyFailed);
    // Every report from the header report up to the one before ended keeps the declared length, a
    // value no 32-bit int can hold.
    for (std::size_t i = 2; i + 1 < recorder.reports.size(); ++i)
        EXPECT_EQ(recorder.reports[i].totalBytes, declared) << "report " << i;
}

TEST_F(HttpToFile, BodyBeyondTwoGibibytesIsCountedInFull) {
    const std::int64_t size = (std::int64_t{1} << 31) + 12345;
    // /dev/null takes 2 GiB plus 12345 bytes without using disk space.
    destination = "/dev/null";
    ASSERT_EQ(get(FakeSite::url("/fake/bytes?n=" + std::to_string(size))), HttpComplete);
    // This is rounded-up division, so the last partial chunk counts as one. The reports are those
    // chunks plus starting, connected, header and ended.
    const std::int64_t chunks = (size + HttpChunkSize - 1) / HttpChunkSize;
    ASSERT_EQ(static_cast<std::int64_t>(recorder.reports.size()), chunks + 4);
    EXPECT_EQ(recorder.reports[recorder.reports.size() - 2].bytesDone, size);
    EXPECT_EQ(recorder.reports[recorder.reports.size() - 2].totalBytes, size);
    // The report before the last chunk stands at a whole number of chunks; only the final one adds
    // the partial tail.
    EXPECT_EQ(recorder.reports[recorder.reports.size() - 3].bytesDone,
              (chunks - 1) * HttpChunkSize);
}

TEST_F(HttpToFile, ElapsedTimeCountsFromTheHeaders) {
    // 4 chunks at 80 KiB/s: about half a second.
    ASSERT_EQ(
        get(FakeSite::url("/fake/bytes?n=" + std::to_string(4 * HttpChunkSize) + "&rate=81920")),
        HttpComplete);
    ASSERT_EQ(recorder.phases(), ExpectedPhases(4));
    // The clock starts at the header report, which therefore shows 0 ms, and later chunk reports
    // never go back in time.
    EXPECT_EQ(recorder.reports[2].elapsedMs, 0u);
    for (std::size_t i = 4; i < 7; ++i)
        EXPECT_GE(recorder.reports[i].elapsedMs, recorder.reports[i - 1].elapsedMs);
    // The last chunk report must come at least 300 ms and less than 10 s after the headers, a wide
    // band around the paced time.
    EXPECT_GE(recorder.reports[6].elapsedMs, 300u);
    EXPECT_LT(recorder.reports[6].elapsedMs, 10000u);
}

TEST_F(HttpToFile, WorksWithoutCallbackAndSendsTheAgent) {
    // Callback and context may both be null. The fake site logs each request as method, address
    // and User-Agent, and the last entry must carry AgentText.
    ASSERT_EQ(HttpGetToFile(FakeSite::url("/fake/bytes?n=777").c_str(), destination.c_str(),
                            AgentText, nullptr, nullptr),
              HttpComplete);
    EXPECT_EQ(Sandbox::read(destination), FakeSite::patternBytes(777));
    ASSERT_FALSE(site.requests().empty());
    EXPECT_EQ(site.requests().back(),
              "GET " + FakeSite::url("/fake/bytes?n=777") + " " + AgentText);
}

// A flag set by another thread reaches a transfer that receives nothing at all.
TEST_F(HttpToFile, StalledServerStopsWhenTheCancelSourceIsSet) {
    const struct {
        const char* name;
        const char* path;
        int chunks;
    } rows[] = {
        {"headers then nothing", "/fake/stall?n=100000", 0},
        {"two chunks then nothing", "/fake/stall?n=100000&send=20480", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // reported counts every report, so the main thread can wait until the transfer sits in the
        // silence before it stops it.
        std::atomic<int> reported{0};
        recorder = Recorder{};
        recorder.reported = &reported;
        std::atomic<std::uint8_t> stop{0};
        std::atomic<int> result{-1};
        std::thread transfer([&] { result = get(FakeSite::url(row.path), &stop); });
        // Starting, connected, the headers and the row's chunks: then the server falls silent.
        EXPECT_TRUE(WaitFor([&] { return reported.load() >= 3 + row.chunks; }));
        // -1 is still the initial value, so no result has been stored yet.
        EXPECT_EQ(result.load(), -1) << "the transfer should still be waiting";
        const auto stopped = std::chrono::steady_clock::now();
        stop = 1;
        transfer.join();
        const auto took = std::chrono::steady_clock::now() - stopped;
        EXPECT_EQ(result.load(), HttpCancelled);
        // The stop must take effect within 2.5 s, although no byte arrives to wake the transfer.
        EXPECT_LT(took, std::chrono::milliseconds(2500));
        EXPECT_FALSE(std::filesystem::exists(destination));
        EXPECT_EQ(recorder.phases(), ExpectedPhases(row.chunks, PhaseCancelled));
    }
}

// A server that takes the connection and never answers: no header ever arrives.
TEST_F(HttpToFile, SilentServerStopsWhenTheCancelSourceIsSet) {
    // SOCK_CLOEXEC keeps the listening socket out of any child process started meanwhile.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    ScopedProxy direct("");
    std::atomic<std::uint8_t> stop{0};
    std::atomic<int> result{-1};
    std::thread transfer([&] { result = get(url, &stop); });
    // Once its connection is taken, the transfer waits for headers that never come.
    const int connection = ::accept(listener, nullptr, nullptr);
    EXPECT_GE(connection, 0);
    EXPECT_EQ(result.load(), -1) << "the transfer should still be waiting";
    stop = 1;
    transfer.join();
    if (connection >= 0) ::close(connection);
    ::close(listener);
    EXPECT_EQ(result.load(), HttpCancelled);
    EXPECT_FALSE(std::filesystem::exists(destination));
    // No header ever came, so there is no receiving report between connected and cancelled.
    EXPECT_EQ(recorder.phases(), (std::vector<int>{PhaseStarting, PhaseConnected, PhaseCancelled}));
}

// Early ends of the body fail the transfer and leave no file: a reset connection, a server that
// closes before its Content-Length, and one whose declared length is beyond what it sends.
TEST_F(HttpToFile, BodyThatEndsEarlyFailsAndLeavesNoFile) {
    const struct {
        const char* name;
        std::string path;
        std::int64_t sent;
    } rows[] = {
        {"connection reset", "/fake/reset?n=100000&send=30000", 30000},
        {"closed before the length", "/fake/short?n=100000&send=30000", 30000},
        {"closed before the first byte", "/fake/short?n=5000&send=0", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        recorder = Recorder{};
        HttpFailure failure;
        EXPECT_EQ(get(FakeSite::url(row.path), nullptr, HttpFileRules{}, &failure), HttpBodyFailed);
        EXPECT_FALSE(std::filesystem::exists(destination));
        EXPECT_EQ(recorder.reports.back().phase, PhaseEnded);
        // The report before ended holds the bytes that arrived. That is 30000, or the header
        // report's 0 for the body closed at once.
        EXPECT_EQ(recorder.reports[recorder.reports.size() - 2].bytesDone, row.sent);
        EXPECT_NE(failure.text[0], '\0');
        // No HTTP status goes with a body failure, so httpStatus stays 0.
        EXPECT_EQ(failure.httpStatus, 0);
    }
}

TEST_F(HttpToFile, ShortBodyNamesTheCountsInItsReason) {
    HttpFailure failure;
    ASSERT_EQ(
        get(FakeSite::url("/fake/short?n=100000&send=30000"), nullptr, HttpFileRules{}, &failure),
        HttpBodyFailed);
    // 30000 and 100000 are the send and n values of the path.
    EXPECT_STREQ(failure.text, "the server sent 30000 of 100000 bytes");
}

// The stream's rule: an error answer is no body. The watch page keeps storing it.
TEST_F(HttpToFile, RefusedErrorStatusStoresNothing) {
    HttpFileRules rules;
    // With refuseErrorStatus, statuses 400, 403, 404 and 503 fail as HttpUrlFailed before any
    // header report, while 399 is still stored. After a redirect, the final status, 403, is the
    // one reported.
    rules.refuseErrorStatus = true;
    const struct {
        std::string path;
        int result;
        long status;
    } rows[] = {
        {"/fake/status?code=404", HttpUrlFailed, 404},
        {"/fake/status?code=400", HttpUrlFailed, 400},
        {"/fake/status?code=503", HttpUrlFailed, 503},
        {"/fake/redirect?hops=2&to=/fake/status?code=403", HttpUrlFailed, 403},
        {"/fake/bytes?n=5000&status=399", HttpComplete, 0},
        {"/fake/bytes?n=5000", HttpComplete, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        recorder = Recorder{};
        HttpFailure failure;
        EXPECT_EQ(get(FakeSite::url(row.path), nullptr, rules, &failure), row.result);
        // httpStatus is 0 when the transfer completes, and the failure text is empty then.
        EXPECT_EQ(failure.httpStatus, row.status);
        EXPECT_EQ(std::filesystem::exists(destination), row.result == HttpComplete);
        if (row.status != 0) {
            EXPECT_NE(std::string(failure.text).find(std::to_string(row.status)), std::string::npos)
                << failure.text;
            EXPECT_EQ(recorder.phases(),
                      (std::vector<int>{PhaseStarting, PhaseConnected, PhaseEnded}));
        } else {
            EXPECT_STREQ(failure.text, "");
        }
    }
}

// A link that may be a page or a file is tried as a file: only a media answer is stored.
TEST_F(HttpToFile, MediaOnlyStoresOnlyAMediaAnswer) {
    HttpFileRules rules;
    // Page addresses and /fake/bytes are turned down as HttpNotMedia before any header report and
    // without a file. /file/clip and a media address are stored in full.
    rules.mediaOnly = true;
    const struct {
        std::string address;
        int result;
    } rows[] = {
        {FakeSite::todayUrl("/page/clip"), HttpNotMedia},
        {FakeSite::todayUrl("/page/novideo"), HttpNotMedia},
        {FakeSite::url("/fake/bytes?n=5000"), HttpNotMedia},
        {FakeSite::todayUrl("/file/clip"), HttpComplete},
        {FakeSite::todayUrl("/media/clip.webm"), HttpComplete},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        recorder = Recorder{};
        HttpFailure failure;
        EXPECT_EQ(get(row.address, nullptr, rules, &failure), row.result);
        EXPECT_EQ(std::filesystem::exists(destination), row.result == HttpComplete);
        if (row.result == HttpNotMedia) {
            EXPECT_STREQ(failure.text, "the answer is no media file");
            EXPECT_EQ(recorder.phases(),
                      (std::vector<int>{PhaseStarting, PhaseConnected, PhaseEnded}));
        } else {
            EXPECT_GT(std::filesystem::file_size(destination), 1000u);
        }
    }
}

// The extractor names the headers a stream needs; the guarded stream needs its page as Referer.
TEST_F(HttpToFile, RequestHeadersAreSent) {
    const std::string page = FakeSite::todayUrl("/page/guarded");
    // With refuseErrorStatus set, the request without a Referer ends in HttpUrlFailed; with the
    // page as Referer the file arrives.
    const struct {
        std::vector<std::string> headers;
        int result;
    } rows[] = {
        {{}, HttpUrlFailed},
        {{"Referer: " + page}, HttpComplete},
        {{"Referer: " + page, "User-Agent: Other/2.0"}, HttpComplete},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.headers.size());
        HttpFileRules rules;
        rules.refuseErrorStatus = true;
        rules.headers = row.headers;
        EXPECT_EQ(get(FakeSite::todayUrl("/media/guarded.mp4"), nullptr, rules), row.result);
    }
    // A User-Agent among the headers takes the place of the program's own.
    const auto requests = site.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.back().find("Other/2.0"), std::string::npos) << requests.back();
}

// Nothing received for the stall limit fails the transfer without any Stop, whether the
// silence begins before the headers or in the middle of the body.
TEST_F(HttpToFile, SilenceBeyondTheStallLimitFails) {
    HttpFileRules rules;
    // 1000 ms of silence ends a transfer. After the headers it is a body failure, before them an
    // address failure, and in both cases the failure text says nothing was received.
    rules.stallLimitMs = 1000;
    const struct {
        const char* name;
        const char* path;
        int result;
        int chunks;
    } rows[] = {
        {"headers then nothing", "/fake/stall?n=100000", HttpBodyFailed, 0},
        {"two chunks then nothing", "/fake/stall?n=100000&send=20480", HttpBodyFailed, 2},
        {"no headers", "/fake/silent", HttpUrlFailed, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        recorder = Recorder{};
        HttpFailure failure;
        EXPECT_EQ(get(FakeSite::url(row.path), nullptr, rules, &failure), row.result);
        EXPECT_FALSE(std::filesystem::exists(destination));
        EXPECT_NE(std::string(failure.text).find("nothing was received"), std::string::npos)
            << failure.text;
        // Rows with a body end in ended after their chunk reports; the row without headers has no
        // receiving report at all.
        if (row.chunks >= 0)
            EXPECT_EQ(recorder.phases(), ExpectedPhases(row.chunks));
        else
            EXPECT_EQ(recorder.phases(),
                      (std::vector<int>{PhaseStarting, PhaseConnected, PhaseEnded}));
    }
}

TEST_F(HttpToFile, ProgramStallLimitIsOneMinute) {
    // The default rules are a 60000 ms stall limit, error statuses stored, and -1 meaning no cut.
    EXPECT_EQ(HttpFileRules{}.stallLimitMs, 60000);
    EXPECT_FALSE(HttpFileRules{}.refuseErrorStatus);
    EXPECT_EQ(HttpFileRules{}.cutAtBytes, -1);
}

// A cut body is complete with its first bytes: an endless page costs no more than the cut.
TEST_F(HttpToFile, BodyIsCutAtTheGivenLength) {
    // What is kept is the smaller of the body and the cut: 50000 bytes cut at 15000 keep 15000,
    // and 9000 bytes keep all 9000. A cut transfer still returns HttpComplete.
    const struct {
        const char* name;
        std::string path;
        std::int64_t cut;
        std::int64_t kept;
    } rows[] = {
        {"longer body", "/fake/bytes?n=50000", 15000, 15000},
        {"exactly the cut", "/fake/bytes?n=15000", 15000, 15000},
        {"shorter body", "/fake/bytes?n=9000", 15000, 9000},
        {"cut at a chunk boundary", "/fake/bytes?n=50000", 2 * HttpChunkSize, 2 * HttpChunkSize},
        // Long enough to show the cut, short enough not to fill the disk if it fails.
        {"long body without length",
         "/fake/bytes?length=none&n=" + std::to_string(std::int64_t{64} << 20), 1 << 22, 1 << 22},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        recorder = Recorder{};
        HttpFileRules rules;
        rules.cutAtBytes = row.cut;
        EXPECT_EQ(get(FakeSite::url(row.path), nullptr, rules), HttpComplete);
        EXPECT_EQ(Sandbox::read(destination), FakeSite::patternBytes(row.kept));
        // The last chunk report stops at the cut, so no byte past it is counted.
        EXPECT_EQ(recorder.reports[recorder.reports.size() - 2].bytesDone, row.kept);
    }
}

// The destination's disk keeps its reserve: a declared length that does not fit fails at the
// headers, a body without length fails once the free space runs short.
TEST_F(HttpToFile, TransferStopsBeforeTheDiskFills) {
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(sandbox.path("").c_str(), &disk), 0);
    // Free space for unprivileged writes is f_bavail blocks of f_frsize bytes. At least 16 MiB is
    // needed so that both reserves below leave room.
    const std::int64_t free =
        static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
    ASSERT_GT(free, std::int64_t{16} << 20);

    HttpFileRules rules;
    // A reserve of free minus 8 MiB leaves room for 8 MiB, so the declared 64 MiB fails right at
    // the headers. That gives four reports, starting, connected, header and ended, with no chunk
    // read.
    rules.keepFreeBytes = free - (std::int64_t{8} << 20);
    HttpFailure failure;
    EXPECT_EQ(get(FakeSite::url("/fake/bytes?n=" + std::to_string(std::int64_t{64} << 20)), nullptr,
                  rules, &failure),
              HttpFileFailed);
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_EQ(recorder.reports.size(), 4u) << "no chunk should have been read";
    EXPECT_NE(std::string(failure.text).find("free space"), std::string::npos) << failure.text;

    recorder = Recorder{};
    // With free minus 3 MiB as reserve and no length declared, the check can only happen while the
    // body arrives, and it stops the 256 MiB body short.
    rules.keepFreeBytes = free - (std::int64_t{3} << 20);
    // Bounded, so that a failing guard cannot fill the disk.
    const std::int64_t body = std::int64_t{256} << 20;
    EXPECT_EQ(
        get(FakeSite::url("/fake/bytes?length=none&n=" + std::to_string(body)), nullptr, rules),
        HttpFileFailed);
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_LT(recorder.reports[recorder.reports.size() - 2].bytesDone, body);

    // Without the reserve the same small body goes through.
    recorder = Recorder{};
    rules.keepFreeBytes = -1;
    EXPECT_EQ(get(FakeSite::url("/fake/bytes?n=5000"), nullptr, rules), HttpComplete);
}

TEST(HttpToFileThreads, ParallelTransfersKeepTheirOwnRecords) {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    Sandbox sandbox;
    constexpr int Count = 4;
    std::vector<std::thread> threads;
    // Each thread has its own recorder, result slot and file, and a body size of 20000 + i, so a
    // report or file handed to the wrong transfer would show.
    Recorder recorders[Count];
    int results[Count] = {};
    for (int i = 0; i < Count; ++i) {
        threads.emplace_back([&, i] {
            const std::string path = sandbox.path("out" + std::to_string(i));
            const std::string url = FakeSite::url("/fake/bytes?n=" + std::to_string(20000 + i));
            results[i] = HttpGetToFile(url.c_str(), path.c_str(), AgentText, &Recorder::Callback,
                                       &recorders[i]);
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE("transfer " + std::to_string(i));
        EXPECT_EQ(results[i], HttpComplete);
        EXPECT_EQ(Sandbox::read(sandbox.path("out" + std::to_string(i))),
                  FakeSite::patternBytes(20000 + i));
        EXPECT_EQ(recorders[i].reports.back().bytesDone, 20000 + i);
    }
}

class HttpToBuffer : public ::testing::Test {
protected:
    FakeSite site;
    ScopedProxy proxy{site.proxy()};
    // Fixed 1000-byte buffer; get passes its full size as capacity unless told otherwise.
    char buffer[1000];
    int received = -1;

    int get(const std::string& url, int capacity = sizeof buffer,
            long timeoutMs = HttpBufferTimeoutMs) {
        // HttpGetToBuffer returns 1 on success and 0 on failure, and in both cases sets received
        // to the bytes stored.
        return HttpGetToBuffer(url.c_str(), buffer, &received, capacity, timeoutMs);
    }
    // received starts at -1, and a negative count reads as an empty string.
    std::string got() const { return std::string(buffer, received > 0 ? received : 0); }
};

TEST_F(HttpToBuffer, CapacityRules) {
    const struct {
        const char* name;
        int bodySize;
        int capacity;
        int expectedCount;
    } rows[] = {
        {"shorter body", 10, 1000, 10},
        {"empty body", 0, 1000, 0},
        {"body of exactly the capacity", 1000, 1000, 1000},
        {"longer body is cut", 50000, 1000, 1000},
        {"small capacity", 5000, 7, 7},
    };
    // A body longer than the capacity is cut to it and still counts as success: 50000 bytes into
    // 1000 give 1000, and 5000 into 7 give 7.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        received = -1;
        EXPECT_EQ(get(FakeSite::url("/fake/bytes?n=" + std::to_string(row.bodySize)), row.capacity),
                  1);
        EXPECT_EQ(received, row.expectedCount);
        EXPECT_EQ(got(), FakeSite::patternBytes(row.expectedCount));
    }
}

TEST_F(HttpToBuffer, FailuresReportTheCountReceived) {
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
    {
        // The closed loopback port is tried directly; the unreachable host afterwards goes through
        // the fake site's proxy.
        ScopedProxy direct("");
        EXPECT_EQ(get(closed), 0);
        EXPECT_EQ(received, 0);
    }
    EXPECT_EQ(get("http://unreachable.example.net/"), 0);
    EXPECT_EQ(received, 0);

    // A reset after 500 bytes fails, yet the 500 bytes already in the buffer stay and are counted.
    EXPECT_EQ(get(FakeSite::url("/fake/reset?n=100000&send=500")), 0);
    EXPECT_EQ(received, 500);
    EXPECT_EQ(got(), FakeSite::patternBytes(500));
}

TEST_F(HttpToBuffer, AnnouncesItselfAsMozillaAndIgnoresTheStatus) {
    // A 500 status still returns 1 with the error page in the buffer. The request's agent is
    // logged as Mozilla, not AgentText.
    EXPECT_EQ(get(FakeSite::url("/fake/status?code=500")), 1);
    EXPECT_NE(got().find("Error 500"), std::string::npos);
    EXPECT_EQ(site.requests().back(), "GET " + FakeSite::url("/fake/status?code=500") + " Mozilla");
}

TEST_F(HttpToBuffer, StalledServerIsGivenUp) {
    const auto started = std::chrono::steady_clock::now();
    // With a 500 ms timeout the stalled answer is given up within 3 s, keeping the 10 bytes it
    // sent.
    EXPECT_EQ(get(FakeSite::url("/fake/stall?n=1000&send=10"), sizeof buffer, 500), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(received, 10);
}

} // namespace
