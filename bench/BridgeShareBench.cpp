// The UI bridge's share of a download job's time, in one run. First, what one call costs through
// this build's bridge, through Qt's queued call and through Qt's blocking queued call, timed on an
// idle machine and while four transfers of the job's kind run (the reference). Then real download
// jobs (one, then four at once) shown in the entry list's widget, counting the bridge calls they
// make. Last, for each mechanism: share = calls per job x cost per call / the job's wall time.
//
// BridgeShareBench [MiB]   (default 512 MiB, served from a loopback server inside this program)

#include <QApplication>
#include <QObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/StatusColumn.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"
#include "entries/EntryListDisplay.h"
#include "jobs/DownloadJob.h"
#include "jobs/JobContext.h"
#include "jobs/Shutdown.h"
#include "jobs/UiBridge.h"
#include "site/Http.h"
#include "support/FixedTexts.h"
#include "LoopbackVideoSite.h"
#include "UiTimer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

const std::string& StreamUrl() {
    static const std::string url =
        std::string("http://") + SiteHost + "/get_video.php?video_id=bench&t=tkbench";
    return url;
}

// Four transfers of the job's kind (to a file, reporting every chunk to a callback that does
// nothing), started again as each ends, for as long as the object lives.
class BusyTransfers {
public:
    explicit BusyTransfers(const std::filesystem::path& folder) {
        for (int i = 0; i < 4; ++i)
            threads_.emplace_back([this, folder, i] {
                const std::string out = (folder / ("busy" + std::to_string(i))).string();
                while (stop_.load() == 0) {
                    HttpGetToFile(
                        StreamUrl().c_str(), out.c_str(), AgentText,
                        [](ProgressInfo*) { return 0; }, nullptr, &stop_);
                    std::filesystem::remove(out);
                }
            });
    }
    ~BusyTransfers() {
        stop_.store(1);
        for (std::thread& thread : threads_) thread.join();
    }
    BusyTransfers(const BusyTransfers&) = delete;
    BusyTransfers& operator=(const BusyTransfers&) = delete;

private:
    std::atomic<std::uint8_t> stop_{0};
    std::vector<std::thread> threads_;
};

// What one call costs: the caller's wall time inside the call (for a synchronous call, the whole
// round trip it waits for), and the UI thread's processor time for it.
struct CallCost {
    double callerUs = 0;
    double uiUs = 0;
    long calls = 0;
};

// A synchronous call through a mechanism: returns once the (empty) callback ran on the UI thread.
using SyncCall = std::function<void()>;
// A posted call with a pending flag: queues an empty callback that clears the flag, unless the
// flag is set; returns whether it queued.
using FlaggedPost = std::function<bool(std::atomic<std::uint8_t>*)>;

// The UI thread's processor time per second of an event loop that only looks for the end of a
// measurement: taken off the figures below, so that they hold the calls' share alone.
double IdleLoopCpuPerSecond(Clock::duration span) {
    const double cpuStart = ThreadCpuSeconds();
    const auto start = Clock::now();
    LoopUntil([&] { return Clock::now() - start >= span; }, 1);
    return (ThreadCpuSeconds() - cpuStart) / Seconds(Clock::now() - start);
}

// The UI thread's processor time spent on calls while the event loop ran until done() held.
double LoopServing(const std::function<bool()>& done, double idleCpuPerSecond) {
    const double cpuStart = ThreadCpuSeconds();
    const auto start = Clock::now();
    LoopUntil(done, 1);
    const double cpu = ThreadCpuSeconds() - cpuStart;
    return std::max(0.0, cpu - idleCpuPerSecond * Seconds(Clock::now() - start));
}

// One caller making synchronous calls back to back for `span`, served by the event loop.
CallCost TimeSync(const SyncCall& call, Clock::duration span, double idleCpuPerSecond,
                  double* medianUs) {
    CallCost cost;
    std::atomic<bool> done{false};
    std::vector<double> times;
    times.reserve(1 << 20);
    std::thread caller([&] {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            const auto start = Clock::now();
            call();
            times.push_back(Seconds(Clock::now() - start) * 1e6);
        }
        done = true;
    });
    const double uiSeconds = LoopServing([&] { return done.load(); }, idleCpuPerSecond);
    caller.join();
    cost.calls = static_cast<long>(times.size());
    double sum = 0;
    for (double t : times) sum += t;
    cost.callerUs = sum / static_cast<double>(cost.calls);
    cost.uiUs = uiSeconds * 1e6 / static_cast<double>(cost.calls);
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                     times.end());
    *medianUs = times[times.size() / 2];
    return cost;
}

// One caller posting as a transfer does: a flagged post after every 10 us of other work, for
// `span`; only the posts that queued are timed.
CallCost TimePosts(const FlaggedPost& post, Clock::duration span, double idleCpuPerSecond) {
    CallCost cost;
    std::atomic<bool> done{false};
    std::atomic<std::uint8_t> pending{0};
    double queuedSeconds = 0;
    std::thread caller([&] {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            const auto start = Clock::now();
            const bool queued = post(&pending);
            const auto after = Clock::now();
            if (queued) {
                queuedSeconds += Seconds(after - start);
                ++cost.calls;
            }
            const auto workEnd = after + std::chrono::microseconds(10);
            while (Clock::now() < workEnd) {
            }
        }
        done = true;
    });
    const double uiSeconds =
        LoopServing([&] { return done.load() && pending.load() == 0; }, idleCpuPerSecond);
    caller.join();
    cost.callerUs = queuedSeconds * 1e6 / static_cast<double>(std::max(1L, cost.calls));
    cost.uiUs = uiSeconds * 1e6 / static_cast<double>(std::max(1L, cost.calls));
    return cost;
}

void Nothing(void*) {}
void ClearFlag(std::atomic<std::uint8_t>*) {}

// The three mechanisms, each with a synchronous and a posted form.
struct Mechanism {
    const char* name;
    SyncCall sync;
    FlaggedPost post;
};

std::vector<Mechanism> Mechanisms(QObject* receiver) {
    // Qt's queued call answered through a condition of the caller's: the waiting form that a
    // close of the bridge could release.
    const SyncCall queuedAndWait = [receiver] {
        struct Answer {
            std::mutex mutex;
            std::condition_variable ran;
            bool done = false;
        };
        auto answer = std::make_shared<Answer>();
        QMetaObject::invokeMethod(
            receiver,
            [answer] {
                std::lock_guard guard(answer->mutex);
                answer->done = true;
                answer->ran.notify_one();
            },
            Qt::QueuedConnection);
        std::unique_lock guard(answer->mutex);
        answer->ran.wait(guard, [&] { return answer->done; });
    };
    const FlaggedPost qtPost = [receiver](std::atomic<std::uint8_t>* pending) {
        if (pending->exchange(1) != 0) return false;
        QMetaObject::invokeMethod(
            receiver, [pending] { pending->store(0); }, Qt::QueuedConnection);
        return true;
    };
    return {
        {"this build's bridge", [] { UiBridgeCall(&Nothing, static_cast<void*>(nullptr)); },
         [](std::atomic<std::uint8_t>* pending) {
             const auto before = UiBridgeCounts().posts;
             UiBridgePost(&ClearFlag, pending, pending);
             return UiBridgeCounts().posts != before;
         }},
        {"Qt queued call", queuedAndWait, qtPost},
        {"Qt blocking queued call",
         [receiver] {
             QMetaObject::invokeMethod(
                 receiver, [] {}, Qt::BlockingQueuedConnection);
         },
         qtPost},
    };
}

struct MechanismCosts {
    CallCost sync;
    CallCost post;
};

// A post left out by its flag never reaches a mechanism: what it costs, timed over many calls in
// a row because one is too short for the clock.
double CoalescedPostUs() {
    std::atomic<std::uint8_t> pending{1};
    constexpr int calls = 5000000;
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) UiBridgePost(&ClearFlag, &pending, &pending);
    return Seconds(Clock::now() - start) * 1e6 / calls;
}

std::vector<MechanismCosts> TimeMechanisms(const std::vector<Mechanism>& mechanisms,
                                           const char* when) {
    constexpr auto span = std::chrono::milliseconds(1500);
    const double idleCpu = IdleLoopCpuPerSecond(std::chrono::milliseconds(500));
    std::vector<MechanismCosts> costs;
    std::printf("cost per call, %s (caller's wall time in the call, mean and median; UI thread "
                "processor time):\n",
                when);
    for (const Mechanism& mechanism : mechanisms) {
        MechanismCosts cost;
        double medianUs = 0;
        cost.sync = TimeSync(mechanism.sync, span, idleCpu, &medianUs);
        cost.post = TimePosts(mechanism.post, span, idleCpu);
        std::printf("  %-24s synchronous %8.2f us, median %6.2f (UI %5.2f us, %6ld calls) | "
                    "posted %6.2f us (UI %6.2f us, %5ld queued)\n",
                    mechanism.name, cost.sync.callerUs, medianUs, cost.sync.uiUs, cost.sync.calls,
                    cost.post.callerUs, cost.post.uiUs, cost.post.calls);
        costs.push_back(cost);
    }
    return costs;
}

// The main window's entry list (its columns, cell texts and Status bars, at its size): the rows
// the jobs change are repainted as in the window.
class ListDisplay : public EntryListDisplay {
public:
    void show(const JobContext& context) {
        list_ = std::make_unique<TListViewData>();
        for (int column = 0; column < EntryColumnCount; ++column) {
            const int width = EntryColumnWidths[column] > 0 ? EntryColumnWidths[column] : -1;
            list_->lvdAddColumn(QString::fromUtf8(EntryColumnTitles[column]), width);
        }
        list_->lvdSetFullRow();
        const JobContext* jobs = &context;
        list_->OnLVFastDisplayShort = [jobs](TListViewData*, LvItem& item) {
            const VideoEntry* entry = EntryAt(jobs->entryList.get(), item.iItem);
            if (entry != nullptr)
                EntryCellText(entry, item.iSubItem, item.pszText, item.cchTextMax,
                              jobs->closing());
        };
        InstallStatusCell(list_.get(), context);
        list_->resize(582, 330);
        list_->show();
        QApplication::processEvents();
    }
    void showAllRows(int count) override {
        list_->lvdSetCount(count);
        // The newest rows are the ones that change: keep them in sight.
        list_->scrollToBottom();
    }
    void showRowChanged(int row) override { list_->lvdUpdate(row); }
    void showRowRemoved(int row) override { list_->lvdRemove(row); }
    void close() { list_.reset(); }

private:
    std::unique_ptr<TListViewData> list_;
};

struct Folders {
    std::filesystem::path root;
    Folders() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vidferry-bridge-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::exit(1);
        root = pattern;
        std::filesystem::create_directories(root / "Download");
        std::filesystem::create_directories(root / "Temp");
        std::filesystem::create_directories(root / "Busy");
    }
    ~Folders() { std::filesystem::remove_all(root); }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;
};

struct JobFigure {
    double seconds = 0;
    double calls = 0;
    double posts = 0;
    double coalesced = 0;
};

// Adds `count` download entries at once and runs the event loop until each has reached its
// conversion: the wall time, and the bridge calls per job.
JobFigure RunJobs(JobContext& context, const std::string& key, int count) {
    const int first = EntryCount(context.entryList.get());
    const UiBridgeTally before = UiBridgeCounts();
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        AddWatchEntry(context, (std::string("http://www.") + SiteHost + "/watch?v=" + key +
                                std::to_string(i))
                                   .c_str());
    LoopUntil(
        [&] {
            for (int i = first; i < first + count; ++i)
                if (EntryAt(context.entryList.get(), i)->status.load() < StatusConverting)
                    return false;
            return true;
        },
        1);
    JobFigure figure;
    figure.seconds = Seconds(Clock::now() - start);
    // The runs end (the encoder is "true") before their calls are counted.
    LoopUntil(
        [&] {
            for (int i = first; i < first + count; ++i)
                if (WorkerActive(EntryAt(context.entryList.get(), i)->worker)) return false;
            return true;
        },
        1);
    const UiBridgeTally after = UiBridgeCounts();
    figure.calls = static_cast<double>(after.calls - before.calls) / count;
    figure.posts = static_cast<double>(after.posts - before.posts) / count;
    figure.coalesced = static_cast<double>(after.coalesced - before.coalesced) / count;
    return figure;
}

// What the job's bridge calls would cost through one mechanism, as a share of its wall time: the
// caller waits for a synchronous call; a queued post costs the caller its time in the call and
// takes the UI thread's processor time from a machine the transfers keep busy.
double SharePercent(const JobFigure& job, const MechanismCosts& cost, double coalescedUs) {
    const double us = job.calls * cost.sync.callerUs +
                      job.posts * (cost.post.callerUs + cost.post.uiUs) +
                      job.coalesced * coalescedUs;
    return us / 1e4 / job.seconds;
}

} // namespace

int main(int argc, char** argv) {
    const std::int64_t mib = argc > 1 ? std::atoll(argv[1]) : 512;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoopbackVideoSite site(mib << 20);
    ::setenv("http_proxy", site.proxy().c_str(), 1);
    ::unsetenv("no_proxy");
    Folders folders;

    JobContext context;
    ListDisplay display;
    SetDefaultSettings(&context.settings);
    StrCopyN(context.settings.destFolder, (folders.root / "Download").c_str(), PathBufferSize);
    StrCopyN(context.settings.tempFolder, (folders.root / "Temp").c_str(), PathBufferSize);
    // The encoder is not what is measured: "true" ends at once.
    StrCopyN(context.encoderPath, "true", sizeof context.encoderPath);
    context.entryList.reset(CreateEntryList());
    context.listLock.create();
    context.display = &display;
    display.show(context);
    UiBridgeCreate();

    QObject receiver;
    const std::vector<Mechanism> mechanisms = Mechanisms(&receiver);
    const std::vector<MechanismCosts> idle = TimeMechanisms(mechanisms, "idle machine");
    std::vector<MechanismCosts> loaded;
    {
        BusyTransfers busy(folders.root / "Busy");
        // The four connections are flowing before anything is timed.
        const auto warm = Clock::now() + std::chrono::milliseconds(300);
        LoopUntil([&] { return Clock::now() >= warm; }, 1);
        loaded = TimeMechanisms(mechanisms, "four transfers running");
    }

    const double coalescedUs = CoalescedPostUs();
    std::printf("a post left out by its flag (any mechanism): %.4f us\n", coalescedUs);

    constexpr int rounds = 3;
    for (const int count : {1, 4}) {
        JobFigure sum;
        for (int round = 0; round < rounds; ++round) {
            const JobFigure job =
                RunJobs(context, "j" + std::to_string(count) + "r" + std::to_string(round), count);
            std::printf("%d job%s at once, round %d: %.2f s wall; per job %.0f synchronous calls, "
                        "%.0f queued posts, %.0f posts coalesced away\n",
                        count, count == 1 ? "" : "s", round + 1, job.seconds, job.calls,
                        job.posts, job.coalesced);
            sum.seconds += job.seconds / rounds;
            sum.calls += job.calls / rounds;
            sum.posts += job.posts / rounds;
            sum.coalesced += job.coalesced / rounds;
        }
        std::printf("%d job%s of %lld MiB at once, mean of %d rounds: %.2f s; bridge share of the "
                    "job's time at the loaded costs:\n",
                    count, count == 1 ? "" : "s", static_cast<long long>(mib), rounds, sum.seconds);
        for (std::size_t m = 0; m < mechanisms.size(); ++m)
            std::printf("  %-24s %.3f %% (idle machine's costs: %.3f %%)\n", mechanisms[m].name,
                        SharePercent(sum, loaded[m], coalescedUs),
                        SharePercent(sum, idle[m], coalescedUs));
    }

    context.appClosing.store(1);
    EndAllJobs(context);
    UiBridgeClose();
    display.close();
    return 0;
}
