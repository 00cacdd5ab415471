#include "jobs/EntryTransfer.h"

#include "convert/MediaDuration.h"
#include "convert/ReceivedMedia.h"
#include "entries/EntryList.h"
#include "jobs/JobCallbacks.h"
#include "jobs/JobContext.h"
#include "support/FixedTexts.h"

namespace {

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
    rules.headers = source.headers;
    rules.mediaOnly = source.mustBeMedia;
    return rules;
}

void StartDownloading(VideoEntry* entry, const std::string& title) {
    SetEntryTitle(entry, title.c_str());
    entry->status.store(StatusDownloading);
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

int FetchWatchPage(VideoEntry* entry, const TempFile& pageFile, HttpFailure* failure) {
    // Its error answer is read like any page, whose reading then fails.
    HttpFileRules rules;
    rules.cutAtBytes = HttpPageLimitBytes;
    rules.stallLimitMs = ContextOf(entry).transferStallMs;
    return Fetch(entry, entry->source, pageFile, rules, failure);
}

int FetchStream(VideoEntry* entry, const StreamSource& source, const TempFile& streamFile,
                HttpFailure* failure) {
    const HttpFileRules rules = StreamRules(entry, source);
    if (!source.mustBeMedia) {
        StartDownloading(entry, source.title);
        return Fetch(entry, source.address.c_str(), streamFile, rules, failure);
    }
    MediaLinkTransfer transfer{entry, &source.title, false};
    return HttpGetToFile(source.address.c_str(), streamFile.path(), AgentText, &MediaLinkProgress,
                         &transfer, &entry->cancel, rules, failure);
}

EntryStatus CheckStreamLength(VideoEntry* entry, const char* streamPath) {
    // With a Content-Length the transfer itself failed a short body.
    if (entry->totalBytes.load() >= 0) return StatusDownloading;
    const std::int64_t declared = FileContainerDurationUs(streamPath);
    if (declared <= 0) return StatusDownloading;
    const std::int64_t received = ReceivedMediaUs(ContextOf(entry).encoderPath, streamPath,
                                                  &entry->cancel, &entry->encoderPid);
    if (entry->cancel.load() != 0) return StatusCancelled;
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
