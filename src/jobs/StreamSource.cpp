#include "jobs/StreamSource.h"

#include <limits>
#include <string>

#include "entries/EntryList.h"
#include "jobs/ExtractorSetup.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobCallbacks.h"
#include "jobs/JobContext.h"
#include "jobs/UiBridge.h"
#include "presets/Presets.h"
#include "presets/TodayPresets.h"
#include "site/Extractor.h"
#include "site/ExtractorFailure.h"
#include "site/MediaLink.h"
#include "site/WatchPage.h"
#include "store/CookieBrowsers.h"
#include "support/Memory.h"

namespace {

// A title that leaves no file name (all of it forbidden characters) takes this one.
constexpr char FallbackTitle[] = "video_clip";

std::string FileNameTitle(const std::string& text) {
    char title[TitleBufferSize];
    TitleToFileName(title, TitleBufferSize, text.c_str());
    if (title[0] == '\0') TitleToFileName(title, TitleBufferSize, FallbackTitle);
    return title;
}

bool IsAudioPreset(const OutputPreset& preset) {
    if (const TodayPreset* today = FindTodayPreset(preset.id))
        return today->picture == TodayPicture::None;
    const std::string extension = preset.extension != nullptr ? preset.extension : "";
    return extension == "mp3" || extension == "m4a" || extension == "wav";
}

// What the entry's preset can use; "same as original" (no figure) wants the largest. Today's
// MP4 and WebM presets also name the codecs they can copy, so that such a stream is preferred.
StreamNeed NeedOf(const VideoEntry* entry) {
    StreamNeed need;
    const int index = PresetIndexById(entry->preset);
    if (index < 0) return need;
    const OutputPreset& preset = PresetTable[index];
    need.audioOnly = IsAudioPreset(preset);
    need.audioKbps =
        preset.audioKbps > 0 ? preset.audioKbps : std::numeric_limits<double>::infinity();
    need.height = preset.height > 0 ? preset.height : std::numeric_limits<int>::max();
    if (const TodayPreset* today = FindTodayPreset(preset.id)) {
        if (today->soundKbps > 0) need.audioKbps = today->soundKbps;
        if (today->maxHeight > 0) need.height = today->maxHeight;
        if (today->picture == TodayPicture::H264) {
            need.copyableVideo = {"avc1", "h264"};
            need.copyableAudio = {"mp4a", "aac"};
        } else if (today->picture == TodayPicture::Vp9) {
            need.copyableVideo = {"vp09", "vp9"};
            need.copyableAudio = {"opus"};
        }
    }
    return need;
}

// The old grammar: the page holds the title and the stream's address.
bool ReadOldPage(const TempFile& pageFile, StreamSource* source) {
    // Working memory of the run: released when it returns.
    OwnedString title(static_cast<char*>(CheckedAlloc(TitleBufferSize)));
    OwnedString stream(static_cast<char*>(CheckedAlloc(StreamAddressBufferSize)));
    title.get()[0] = stream.get()[0] = '\0';
    if (!ParseWatchPage(pageFile.path(), title.get(), stream.get())) return false;
    source->address = stream.get();
    source->title = title.get();
    return true;
}

} // namespace

bool NeedsExtractor(const char* address) {
    return !IsWatchPageUrl(address) && !HasMediaExtension(address);
}

EntryStatus ExtractStreamSource(VideoEntry* entry, StreamSource* source) {
    const ExtractorSetup setup = TakeExtractorSetup(ContextOf(entry));
    if (setup.path.empty()) {
        SetEntryReason(entry, NoExtractorReason);
        return StatusCancelledNotFound;
    }
    // The extractor says nothing while it works: the row shows the bare status meanwhile.
    entry->status.store(StatusGetVideoInfo);
    entry->progressKind.store(ProgressNoCounts);
    UiBridgeCall(&RefreshEntryRow, entry);
    const ExtractorAnswer answer = RunExtractor(setup.path, entry->source, NeedOf(entry),
                                                &entry->cancel, &entry->encoderPid, setup.extras);
    if (answer.outcome == ExtractorOutcome::Cancelled || entry->cancel.load() != 0)
        return StatusCancelled;
    if (answer.outcome != ExtractorOutcome::Found) {
        if (answer.errorLine.empty()) {
            SetEntryReason(entry, answer.reason.c_str());
        } else {
            const ExtractorFailureContext context{CookieBrowserCaption(setup.extras.cookiesBrowser),
                                                  answer.lacksJsRuntime};
            SetEntryReason(entry, PlainExtractorReason(answer.errorLine, context).c_str(),
                           answer.errorLine.c_str());
        }
        return StatusCancelledNotFound;
    }
    source->address = answer.stream.url;
    source->headers = answer.stream.headers;
    source->title = FileNameTitle(answer.title);
    source->mustBeMedia = false;
    return StatusDownloading;
}

EntryStatus FindStreamSource(VideoEntry* entry, const TempFile& pageFile, StreamSource* source) {
    if (IsWatchPageUrl(entry->source)) {
        HttpFailure failure;
        const int result = FetchWatchPage(entry, pageFile, &failure);
        if (result != HttpComplete) return TransferFailure(entry, result, failure);
        // The page's last counts are drawn before the stream's replace them.
        UiBridgeCall(&RefreshEntryRow, entry);
        if (ReadOldPage(pageFile, source)) return StatusDownloading;
        // Today's watch pages hold no stream in the old grammar: the extractor may know it.
        if (TakeExtractorSetup(ContextOf(entry)).path.empty()) {
            SetEntryReason(entry, PageHoldsNoVideoReason);
            return StatusCancelledNotFound;
        }
        return ExtractStreamSource(entry, source);
    }
    source->address = entry->source;
    source->title = FileNameTitle(MediaLinkTitle(entry->source));
    source->mustBeMedia = !HasMediaExtension(entry->source);
    return StatusDownloading;
}
