#include "jobs/DownloadJob.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "convert/Encoder.h"
#include "entries/EntryList.h"
#include "entries/EntryRecord.h"
#include "entries/KeptDownload.h"
#include "entries/EntryRules.h"
#include "jobs/EntryConversion.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobCallbacks.h"
#include "jobs/JobContext.h"
#include "jobs/RunFolders.h"
#include "jobs/SegmentedStream.h"
#include "jobs/StreamSource.h"
#include "jobs/TempFile.h"
#include "jobs/UiBridge.h"
#include "jobs/Worker.h"
#include "presets/Presets.h"
#include "site/Address.h"
#include "site/Http.h"

namespace {

// A site answers so once a stream's address has expired.
bool AddressExpired(const HttpFailure& failure) {
    return failure.httpStatus == 403 || failure.httpStatus == 410;
}

// A part that begins (or ends) after the video's end, when its length is known before the
// transfer, is refused without fetching anything.
EntryStatus RefusePartPastEnd(VideoEntry* entry, const StreamSource& source) {
    if (CheckRange(entry->range, source.durationUs / 1000) == RangeProblem::None)
        return StatusDownloading;
    SetEntryReason(entry, RangePastEndReason);
    return StatusCancelledNotFound;
}

// Stream, then conversion; returns the run's final status. The transfer slot is given back
// before the conversion waits for its own. A kept download that is whole only converts again.
EntryStatus FetchAndConvert(VideoEntry* entry, const RunFolders& folders, const TempFile& pageFile,
                            const StreamFiles& files, JobSlotLease& transfer) {
    if (KeptDownloadWhole(entry, files)) {
        ContextOf(entry).listPlans.take(entry);
        transfer.release();
        char title[EntryTitleMaximum + 1];
        CopyEntryTitle(entry, title, sizeof title);
        const bool pair = !CopyKeptDownload(entry).files[KeptSound].name.empty();
        // Converted again without asking the extractor: the tags that the entry itself holds.
        VideoExtras extras;
        extras.tags.title = title;
        extras.tags.source = entry->source;
        return ConvertEntry(entry, files.picture, pair ? files.sound : nullptr,
                            folders.destFolder, title, {&extras, folders.tempFolder, -1});
    }
    StreamSource source;
    EntryStatus found = FindStreamSource(entry, pageFile, &source);
    if (found == StatusDownloading) found = RefusePartPastEnd(entry, source);
    if (found != StatusDownloading) return found;
    // Segmented streams go to working files that outlive the run until the result is whole.
    std::optional<SegmentedWorkingFiles> segmentedFiles;
    // Where each fetched stream starts in the video, and how long a playlist says it plays.
    InputsKnown inputs;
    HttpFailure failure;
    const auto fetch = [&] {
        failure = HttpFailure{};
        if (!source.segmented) return FetchStream(entry, source, files, &failure);
        segmentedFiles.reset();
        segmentedFiles.emplace(folders.tempFolder, entry, source.sound.address.empty() ? 1 : 2);
        if (!segmentedFiles->made()) {
            std::snprintf(failure.text, sizeof failure.text, "%s", TempFolderUnusableReason);
            return static_cast<int>(HttpFileFailed);
        }
        return FetchSegmentedStreams(entry, source, *segmentedFiles, &failure, &inputs);
    };
    int result = fetch();
    if (result == HttpNotMedia) {
        // A page, not a file: the extractor finds its stream.
        found = ExtractStreamSource(entry, &source);
        if (found == StatusDownloading) found = RefusePartPastEnd(entry, source);
        if (found != StatusDownloading) return found;
        result = fetch();
    }
    if (result == HttpUrlFailed && AddressExpired(failure) && !source.formats.empty()) {
        // Stream addresses that are no longer served: the same streams at their new addresses.
        found = ExtractSameStreams(entry, &source);
        if (found != StatusDownloading) return found;
        result = fetch();
    }
    if (result != HttpComplete) return TransferFailure(entry, result, failure);
    const char* picture = segmentedFiles ? segmentedFiles->path(0).c_str() : files.picture;
    const EntryStatus whole = CheckStreamLength(entry, picture, source.durationUs);
    if (whole != StatusDownloading) {
        // A cut stream is no download to convert again.
        if (files.kept && !segmentedFiles) DiscardKeptDownload(entry, folders.tempFolder);
        return whole;
    }
    transfer.release();

    const bool pair = !source.sound.address.empty();
    const char* sound = !pair ? nullptr
                        : segmentedFiles ? segmentedFiles->path(1).c_str()
                                         : files.sound;
    const EntryStatus converted =
        ConvertEntry(entry, picture, sound, folders.destFolder, source.title.c_str(),
                     {&source.extras, folders.tempFolder, source.durationUs}, inputs);
    if (converted == StatusOk && segmentedFiles) segmentedFiles->remove();
    return converted;
}

// Where the entry's kept download lies in the temporary folder; false when its name is none of
// ours or the paths do not fit.
bool KeptPaths(const VideoEntry* entry, const char* folder, char (&picture)[PathBufferSize],
               char (&sound)[PathBufferSize]) {
    const std::string name = CopyKeptDownload(entry).files[KeptPicture].name;
    return KeptDownloadPath(folder, name, picture, PathBufferSize) &&
           KeptDownloadPath(folder, KeptHalfName(name, KeptSound), sound, PathBufferSize);
}

VideoEntry* EntryAtRow(const JobContext& context, int row) {
    return row < 0 ? nullptr : EntryAt(context.entryList.get(), row);
}

} // namespace

AddOutcome AddWatchEntry(JobContext& context, const char* typed, const TimeRange& range) {
    char address[AddressBufferSize];
    // An address only the extractor can read is added without one all the same: its entry
    // fails with a reason that names the package, and Resume runs it once that is installed.
    if (!NormaliseAddress(typed, address, AddressBufferSize)) return {AddOutcome::InvalidAddress};
    const int row = AddAndStartEntry(context, address, SourceWatchPage, range);
    return {row < 0 ? AddOutcome::ListFull : AddOutcome::Added, row};
}

int RunDownloadJob(VideoEntry* entry) {
    RunFolders folders{};
    TakeRunFolders(ContextOf(entry), &folders);
    entry->status.store(StatusGetVideoInfo);
    JobSlotLease transfer(ContextOf(entry).queue, JobSlot::Transfer, entry, &ShowEntryWaiting);
    if (!transfer.held()) {
        // A plan made for this run goes with it.
        ContextOf(entry).listPlans.take(entry);
        entry->status.store(StatusCancelled);
    } else {
        TempFile pageFile(folders.tempFolder, "htm");
        const bool keep = ContextOf(entry).keepDownloads;
        // Without kept files, temporary ones that go with the run (a pair's sound too).
        std::optional<TempFile> streamFile;
        std::optional<TempFile> soundFile;
        char keptPicture[PathBufferSize] = "";
        char keptSound[PathBufferSize] = "";
        StreamFiles files;
        files.kept = keep && KeptPaths(entry, folders.tempFolder, keptPicture, keptSound);
        if (files.kept) {
            files.picture = keptPicture;
            files.sound = keptSound;
        } else {
            streamFile.emplace(folders.tempFolder, "flv");
            soundFile.emplace(folders.tempFolder, "flv");
            files.picture = streamFile->path();
            files.sound = soundFile->path();
        }
        // Without the temporary files nothing can be fetched.
        const bool made = pageFile.made() && (files.kept || (streamFile->made() && soundFile->made()));
        if (!made) SetEntryReason(entry, TempFolderUnusableReason);
        const EntryStatus final =
            made ? FetchAndConvert(entry, folders, pageFile, files, transfer)
                 : StatusCancelledNotFound;
        entry->status.store(final);
    }
    UiBridgeCall(&RefreshEntryRow, entry);
    return 1;
}

bool StopDownload(JobContext& context, int row) {
    VideoEntry* entry = EntryAtRow(context, row);
    if (entry == nullptr || !StopAllowed(entry->status.load())) return false;
    entry->cancel.store(1);
    // A waiting run leaves the queue; a running encoder is ended as at shutdown.
    context.queue.wakeAll();
    EndEncoder(&entry->encoderPid);
    return true;
}

bool ResumeDownload(JobContext& context, int row) {
    VideoEntry* entry = EntryAtRow(context, row);
    if (entry == nullptr || !ResumeAllowed(entry->status.load(), entry->sourceKind)) return false;
    // The status becomes final a few steps before the worker ends; a new run waits for that.
    if (WorkerActive(entry->worker)) return false;
    entry->cancel.store(0);
    ShowWorkBusy(context, true);
    StartEntryWorker(context, entry);
    return true;
}

bool ConvertAgainAllowed(const VideoEntry* entry) {
    return entry != nullptr && entry->sourceKind == SourceWatchPage &&
           entry->status.load() == StatusOk && !WorkerActive(entry->worker) &&
           CopyKeptDownload(entry).complete;
}

bool ConvertAgainAs(JobContext& context, int row, int presetId, const TimeRange& range) {
    VideoEntry* entry = EntryAtRow(context, row);
    if (!ConvertAgainAllowed(entry) || PresetTable[PresetIndexById(presetId)].id != presetId ||
        CheckRange(range, -1) != RangeProblem::None)
        return false;
    entry->preset = static_cast<std::int16_t>(presetId);
    entry->range = range;
    entry->cancel.store(0);
    ShowWorkBusy(context, true);
    StartEntryWorker(context, entry);
    return true;
}
