#include "jobs/StreamSource.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "convert/TitleName.h"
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

bool IsAudioPreset(const OutputPreset& preset) {
    if (const TodayPreset* today = FindTodayPreset(preset.id))
        return today->picture == TodayPicture::None;
    const std::string extension = preset.extension != nullptr ? preset.extension : "";
    return extension == "mp3" || extension == "m4a" || extension == "wav";
}

// What the entry's preset can use, for yt-dlp's ranking; "same as original" (no figure) wants
// the largest. Today's MP4 and WebM presets also name the codecs they can copy.
StreamNeed NeedOf(const VideoEntry* entry) {
    StreamNeed need;
    const int index = PresetIndexById(entry->preset);
    if (index < 0) return need;
    const OutputPreset& preset = PresetTable[index];
    need.audioOnly = IsAudioPreset(preset);
    need.audioKbps = std::max<int>(preset.audioKbps, 0);
    need.height = std::max<int>(preset.height, 0);
    if (const TodayPreset* today = FindTodayPreset(preset.id)) {
        need.audioKbps = today->soundKbps;
        need.height = today->maxHeight;
        if (today->picture == TodayPicture::H264) {
            need.copyableVideo = "h264";
            need.copyableAudio = "aac";
        } else if (today->picture == TodayPicture::Vp9) {
            need.copyableVideo = "vp9";
            need.copyableAudio = "opus";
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
    source->stream.address = stream.get();
    source->title = title.get();
    source->extras = VideoExtras{};
    source->extras.tags.title = title.get();
    return true;
}

StreamRequest RequestOf(const PlannedStream& stream) {
    StreamRequest request;
    request.address = stream.url;
    request.headers = stream.headers;
    request.rangeBytes = stream.chunkBytes;
    request.size = stream.fileSize;
    if (stream.protocol != "http" && stream.protocol != "https" && !stream.protocol.empty()) {
        request.protocol = stream.protocol;
        request.fragmentBaseUrl = stream.fragmentBaseUrl;
        request.fragments = stream.fragments;
    }
    return request;
}

// Runs the extractor for address (for those formats, when given); StatusDownloading with its
// plan, else the run's end.
EntryStatus AskExtractor(VideoEntry* entry, const std::string& address, const std::string& formats,
                         StreamPlan* plan) {
    // Taken for each run: an update or the settings may change it while the work goes on.
    const ExtractorSetup setup = TakeExtractorSetup(ContextOf(entry));
    if (setup.path.empty()) {
        SetEntryReason(entry, NoExtractorReason);
        return StatusCancelledNotFound;
    }
    const ExtractorAnswer answer = RunExtractor(setup.path, address, NeedOf(entry), &entry->cancel,
                                                &entry->encoderPid, formats, setup.extras);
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
    *plan = answer.plan;
    return StatusDownloading;
}

// The question about a list, asked on the UI thread while the worker waits for the answer.
struct ListQuestion {
    VideoEntry* entry;
    StreamPlan* plan;
    bool yes;
};

// UI thread: asks whoever started the work, and on yes adds an entry for every further item
// (with its own title and, for an item already read, its plan) and makes the entry the first.
void AskAboutList(ListQuestion* question) {
    VideoEntry* entry = question->entry;
    JobContext& context = ContextOf(entry);
    if (context.closing()) return;
    StreamPlan& plan = *question->plan;
    const int count = static_cast<int>(plan.items.size());
    const bool more = plan.itemCount > plan.items.size();
    question->yes =
        context.events == nullptr || context.events->addWholeList(entry, count, more);
    if (!question->yes) return;
    entry->listItemId = plan.items.front().id;
    for (std::size_t i = 1; i < plan.items.size(); ++i) {
        StreamPlan& item = plan.items[i];
        const bool later = item.kind == PlanKind::Later;
        OwnedVideoEntry added(NewVideoEntry(later ? item.url.c_str() : entry->source));
        added->sourceKind = SourceWatchPage;
        added->preset = entry->preset;
        if (!later) added->listItemId = item.id;
        SetEntryTitle(added.get(), FileNameTitle(item.title).c_str());
        if (AppendEntry(context.entryList.get(), context.display, &context.listLock,
                        added.get()) < 0)
            break;
        VideoEntry* itemEntry = added.release();
        context.listPlans.put(itemEntry, std::move(item));
        if (context.events != nullptr) context.events->listItemAdded(entry, itemEntry);
        StartEntryWorker(context, itemEntry);
    }
}

// A list behind the entry's own address: asks whether to add all. StatusDownloading with *plan
// made the first item's, else the run's end.
EntryStatus TakeList(VideoEntry* entry, StreamPlan* plan) {
    ListQuestion question{entry, plan, false};
    UiBridgeCall(&AskAboutList, &question);
    if (entry->cancel.load() != 0 || ContextOf(entry).closing()) return StatusCancelled;
    if (!question.yes) {
        const std::string reason =
            "the address holds " + std::to_string(plan->items.size()) +
            (plan->itemCount > plan->items.size() ? " or more videos" : " videos");
        SetEntryReason(entry, reason.c_str());
        return StatusCancelled;
    }
    StreamPlan first = std::move(plan->items.front());
    *plan = std::move(first);
    return StatusDownloading;
}

// yt-dlp's ids of the plan's streams ("137+140"); empty when one has none.
std::string FormatIdsOf(const StreamPlan& plan) {
    std::string ids;
    for (const PlannedStream& stream : plan.streams) {
        if (stream.formatId.empty()) return {};
        ids += (ids.empty() ? "" : "+") + stream.formatId;
    }
    return ids;
}

// An address that stops being served within this time is asked for again before it is used.
constexpr std::int64_t ExpiryMarginSeconds = 60;

bool ExpiresSoon(const StreamPlan& plan) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return std::any_of(plan.streams.begin(), plan.streams.end(), [now](const PlannedStream& s) {
        return s.expiresAt != 0 && s.expiresAt <= now + ExpiryMarginSeconds;
    });
}

EntryStatus Extract(VideoEntry* entry, const std::string& address, const std::string& formats,
                    StreamSource* source, bool mayAskAgain);

// Fills source from the plan of one video, which came from address; an item not read yet is
// asked for by its own address first, and streams whose addresses expire are asked for again.
EntryStatus FollowPlan(VideoEntry* entry, StreamPlan plan, const std::string& address,
                       StreamSource* source, bool mayAskAgain = true) {
    std::string from = address;
    if (plan.kind == PlanKind::Later) {
        from = plan.url;
        const std::string title = plan.title;
        const EntryStatus asked = AskExtractor(entry, from, {}, &plan);
        if (asked != StatusDownloading) return asked;
        if (plan.kind == PlanKind::List || plan.kind == PlanKind::Later) {
            SetEntryReason(entry, "the item is itself a list of videos");
            return StatusCancelledNotFound;
        }
        if (plan.title.empty()) plan.title = title;
    }
    if (plan.kind != PlanKind::OneFile && plan.kind != PlanKind::Pair &&
        plan.kind != PlanKind::Segmented) {
        SetEntryReason(entry, plan.reason.empty() ? "the extractor found no stream"
                                                  : plan.reason.c_str());
        return StatusCancelledNotFound;
    }
    source->pageAddress = from;
    source->formats = FormatIdsOf(plan);
    // A plan that waited for its turn (an item of a list) may hold addresses that have expired.
    if (mayAskAgain && ExpiresSoon(plan) && !TakeExtractorSetup(ContextOf(entry)).path.empty())
        return Extract(entry, from, source->formats, source, false);
    source->stream = RequestOf(plan.streams.front());
    source->sound = plan.streams.size() == 2 ? RequestOf(plan.streams.back()) : StreamRequest{};
    source->segmented = plan.kind == PlanKind::Segmented;
    source->soundOnly = plan.soundOnly;
    source->durationUs = plan.durationUs;
    // Shown by the entry's details; a failure later replaces it with its reason.
    if (plan.soundOnly && !NeedOf(entry).audioOnly) SetEntryReason(entry, SoundOnlyNote);
    source->title = FileNameTitle(plan.title);
    source->extras = std::move(plan.extras);
    if (source->extras.tags.source.empty()) source->extras.tags.source = from;
    source->mustBeMedia = false;
    return StatusDownloading;
}

// Asks the extractor about address (for formats, when given) and follows its plan; a list is
// asked about, or the entry's own item taken from it.
EntryStatus Extract(VideoEntry* entry, const std::string& address, const std::string& formats,
                    StreamSource* source, bool mayAskAgain) {
    if (TakeExtractorSetup(ContextOf(entry)).path.empty()) {
        SetEntryReason(entry, NoExtractorReason);
        return StatusCancelledNotFound;
    }
    // The extractor says nothing while it works: the row shows the bare status meanwhile.
    entry->status.store(StatusGetVideoInfo);
    entry->progressKind.store(ProgressNoCounts);
    UiBridgeCall(&RefreshEntryRow, entry);
    StreamPlan plan;
    const EntryStatus asked = AskExtractor(entry, address, formats, &plan);
    if (asked != StatusDownloading) return asked;
    if (plan.kind == PlanKind::List) {
        if (!entry->listItemId.empty()) {
            // A video of this list, run again: the list's answer holds it.
            const StreamPlan* item = FindPlanItem(plan, entry->listItemId);
            if (item == nullptr) {
                SetEntryReason(entry, "the video is no longer behind this address");
                return StatusCancelledNotFound;
            }
            StreamPlan own = *item;
            return FollowPlan(entry, std::move(own), address, source, mayAskAgain);
        }
        const EntryStatus answered = TakeList(entry, &plan);
        if (answered != StatusDownloading) return answered;
    }
    return FollowPlan(entry, std::move(plan), address, source, mayAskAgain);
}

} // namespace

std::string FileNameTitle(const std::string& text) {
    // Today's titles keep their characters; the old page grammar's rule is ReadOldPage's alone.
    const std::string title = TodayTitleToFileName(text);
    return title.empty() ? std::string(FallbackTitle) : title;
}

bool NeedsExtractor(const char* address) {
    return !IsWatchPageUrl(address) && !HasMediaExtension(address);
}

EntryStatus ExtractStreamSource(VideoEntry* entry, StreamSource* source) {
    return Extract(entry, entry->source, {}, source, true);
}

EntryStatus ExtractSameStreams(VideoEntry* entry, StreamSource* source) {
    const std::string address = source->pageAddress;
    const std::string formats = source->formats;
    return Extract(entry, address, formats, source, false);
}

EntryStatus FindStreamSource(VideoEntry* entry, const TempFile& pageFile, StreamSource* source) {
    // A video of a list: planned from the list's answer, or found in it again.
    if (std::optional<StreamPlan> plan = ContextOf(entry).listPlans.take(entry))
        return FollowPlan(entry, std::move(*plan), entry->source, source);
    if (!entry->listItemId.empty()) return ExtractStreamSource(entry, source);
    if (IsWatchPageUrl(entry->source)) {
        HttpFailure failure;
        const int result = FetchWatchPage(entry, pageFile, &failure);
        if (result != HttpComplete) return TransferFailure(entry, result, failure);
        // The page's last counts are drawn before the stream's replace them.
        UiBridgeCall(&RefreshEntryRow, entry);
        if (ReadOldPage(pageFile, source)) {
            source->extras.tags.source = entry->source;
            return StatusDownloading;
        }
        // Today's watch pages hold no stream in the old grammar: the extractor may know it.
        if (TakeExtractorSetup(ContextOf(entry)).path.empty()) {
            SetEntryReason(entry, PageHoldsNoVideoReason);
            return StatusCancelledNotFound;
        }
        return ExtractStreamSource(entry, source);
    }
    // A bare HLS or DASH manifest is read by the extractor like a page; its plan follows.
    if (HasManifestExtension(entry->source)) return ExtractStreamSource(entry, source);
    source->stream.address = entry->source;
    source->title = FileNameTitle(MediaLinkTitle(entry->source));
    // A file's own tags stay; only where it came from is added.
    source->extras = VideoExtras{};
    source->extras.tags.source = entry->source;
    source->mustBeMedia = !HasMediaExtension(entry->source);
    return StatusDownloading;
}
