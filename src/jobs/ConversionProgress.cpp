/*
 * Keeps one encoder run's progress in the entry's atomic counters: the constructor zeroes them and
 * stores the span to convert, report() hands the encoder a callback that stores done and elapsed
 * time and posts a row refresh, and the destructor zeroes them again.
 */
#include "jobs/ConversionProgress.h"

#include <chrono>

#include "convert/InputDuration.h"
#include "jobs/JobCallbacks.h"
#include "jobs/UiBridge.h"

namespace {

void Clear(VideoEntry* entry) {
    entry->convertTotalUs.store(0, std::memory_order_relaxed);
    entry->convertDoneUs.store(0, std::memory_order_relaxed);
    entry->convertElapsedMs.store(0, std::memory_order_relaxed);
}

} // namespace

ConversionProgress::ConversionProgress(VideoEntry* entry, const char* encoderPath,
                                       const char* input, const EncoderRange& range,
                                       std::int64_t knownUs)
    : entry_(entry) {
    Clear(entry);
    inputUs_ = knownUs > 0 ? knownUs
                           : InputDurationUs(encoderPath, input, &entry->cancel, &entry->encoderPid);
    // Input 60 s, start 10 s, length 20 s stores 20 s; length 80 s stores 50 s; a negative total
    // stores 0.
    std::int64_t total = inputUs_ - range.startUs[0];
    if (range.lengthUs >= 0 && (inputUs_ <= 0 || range.lengthUs < total)) total = range.lengthUs;
    entry->convertTotalUs.store(total > 0 ? total : 0, std::memory_order_relaxed);
}

ConversionProgress::~ConversionProgress() {
    Clear(entry_);
}

EncoderProgressReport ConversionProgress::report() const {
    using Clock = std::chrono::steady_clock;
    VideoEntry* entry = entry_;
    // Elapsed time counts from this call to report(), not from construction.
    const Clock::time_point start = Clock::now();
    return [entry, start](std::int64_t doneUs) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        entry->convertElapsedMs.store(static_cast<std::uint32_t>(elapsed),
                                      std::memory_order_relaxed);
        entry->convertDoneUs.store(doneUs, std::memory_order_relaxed);
        UiBridgePost(&RefreshEntryRow, entry, &entry->refreshPending);
    };
}
