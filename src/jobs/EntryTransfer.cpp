#include "jobs/EntryTransfer.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "convert/Encoder.h"
#include "convert/MediaDuration.h"
#include "convert/ReceivedMedia.h"
#include "entries/EntryList.h"
#include "jobs/JobCallbacks.h"
#include "jobs/JobContext.h"
#include "jobs/PairTransfer.h"
#include "support/FixedTexts.h"

namespace {

// An answer that the range is past the file's end.
constexpr long RangeNotSatisfiable = 416;
// The extractor's figure for a video's length may be rounded to whole seconds.
constexpr std::int64_t ExtractorDurationSlackUs = 500000;

// A file fetched in ranges, reported as one transfer: the ranges before count as done, the
// time runs from the first range's headers, and only the body's reports pass.
struct RangedTransfer {
    ProgressCallback callback;
    void* context;
    std::int64_t before = 0;
    std::int64_t total = -1;
    std::int64_t received = 0;
    std::chrono::steady_clock::time_point start{};
    bool started = false;
};

int RangedProgress(ProgressInfo* info) {
    auto* ranged = static_cast<RangedTransfer*>(info->context);
    if (info->phase != PhaseReceiving) return 0;
    ranged->received = info->bytesDone;
    const auto now = std::chrono::steady_clock::now();
    if (!ranged->started) {
        ranged->started = true;
        ranged->start = now;
    }
    ProgressInfo whole = *info;
    whole.bytesDone = ranged->before + info->bytesDone;
    whole.totalBytes = ranged->total;
    whole.elapsedMs = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - ranged->start).count());
    whole.context = ranged->context;
    if (ranged->callback != nullptr) ranged->callback(&whole);
    info->cancel = whole.cancel;
    return 0;
}

// At the end the file's size is known even where no answer said it: the counts end whole.
void ReportWhole(RangedTransfer& ranged) {
    if (ranged.total > 0 || ranged.callback == nullptr) return;
    ProgressInfo whole{};
    whole.bytesDone = ranged.before;
    whole.totalBytes = ranged.before;
    whole.elapsedMs = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                              ranged.start)
            .count());
    whole.phase = PhaseReceiving;
    whole.context = ranged.context;
    ranged.callback(&whole);
}

int FetchInRanges(const StreamRequest& request, const char* destination, HttpFileRules rules,
                  ProgressCallback callback, void* context,
                  const std::atomic<std::uint8_t>* cancel, HttpFailure* failure) {
    RangedTransfer ranged{callback, context};
    ranged.total = request.size > 0 ? request.size : -1;
    // The ranges are appended to an emptied file.
    if (FileSizeOf(destination) > 0 && ::truncate(destination, 0) != 0) return HttpFileFailed;
    for (;;) {
        const std::int64_t asked = request.size > 0
                                       ? std::min(request.rangeBytes, request.size - ranged.before)
                                       : request.rangeBytes;
        rules.rangeFirst = ranged.before;
        rules.rangeLast = ranged.before + asked - 1;
        ranged.received = 0;
        const int result = HttpGetToFile(request.address.c_str(), destination, AgentText,
                                         &RangedProgress, &ranged, cancel, rules, failure);
        // A file whose size is a whole number of ranges ends with an answer that there is no more.
        if (result == HttpUrlFailed && ranged.before > 0 && failure != nullptr &&
            failure->httpStatus == RangeNotSatisfiable) {
            *failure = HttpFailure{};
            ReportWhole(ranged);
            return HttpComplete;
        }
        if (result != HttpComplete) return result;
        ranged.before += ranged.received;
        // A short range is the file's end; a longer one is a server that sent the whole file.
        if (ranged.received != asked || (request.size > 0 && ranged.before >= request.size)) {
            ReportWhole(ranged);
            return HttpComplete;
        }
    }
}

int Fetch(VideoEntry* entry, const char* url, const TempFile& destination,
          const HttpFileRules& rules, HttpFailure* failure) {
    return HttpGetToFile(url, destination.path(), AgentText, &DownloadProgress, entry,
                         &entry->cancel, rules, failure);
}

// The stream must be the video itself: an error answer is no stream.
HttpFileRules StreamRules(const VideoEntry* entry, const StreamSource& source) {
    HttpFileRules rules;
    rules.refuseErrorStatus = true;
    rules.stallLimitMs = ContextOf(entry).transferStallMs;
    rules.mediaOnly = source.mustBeMedia;
    return rules;
}

// A link that may turn out to be a page: the row says "Downloading" and takes the link's
// title only once the answer proved to be a media file.
struct MediaLinkTransfer {
    VideoEntry* entry;
    const std::string* title;
    bool started;
};

int MediaLinkProgress(ProgressInfo* info) {
    auto* transfer = static_cast<MediaLinkTransfer*>(info->context);
    if (!transfer->started && info->phase == PhaseReceiving) {
        StartDownloading(transfer->entry, *transfer->title);
        transfer->started = true;
    }
    // The entry's own report reads the entry from the context.
    info->context = transfer->entry;
    DownloadProgress(info);
    info->context = transfer;
    return 0;
}

} // namespace

void StartDownloading(VideoEntry* entry, const std::string& title) {
    SetEntryTitle(entry, title.c_str());
    entry->status.store(StatusDownloading);
}

int FetchWatchPage(VideoEntry* entry, const TempFile& pageFile, HttpFailure* failure) {
    // Its error answer is read like any page, whose reading then fails.
    HttpFileRules rules;
    rules.cutAtBytes = HttpPageLimitBytes;
    rules.stallLimitMs = ContextOf(entry).transferStallMs;
    return Fetch(entry, entry->source, pageFile, rules, failure);
}

int FetchRequest(const StreamRequest& request, const char* destination, HttpFileRules rules,
                 ProgressCallback callback, void* context,
                 const std::atomic<std::uint8_t>* cancel, HttpFailure* failure) {
    rules.headers = request.headers;
    if (request.rangeBytes > 0)
        return FetchInRanges(request, destination, rules, callback, context, cancel, failure);
    return HttpGetToFile(request.address.c_str(), destination, AgentText, callback, context,
                         cancel, rules, failure);
}

int FetchStream(VideoEntry* entry, const StreamSource& source, const TempFile& streamFile,
                const TempFile& soundFile, HttpFailure* failure) {
    const HttpFileRules rules = StreamRules(entry, source);
    if (!source.sound.address.empty()) {
        StartDownloading(entry, source.title);
        return FetchPair(entry, source, streamFile.path(), soundFile.path(), rules, failure);
    }
    if (!source.mustBeMedia) {
        StartDownloading(entry, source.title);
        return FetchRequest(source.stream, streamFile.path(), rules, &DownloadProgress, entry,
                            &entry->cancel, failure);
    }
    MediaLinkTransfer transfer{entry, &source.title, false};
    return FetchRequest(source.stream, streamFile.path(), rules, &MediaLinkProgress, &transfer,
                        &entry->cancel, failure);
}

EntryStatus CheckStreamLength(VideoEntry* entry, const char* streamPath,
                              std::int64_t expectedUs) {
    // With a Content-Length the transfer itself failed a short body.
    if (entry->totalBytes.load() >= 0) return StatusDownloading;
    const std::int64_t containerUs = FileContainerDurationUs(streamPath);
    const bool byExtractor = containerUs <= 0;
    const std::int64_t declared = byExtractor ? expectedUs : containerUs;
    if (declared <= 0) return StatusDownloading;
    const std::int64_t received = ReceivedMediaUs(ContextOf(entry).encoderPath, streamPath,
                                                  &entry->cancel, &entry->encoderPid);
    if (entry->cancel.load() != 0) return StatusCancelled;
    if (byExtractor && received >= 0 &&
        static_cast<double>(received + ExtractorDurationSlackUs) >=
            WholeStreamShare * static_cast<double>(declared))
        return StatusDownloading;
    const std::string reason = StreamCutReason(received, declared);
    if (reason.empty()) return StatusDownloading;
    SetEntryReason(entry, reason.c_str());
    return StatusCancelledNotFound;
}

EntryStatus TransferFailure(VideoEntry* entry, int result, const HttpFailure& failure) {
    if (result == HttpCancelled) return StatusCancelled;
    SetEntryReason(entry, failure.text[0] != '\0' ? failure.text : "the transfer failed");
    return StatusCancelledNotFound;
}
