// One HttpGetToFile of a URL into a file, with a callback that does the little a download job's
// callback does per chunk (copies the counts into shared atomics). Prints seconds and bytes.
// bench/http-transfer-vs-curl.sh runs it against the curl tool on the same local file.
//   HttpTransferBench <url> <output file>
#include "site/Http.h"
#include "support/FixedTexts.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

struct SharedCounts {
    std::atomic<std::int64_t> bytesDone{0};
    std::atomic<std::int64_t> totalBytes{0};
    std::atomic<std::uint32_t> elapsedMs{0};
    std::atomic<std::uint8_t> cancel{0};
    long reports = 0;
};

int CopyCounts(ProgressInfo* info) {
    auto* counts = static_cast<SharedCounts*>(info->context);
    ++counts->reports;
    if (info->phase == PhaseReceiving) {
        counts->bytesDone.store(info->bytesDone, std::memory_order_relaxed);
        counts->totalBytes.store(info->totalBytes, std::memory_order_relaxed);
        counts->elapsedMs.store(info->elapsedMs, std::memory_order_relaxed);
        info->cancel = counts->cancel.load(std::memory_order_relaxed);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <url> <output file>\n", argv[0]);
        return 2;
    }
    SharedCounts counts;
    const auto start = std::chrono::steady_clock::now();
    const int result = HttpGetToFile(argv[1], argv[2], AgentText, &CopyCounts, &counts);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %lld %ld\n", took.count(), static_cast<long long>(counts.bytesDone.load()),
                counts.reports);
    return result == HttpComplete ? 0 : 1;
}
