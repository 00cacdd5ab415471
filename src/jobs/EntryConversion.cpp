#include "jobs/EntryConversion.h"

#include "convert/Encoder.h"
#include "convert/OutputName.h"
#include "entries/EntryList.h"
#include "jobs/AppState.h"
#include "jobs/JobCallbacks.h"
#include "jobs/UiBridge.h"

EntryStatus ConvertEntry(VideoEntry* entry, const char* input, const char* folder,
                         const char* stem) {
    entry->status.store(StatusConverting);
    UiBridgeCall(&RefreshEntryRow, entry);

    AppState& app = App();
    char output[OutputPathBufferSize];
    int chosen = OutputNameNotFound;
    {
        auto guard = app.listLock.acquire();
        chosen = MakeUniqueOutputName(output, folder, stem, entry->preset, app.entryList.get());
        SetEntryOutputPath(entry, output);
    }
    if (app.closing()) return StatusConverting;

    const int code = chosen == OutputNameChosen ? RunEncoder(app.encoderPath, input, output,
                                                             entry->preset, &entry->encoderPid)
                                                : EncoderNoOutput;
    const EntryStatus final = code == EncoderSuccess ? StatusOk : StatusConversionError;
    entry->status.store(final);
    UiBridgeCall(&RefreshEntryRow, entry);
    return final;
}
