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
#include "jobs/FailureReasons.h"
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
    // The ranges are appended to an emptied file, or to the part an earlier run fetched.
    ranged.before = std::max<std::int64_t>(rules.rangeFirst, 0);
    if (ranged.before == 0 && FileSizeOf(destination) > 0 && ::truncate(destination, 0) != 0)
        return HttpFileFailed;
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
        // Only the first range continues a kept file; the whole file instead is written anew.
        rules.expectLength = -1;
        rules.expectEtag.clear();
        rules.expectLastModified.clear();
        if (rules.answer != nullptr && rules.answer->wholeBody) ranged.before = 0;
        ranged.before += ranged.received;
        // A short range is the file's end; a longer one is a server that sent the whole file.
        if (ranged.received != asked || (request.size > 0 && ranged.before >= request.size)) {
            ReportWhole(ranged);
            return HttpComplete;
        }
    }
}

// A file continued from a kept part is reported as the whole file's transfer.
struct ContinuedTransfer {
    ProgressCallback callback;
    void* context;
    std::int64_t before;
    const HttpAnswer* answer;
};

int ContinuedProgress(ProgressInfo* info) {
    auto* continued = static_cast<ContinuedTransfer*>(info->context);
    ProgressInfo whole = *info;
    whole.context = continued->context;
    if (info->phase == PhaseReceiving && !continued->answer->wholeBody) {
        whole.bytesDone += continued->before;
        if (whole.totalBytes > 0) whole.totalBytes += continued->before;
    }
    if (continued->callback != nullptr) continued->callback(&whole);
    info->cancel = whole.cancel;
    return 0;
}

// The validator a server compares in If-Range: a strong ETag, else the date.
std::string IfRangeValue(const KeptFile& kept) {
    if (!kept.etag.empty() && kept.etag.rfind("W/", 0) != 0) return kept.etag;
    return kept.lastModified;
}

// How a kept file continues: from its end, when the server told its whole length and the part
// is shorter; otherwise the file is fetched anew (and told so when there was a part to lose).
void ContinueKeptFile(FileFetch* fetch, const KeptFile& kept, const std::string& name) {
    fetch->rules.keepPartial = true;
    const std::int64_t size = FileSizeOf(fetch->path);
    if (size <= 0 || kept.name != name) return;
    if (kept.length > 0 && size == kept.length) {
        fetch->whole = true;
        return;
    }
    if (kept.length <= 0 || size > kept.length) {
        fetch->startedOver = true;
        return;
    }
    fetch->rules.rangeFirst = size;
    fetch->rules.rangeLast = -1;
    fetch->rules.expectLength = kept.length;
    fetch->rules.expectEtag = kept.etag;
    fetch->rules.expectLastModified = kept.lastModified;
    const std::string validator = IfRangeValue(kept);
    if (!validator.empty()) fetch->rules.headers.push_back("If-Range: " + validator);
}

// After the transfer: what the server said of each file is kept for the next run.
void RecordKeptFiles(VideoEntry* entry, const FileFetch* fetches, int count, bool complete) {
    // A run that learned nothing (no answer came: a page, a refusal) leaves what is kept alone.
    bool answered = false;
    for (int half = 0; half < count; ++half)
        answered = answered || fetches[half].whole || fetches[half].answer.status != 0;
    if (!answered) return;
    KeptDownload kept = CopyKeptDownload(entry);
    const std::string picture = kept.files[KeptPicture].name;
    for (int half = 0; half < 2; ++half) {
        KeptFile& file = kept.files[half];
        if (half >= count) {
            file = KeptFile{};
            continue;
        }
        const FileFetch& fetch = fetches[half];
        file.name = KeptHalfName(picture, half);
        if (fetch.whole || fetch.answer.status == 0) continue;
        file.length = fetch.answer.wholeLength;
        file.etag = fetch.answer.etag;
        file.lastModified = fetch.answer.lastModified;
    }
    kept.complete = complete;
    SetKeptDownload(entry, kept);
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
    rules.headers.insert(rules.headers.begin(), request.headers.begin(), request.headers.end());
    if (request.rangeBytes > 0)
        return FetchInRanges(request, destination, rules, callback, context, cancel, failure);
    if (rules.rangeFirst <= 0)
        return HttpGetToFile(request.address.c_str(), destination, AgentText, callback, context,
                             cancel, rules, failure);
    HttpAnswer answer;
    if (rules.answer == nullptr) rules.answer = &answer;
    ContinuedTransfer continued{callback, context, rules.rangeFirst, rules.answer};
    return HttpGetToFile(request.address.c_str(), destination, AgentText, &ContinuedProgress,
                         &continued, cancel, rules, failure);
}

int FetchFile(FileFetch* fetch, ProgressCallback callback, void* context,
              const std::atomic<std::uint8_t>* cancel, HttpFailure* failure) {
    fetch->rules.answer = &fetch->answer;
    int result = FetchRequest(*fetch->request, fetch->path, fetch->rules, callback, context,
                              cancel, failure);
    if (result == HttpUrlFailed && fetch->answer.changed) {
        // Another file than the part kept: the part is worth nothing.
        fetch->startedOver = true;
        fetch->rules.rangeFirst = -1;
        fetch->rules.expectLength = -1;
        std::erase_if(fetch->rules.headers,
                      [](const std::string& header) { return header.rfind("If-Range:", 0) == 0; });
        fetch->answer = HttpAnswer{};
        result = FetchRequest(*fetch->request, fetch->path, fetch->rules, callback, context,
                              cancel, failure);
    }
    if (fetch->answer.wholeBody) fetch->startedOver = true;
    return result;
}

bool KeptDownloadWhole(const VideoEntry* entry, const StreamFiles& files) {
    if (!files.kept) return false;
    const KeptDownload kept = CopyKeptDownload(entry);
    if (!kept.complete) return false;
    const char* paths[2] = {files.picture, files.sound};
    for (int half = 0; half < 2; ++half) {
        const KeptFile& file = kept.files[half];
        if (file.name.empty()) {
            if (half == KeptPicture) return false;
            continue;
        }
        if (file.name != KeptHalfName(kept.files[KeptPicture].name, half)) return false;
        const std::int64_t size = FileSizeOf(paths[half]);
        if (size <= 0 || (file.length > 0 && size != file.length)) return false;
    }
    return true;
}

int FetchStream(VideoEntry* entry, const StreamSource& source, const StreamFiles& files,
                HttpFailure* failure) {
    const bool pair = !source.sound.address.empty();
    const int count = pair ? 2 : 1;
    FileFetch fetches[2];
    const StreamRequest* requests[2] = {&source.stream, &source.sound};
    const char* paths[2] = {files.picture, files.sound};
    const KeptDownload kept = files.kept ? CopyKeptDownload(entry) : KeptDownload{};
    for (int half = 0; half < count; ++half) {
        FileFetch& fetch = fetches[half];
        fetch.request = requests[half];
        fetch.path = paths[half];
        fetch.rules = StreamRules(entry, source);
        if (files.kept)
            ContinueKeptFile(&fetch, kept.files[half],
                             KeptHalfName(kept.files[KeptPicture].name, half));
    }
    int result = HttpCancelled;
    if (pair) {
        StartDownloading(entry, source.title);
        result = FetchPair(entry, fetches, failure);
    } else if (!source.mustBeMedia) {
        StartDownloading(entry, source.title);
        result = FetchFile(&fetches[0], &DownloadProgress, entry, &entry->cancel, failure);
    } else {
        MediaLinkTransfer transfer{entry, &source.title, false};
        result = FetchFile(&fetches[0], &MediaLinkProgress, &transfer, &entry->cancel, failure);
    }
    if (!files.kept) return result;
    RecordKeptFiles(entry, fetches, count, result == HttpComplete);
    if (result == HttpComplete && (fetches[0].startedOver || (pair && fetches[1].startedOver)))
        SetEntryReason(entry, KeptDownloadStartedOverNote);
    return result;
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
