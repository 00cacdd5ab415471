#include "jobs/EntryConversion.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "convert/Encoder.h"
#include "convert/OutputName.h"
#include "entries/EntryList.h"
#include "jobs/ConversionProgress.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobCallbacks.h"
#include "jobs/JobContext.h"
#include "jobs/UiBridge.h"
#include "jobs/WorkingFile.h"

namespace {

bool StopRequested(const VideoEntry* entry) {
    return entry->cancel.load(std::memory_order_acquire) != 0;
}

EntryStatus Finish(VideoEntry* entry, EntryStatus final) {
    entry->status.store(final);
    UiBridgeCall(&RefreshEntryRow, entry);
    return final;
}

void TellEncoderMissing(JobContext* context) {
    if (!context->closing() && context->events != nullptr) context->events->encoderMissing();
}

// Gives a failed conversion its reason. True when the user is to be told that the encoder is
// missing: only for the first conversion that could not start it.
bool ExplainFailure(JobContext& context, VideoEntry* entry, int code, const std::string& reason) {
    if (code != EncoderNotStarted) {
        SetEntryReason(entry, reason.c_str());
        return false;
    }
    SetEntryReason(entry, EncoderNotFoundReason);
    return context.encoderMissingTold.exchange(1) == 0;
}

// How long a conversion waits for the list file to name its output before it writes anyway (a
// save that keeps failing must not hold every conversion).
constexpr std::chrono::seconds ListSaveWaitLimit{10};

struct ListSaveRequest {
    JobContext* context;
    ListSaveTicket ticket;
};

void AskForListSave(ListSaveRequest* request) {
    JobContext& context = *request->context;
    if (context.closing() || context.events == nullptr) return;
    request->ticket = context.events->saveEntryList();
}

// The list file holds the entry as it is now once this returns true.
bool SaveListNow(JobContext& context, bool wait) {
    ListSaveRequest request{&context, {}};
    UiBridgeCall(&AskForListSave, &request);
    return !wait || request.ticket.wait(ListSaveWaitLimit);
}

// A note after whatever the entry's reason says already (such as that the page has no picture).
void AddEntryNote(VideoEntry* entry, const std::string& note) {
    char reason[EntryReasonMaximum + 1];
    CopyEntryReason(entry, reason, sizeof reason);
    const std::string line =
        reason[0] == '\0' ? note : std::string(reason) + NoteSeparator + note;
    SetEntryReason(entry, line.c_str());
}

std::string WithCause(const char* reason, int error) {
    return std::string(reason) + ": " + std::strerror(error);
}

// Renames the whole output from its working name to the entry's output path; when a file took
// that name meanwhile, to the next free one. 0, or the errno value of the failed rename.
int GiveOutputItsName(JobContext& context, VideoEntry* entry, WorkingFile& working, char* output,
                      const char* folder, const char* stem) {
    for (;;) {
        const int error = working.renameTo(output);
        if (error != EEXIST) return error;
        auto guard = context.listLock.acquire();
        if (MakeUniqueOutputName(output, folder, stem, entry->preset, context.entryList.get()) !=
            OutputNameChosen)
            return EEXIST;
        SetEntryOutputPath(entry, output);
    }
}

// The entry's part in each input's own time: the inputs may begin later than the video.
EncoderRange RangeInInputs(const TimeRange& part, const InputStarts& startsUs) {
    EncoderRange range;
    if (part.whole()) return range;
    for (std::size_t i = 0; i < startsUs.size(); ++i)
        range.startUs[i] = std::max<std::int64_t>(0, part.fromMs * 1000 - startsUs[i]);
    if (part.toMs >= 0) range.lengthUs = (part.toMs - part.fromMs) * 1000;
    return range;
}

// A part that the input cannot hold (the input's end is known and the part begins or ends
// after it); a reversed part is never converted either.
bool PartPastInputEnd(const TimeRange& part, std::int64_t startUs, std::int64_t inputUs) {
    if (part.whole()) return false;
    const std::int64_t endMs = inputUs > 0 ? (startUs + inputUs) / 1000 : -1;
    return CheckRange(part, endMs) != RangeProblem::None;
}

} // namespace

EntryStatus ConvertEntry(VideoEntry* entry, const char* input, const char* soundInput,
                         const char* folder, const char* stem, const ExtrasRequest& extras,
                         const InputsKnown& inputs) {
    JobContext& context = ContextOf(entry);
    JobSlotLease slot(context.queue, JobSlot::Conversion, entry, &ShowEntryWaiting);
    if (!slot.held()) return context.closing() ? StatusConverting : Finish(entry, StatusCancelled);

    entry->status.store(StatusConverting);
    UiBridgeCall(&RefreshEntryRow, entry);

    char output[OutputPathBufferSize];
    int chosen = OutputNameNotFound;
    {
        auto guard = context.listLock.acquire();
        chosen = MakeUniqueOutputName(output, folder, stem, entry->preset, context.entryList.get());
        SetEntryOutputPath(entry, output);
    }
    if (context.closing()) return StatusConverting;
    // The encoder writes under a working name that the list file names (through the output
    // path) before a byte is written, so a kill at any moment leaves nothing a start-up cannot
    // tell apart: a working file to remove, or a whole output under its final name.
    std::optional<WorkingFile> working;
    if (chosen == OutputNameChosen) working.emplace(output);
    SaveListNow(context, true);
    if (context.closing()) return StatusConverting;
    const EncoderRange range = RangeInInputs(entry->range, inputs.startsUs);
    ConversionProgress progress(entry, context.encoderPath, input, range, inputs.durationUs);
    if (StopRequested(entry)) return Finish(entry, StatusCancelled);
    if (PartPastInputEnd(entry->range, inputs.startsUs[0], progress.inputUs())) {
        SetEntryReason(entry, RangePastEndReason);
        return Finish(entry, StatusConversionError);
    }
    entry->embedded.store(0);
    const ConversionExtras extrasMade(entry, extras);
    if (StopRequested(entry)) return Finish(entry, StatusCancelled);

    std::string reason = NoOutputNameReason;
    int code = EncoderNoOutput;
    EncoderAdded added;
    if (working && working->error() != 0) {
        reason = WithCause(WorkingFileReason, working->error());
    } else if (working) {
        code = RunEncoder(context.encoderPath, input, working->path().c_str(), entry->preset,
                          &entry->encoderPid, progress.report(), &reason, soundInput,
                          {extrasMade.output(), &range}, &added);
    }
    slot.release();
    // Stopped while the encoder ran: whatever it wrote goes with the working file, even a
    // finished one, so that a Stop always ends in Cancelled.
    if (StopRequested(entry)) return Finish(entry, StatusCancelled);
    if (code == EncoderSuccess) {
        const int error = GiveOutputItsName(context, entry, *working, output, folder, stem);
        if (error == 0) {
            entry->embedded.store(added.embedded);
            if (!extrasMade.notes().empty()) AddEntryNote(entry, extrasMade.notes());
            if (added.cutAtKeyframe) AddEntryNote(entry, RangeAtKeyframeNote);
            Finish(entry, StatusOk);
            SaveListNow(context, false);
            return StatusOk;
        }
        code = EncoderNoOutput;
        reason = WithCause(OutputRenameReason, error);
    }
    // Said before the status turns final, so that whoever sees the final status sees why.
    const bool tell = ExplainFailure(context, entry, code, reason);
    Finish(entry, StatusConversionError);
    if (tell) UiBridgeCall(&TellEncoderMissing, &context);
    return StatusConversionError;
}
