#include "jobs/PairTransfer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "convert/Encoder.h"
#include "jobs/JobCallbacks.h"

namespace {

// Both halves report here from their own threads; the entry sees one transfer.
class PairProgress {
public:
    explicit PairProgress(VideoEntry* entry) : entry_(entry) {}

    void report(int half, ProgressInfo* info) {
        if (stop_.load() != 0) info->cancel = 1;
        if (info->phase != PhaseReceiving) return;
        std::lock_guard<std::mutex> guard(lock_);
        done_[half] = info->bytesDone;
        total_[half] = info->totalBytes;
        elapsed_[half] = info->elapsedMs;
        ProgressInfo sum = *info;
        sum.bytesDone = done_[0] + done_[1];
        // No total while one is unknown (-1) or not yet in (0).
        sum.totalBytes = total_[0] > 0 && total_[1] > 0 ? total_[0] + total_[1] : -1;
        sum.elapsedMs = std::max(elapsed_[0], elapsed_[1]);
        sum.context = entry_;
        DownloadProgress(&sum);
        if (sum.cancel != 0) info->cancel = 1;
    }

    // Set when either half has ended badly or the entry is stopped: the other stops too.
    std::atomic<std::uint8_t>& stop() { return stop_; }

private:
    VideoEntry* entry_;
    std::atomic<std::uint8_t> stop_{0};
    std::mutex lock_;
    std::int64_t done_[2] = {0, 0};
    std::int64_t total_[2] = {0, 0};
    std::uint32_t elapsed_[2] = {0, 0};
};

struct Half {
    PairProgress* pair;
    int index;
    int result = HttpCancelled;
    HttpFailure failure;
};

int HalfProgress(ProgressInfo* info) {
    auto* half = static_cast<Half*>(info->context);
    half->pair->report(half->index, info);
    return 0;
}

// Checked while both halves run: a Stop of the entry reaches a half that waits for the network.
constexpr auto StopCheck = std::chrono::milliseconds(50);

// A half kept whole from an earlier run counts as received at once.
void ReportWhole(Half* half, const char* path) {
    ProgressInfo info{};
    info.bytesDone = FileSizeOf(path);
    info.totalBytes = info.bytesDone;
    info.phase = PhaseReceiving;
    info.context = half;
    HalfProgress(&info);
}

} // namespace

int FetchPair(VideoEntry* entry, FileFetch fetches[2], HttpFailure* failure) {
    PairProgress pair(entry);
    Half halves[2] = {{&pair, 0, HttpCancelled, {}}, {&pair, 1, HttpCancelled, {}}};
    std::mutex lock;
    std::condition_variable ended;
    int running = 2;
    {
        std::jthread threads[2];
        for (int i = 0; i < 2; ++i) {
            threads[i] = std::jthread([&, i] {
                Half& half = halves[i];
                if (fetches[i].whole) {
                    ReportWhole(&half, fetches[i].path);
                    half.result = HttpComplete;
                } else {
                    half.result = FetchFile(&fetches[i], &HalfProgress, &half, &pair.stop(),
                                            &half.failure);
                }
                if (half.result != HttpComplete) pair.stop().store(1);
                std::lock_guard<std::mutex> guard(lock);
                --running;
                ended.notify_all();
            });
        }
        std::unique_lock<std::mutex> guard(lock);
        while (!ended.wait_for(guard, StopCheck, [&] { return running == 0; })) {
            if (entry->cancel.load() != 0) pair.stop().store(1);
        }
    }
    if (entry->cancel.load() != 0) return HttpCancelled;
    for (int i = 0; i < 2; ++i) {
        const Half& half = halves[i];
        // The half that was stopped because the other failed is not the reason.
        if (half.result == HttpComplete || half.result == HttpCancelled) continue;
        if (failure != nullptr) {
            *failure = half.failure;
            const std::string text =
                std::string(i == 0 ? "the picture: " : "the sound: ") + half.failure.text;
            std::snprintf(failure->text, sizeof failure->text, "%s", text.c_str());
        }
        return half.result;
    }
    return halves[0].result == HttpComplete && halves[1].result == HttpComplete ? HttpComplete
                                                                                : HttpCancelled;
}
