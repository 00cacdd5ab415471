// The download job against the curl command-line tool, from the same loopback server to the same
// disk, measured in one run: the job reports every 10,240-byte chunk and posts the row's redraw,
// which a real Qt event loop serves; then the transfer alone against the same curl figure. Then
// four jobs at once, shown in the main window's entry list (with the Status column's bars; run
// offscreen without a display) with a 10 ms timer on the UI thread, beside the same timer on an idle event
// loop while four curl tools and then four bare transfers (threads that report to nobody) run, so
// that the lateness the program causes can be told apart from the lateness of a busy machine. Last,
// the time shutdown takes with transfers running.
//
// JobsBench [MiB [proxy]]   (default 512 MiB from a server inside this program)
// With a proxy address (bench/jobs-vs-curl.sh starts nginx for it), the watch page and the
// stream come from that server; the stalled transfers of the shutdown figure always come from
// the server inside.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "convert/Encoder.h"
#include "entries/EntryListDisplay.h"
#include "jobs/DownloadJob.h"
#include "jobs/JobContext.h"
#include "jobs/Shutdown.h"
#include "jobs/UiBridge.h"
#include "site/Http.h"
#include "support/FixedTexts.h"
#include "EntryListWidget.h"
#include "LoopbackVideoSite.h"
#include "UiTimer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}


// The entry list of the window: every redraw goes to the real list widget, which repaints the
// changed rows as the window does. Counts the redraws, the paint events and their time.
class BenchView : public EntryListDisplay, public QObject {
public:
    void show(const JobContext& state) {
        list_ = MakeEntryListWidget(state, true);
        list_->viewport()->installEventFilter(this);
    }
    void showAllRows(int count) override {
        list_->lvdClearAll();
        list_->lvdSetCount(count);
        // The newest rows are the ones that change: keep them in sight, as a user watching would.
        list_->scrollToBottom();
        if (count > 0) list_->lvdRedraw(count);
    }
    void showRowChanged(int row) override {
        ++updates;
        list_->lvdUpdate(row);
    }
    void showRowRemoved(int row) override { list_->lvdRemove(row); }
    void close() { list_.reset(); }

    // Adds the address and shows its new row, as the window's add does.
    void add(JobContext& state, const std::string& address) {
        const AddOutcome outcome = AddWatchEntry(state, address.c_str());
        if (outcome.kind == AddOutcome::Added) list_->lvdGoto(outcome.row);
    }

    long updates = 0;
    long paints = 0;
    double paintMs = 0;
    double longestPaintMs = 0;

protected:
    // Delivers a paint event itself, inside its own delivery, to time it.
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::Paint || inPaint_) return false;
        inPaint_ = true;
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::sendEvent(target, event);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        paintMs += ms;
        longestPaintMs = std::max(longestPaintMs, ms);
        ++paints;
        inPaint_ = false;
        return true;
    }

private:
    std::unique_ptr<TListViewData> list_;
    bool inPaint_ = false;
};

struct Folders {
    std::filesystem::path root;
    Folders() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vidferry-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::exit(1);
        root = pattern;
        std::filesystem::create_directories(root / "Download");
        std::filesystem::create_directories(root / "Temp");
    }
    ~Folders() { std::filesystem::remove_all(root); }
};

struct UiFigure {
    double seconds = 0;
    double worstMs = 0;
    int over50 = 0;
    int ticks = 0;
    double uiCpuMs = 0;
};

// Runs the event loop with a 10 ms timer until done() holds: how long it took, how late the
// timer came, and the processor time this (the UI) thread used meanwhile.
UiFigure MeasureUi(const std::function<bool()>& done) {
    const double cpuStart = ThreadCpuSeconds();
    const auto start = Clock::now();
    TimerLateness lateness;
    LoopUntil(done, 1);
    UiFigure figure;
    figure.seconds = Seconds(Clock::now() - start);
    figure.worstMs = lateness.worstMs();
    figure.over50 = lateness.ticksOver50Ms();
    figure.ticks = lateness.ticks();
    figure.uiCpuMs = (ThreadCpuSeconds() - cpuStart) * 1e3;
    return figure;
}

// Runs the event loop until every entry's run has reached conversion (or ended).
UiFigure RunUntilConverting(JobContext& state, int first, int count) {
    return MeasureUi([&] {
        for (int i = first; i < first + count; ++i)
            if (EntryAt(state.entryList.get(), i)->status.load() < StatusConverting) return false;
        return true;
    });
}

// Runs `work` four times at once on threads of its own while the event loop of this thread only
// runs the timer.
UiFigure FourOnIdleLoop(const std::function<void(int)>& work) {
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&work, &finished, i] {
            work(i);
            finished.fetch_add(1);
        });
    const UiFigure figure = MeasureUi([&] { return finished.load() == 4; });
    for (std::thread& thread : threads) thread.join();
    return figure;
}

void WaitWorkers(JobContext& state) {
    LoopUntil(
        [&] {
            for (int i = 0; i < EntryCount(state.entryList.get()); ++i)
                if (WorkerActive(EntryAt(state.entryList.get(), i)->worker)) return false;
            return true;
        },
        1);
}

double CurlSeconds(const std::string& proxy, const std::string& url,
                   const std::filesystem::path& out) {
    const auto start = Clock::now();
    int exitCode = -1;
    if (!RunHiddenAndWait({"curl", "-s", "-x", proxy, "-o", out.string(), url}, &exitCode) ||
        exitCode != 0) {
        std::fprintf(stderr, "curl failed (%d)\n", exitCode);
        std::exit(1);
    }
    const double seconds = Seconds(Clock::now() - start);
    std::filesystem::remove(out);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const std::int64_t mib = argc > 1 ? std::atoll(argv[1]) : 512;
    const std::int64_t bytes = mib << 20;
    // The list widget needs a screen: without a display it paints offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoopbackVideoSite server(bytes);
    const std::string proxy = argc > 2 ? argv[2] : server.proxy();
    ::setenv("http_proxy", proxy.c_str(), 1);
    ::unsetenv("no_proxy");
    Folders folders;

    JobContext state;
    BenchView view;
    SetDefaultSettings(&state.settings);
    StrCopyN(state.settings.destFolder, (folders.root / "Download").c_str(), PathBufferSize);
    StrCopyN(state.settings.tempFolder, (folders.root / "Temp").c_str(), PathBufferSize);
    // The encoder is not what is measured: "true" ends at once (and the run ends without output).
    StrCopyN(state.encoderPath, "true", sizeof state.encoderPath);
    state.entryList.reset(CreateEntryList());
    state.listLock.create();
    state.display = &view;
    view.show(state);
    UiBridgeCreate();

    {
        // The hop alone: one worker making calls that do nothing, served by the event loop.
        constexpr int calls = 200000;
        std::atomic<bool> done{false};
        const auto start = Clock::now();
        std::thread caller([&] {
            for (int i = 0; i < calls; ++i)
                UiBridgeCall(
                    +[](void*) {}, static_cast<void*>(nullptr));
            done = true;
        });
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done) loop.quit();
        });
        check.start(1);
        loop.exec();
        caller.join();
        std::printf("bridge call round trip: %.2f us\n",
                    Seconds(Clock::now() - start) * 1e6 / calls);
    }

    const std::string streamUrl =
        std::string("http://") + SiteHost + "/get_video.php?video_id=bench&t=tkbench";
    constexpr int rounds = 3;
    double curlBest = 1e9;
    double jobBest = 1e9;
    double transferBest = 1e9;
    const auto rate = [bytes](double seconds) {
        return static_cast<double>(bytes) / 1e6 / seconds;
    };
    for (int round = 0; round < rounds; ++round) {
        const double curlSeconds =
            CurlSeconds(proxy, streamUrl, folders.root / "Temp" / "curl.out");
        curlBest = std::min(curlBest, curlSeconds);

        const long updatesBefore = view.updates;
        auto start = Clock::now();
        view.add(state,
                 std::string("http://www.") + SiteHost + "/watch?v=bench" + std::to_string(round));
        RunUntilConverting(state, EntryCount(state.entryList.get()) - 1, 1);
        const double jobSeconds = Seconds(Clock::now() - start);
        WaitWorkers(state);
        jobBest = std::min(jobBest, jobSeconds);

        // The transfer alone, on a thread of its own, reporting to a callback that does nothing.
        const std::string out = (folders.root / "Temp" / "plain.out").string();
        start = Clock::now();
        std::thread transfer([&] {
            HttpGetToFile(
                streamUrl.c_str(), out.c_str(), AgentText, [](ProgressInfo*) { return 0; },
                nullptr);
        });
        transfer.join();
        const double transferSeconds = Seconds(Clock::now() - start);
        transferBest = std::min(transferBest, transferSeconds);
        std::filesystem::remove(out);
        std::printf("round %d: curl %.0f MB/s, job %.0f MB/s (%ld row redraws through the "
                    "bridge), transfer alone %.0f MB/s\n",
                    round + 1, rate(curlSeconds), rate(jobSeconds), view.updates - updatesBefore,
                    rate(transferSeconds));
    }
    const double curlRate = static_cast<double>(bytes) / 1e6 / curlBest;
    const double jobRate = static_cast<double>(bytes) / 1e6 / jobBest;
    const double transferRate = static_cast<double>(bytes) / 1e6 / transferBest;
    std::printf(
        "single download of %lld MiB, best of %d: curl %.0f MB/s, job %.0f MB/s, ratio %.2f "
        "(goal >= 0.9)\n",
        static_cast<long long>(mib), rounds, curlRate, jobRate, jobRate / curlRate);
    std::printf("transfer alone, best of %d: %.0f MB/s, ratio to curl %.2f (goal >= 0.95)\n",
                rounds, transferRate, transferRate / curlRate);

    // Four at once, three times: four curl tools, then the four jobs, then four bare transfers;
    // the curl tools and the bare transfers leave the UI thread idle but for the timer.
    const auto print = [bytes](const char* what, const UiFigure& figure) {
        std::printf("  %-34s %5.0f MB/s together | 10 ms timer worst %6.1f ms late, %d of %d "
                    "ticks > 50 ms late | UI thread busy %.0f ms\n",
                    what, 4.0 * static_cast<double>(bytes) / 1e6 / figure.seconds, figure.worstMs,
                    figure.over50, figure.ticks, figure.uiCpuMs);
    };
    double worstJobs = 0;
    double worstIdle = 0;
    for (int round = 0; round < rounds; ++round) {
        std::printf("four downloads at once, round %d:\n", round + 1);
        const UiFigure curls = FourOnIdleLoop([&](int i) {
            CurlSeconds(proxy, streamUrl, folders.root / "Temp" / ("curl" + std::to_string(i)));
        });
        print("four curl tools (idle loop)", curls);

        const int first = EntryCount(state.entryList.get());
        const long updatesBefore = view.updates;
        const long paintsBefore = view.paints;
        const double paintMsBefore = view.paintMs;
        view.longestPaintMs = 0;
        for (int i = 0; i < 4; ++i)
            view.add(state, std::string("http://www.") + SiteHost + "/watch?v=four" +
                                std::to_string(round) + std::to_string(i));
        const UiFigure jobs = RunUntilConverting(state, first, 4);
        WaitWorkers(state);
        print("four jobs (the program)", jobs);
        std::printf("  (%ld row redraws through the bridge, %ld paints of the list taking %.1f ms, "
                    "the longest %.1f ms)\n",
                    view.updates - updatesBefore, view.paints - paintsBefore,
                    view.paintMs - paintMsBefore, view.longestPaintMs);

        const UiFigure bare = FourOnIdleLoop([&](int i) {
            const std::string out =
                (folders.root / "Temp" / ("bare" + std::to_string(i))).string();
            HttpGetToFile(
                streamUrl.c_str(), out.c_str(), AgentText, [](ProgressInfo*) { return 0; },
                nullptr);
            std::filesystem::remove(out);
        });
        print("four bare transfers (idle loop)", bare);
        worstJobs = std::max(worstJobs, jobs.worstMs);
        worstIdle = std::max({worstIdle, curls.worstMs, bare.worstMs});
    }
    std::printf("four downloads at once: 10 ms UI timer worst lateness %.1f ms with the jobs (goal "
                "<= 50), %.1f ms on an idle loop beside curl or bare transfers\n",
                worstJobs, worstIdle);

    // Shutdown while transfers run: four flowing ones, then two flowing and two stalled ones.
    ::setenv("http_proxy", server.proxy().c_str(), 1);
    const auto measureShutdown = [&](const std::vector<std::string>& keys) {
        const int before = EntryCount(state.entryList.get());
        for (const std::string& key : keys)
            view.add(state, std::string("http://www.") + SiteHost + "/watch?v=" + key);
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        state.appClosing.store(1);
        const auto closeStart = Clock::now();
        EndAllJobs(state);
        const double closeMs = Seconds(Clock::now() - closeStart) * 1000.0;
        int cancelled = 0;
        for (int i = before; i < EntryCount(state.entryList.get()); ++i)
            cancelled +=
                EntryAt(state.entryList.get(), i)->status.load() == StatusCancelled ? 1 : 0;
        // Only this program reopens after a shutdown: the next figure needs a running state.
        state.appClosing.store(0);
        std::printf("shutdown: %.0f ms (%d of %zu entries cancelled)\n", closeMs, cancelled,
                    keys.size());
    };
    std::printf("four flowing transfers: ");
    measureShutdown({"bench-a", "bench-b", "bench-c", "bench-d"});
    std::printf("two flowing and two stalled transfers: ");
    measureShutdown({"bench-e", "bench-f", "stall-a", "stall-b"});
    UiBridgeClose();
    view.close();
    return 0;
}
