#include "jobs/EntryConversion.h"

#include <unistd.h>

#include <string>

#include "convert/Encoder.h"
#include "convert/OutputName.h"
#include "entries/EntryList.h"
#include "jobs/ConversionProgress.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobCallbacks.h"
#include "jobs/JobContext.h"
#include "jobs/UiBridge.h"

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

} // namespace

EntryStatus ConvertEntry(VideoEntry* entry, const char* input, const char* soundInput,
                         const char* folder, const char* stem) {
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
        entry->outputChosenByRun.store(chosen == OutputNameChosen ? 1 : 0);
    }
    if (context.closing()) return StatusConverting;
    ConversionProgress progress(entry, context.encoderPath, input);
    if (StopRequested(entry)) return Finish(entry, StatusCancelled);

    std::string reason = NoOutputNameReason;
    const int code = chosen == OutputNameChosen
                         ? RunEncoder(context.encoderPath, input, output, entry->preset,
                                      &entry->encoderPid, progress.report(), &reason,
                                      soundInput)
                         : EncoderNoOutput;
    slot.release();
    if (StopRequested(entry)) {
        // Stopped while the encoder ran: whatever it wrote goes, even a finished file, so that a
        // Stop always ends in Cancelled.
        if (code == EncoderSuccess) ::unlink(output);
        return Finish(entry, StatusCancelled);
    }
    if (code == EncoderSuccess) return Finish(entry, StatusOk);
    // Said before the status turns final, so that whoever sees the final status sees why.
    const bool tell = ExplainFailure(context, entry, code, reason);
    Finish(entry, StatusConversionError);
    if (tell) UiBridgeCall(&TellEncoderMissing, &context);
    return StatusConversionError;
}
