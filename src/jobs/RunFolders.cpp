/*
 * Copies the settings' temporary and destination folders into a run's own buffers, on the UI
 * thread through the bridge.
 */
#include "jobs/RunFolders.h"

#include "jobs/JobContext.h"
#include "jobs/UiBridge.h"

namespace {

struct CopyRequest {
    const JobContext* context;
    RunFolders* folders;
    bool copied;
};

void CopyFolders(CopyRequest* request) {
    const AppSettings& settings = request->context->settings;
    StrCopyN(request->folders->tempFolder, settings.tempFolder, RunFolderMaxLength + 1);
    StrCopyN(request->folders->destFolder, settings.destFolder, RunFolderMaxLength + 1);
    request->copied = true;
}

} // namespace

void TakeRunFolders(const JobContext& context, RunFolders* folders) {
    CopyRequest request{&context, folders, false};
    UiBridgeCall(&CopyFolders, &request);
    // copied stays false when the bridge did not run the call, and the worker then copies
    // directly.
    if (!request.copied) CopyFolders(&request);
}
