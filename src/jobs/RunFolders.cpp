#include "jobs/RunFolders.h"

#include "jobs/AppState.h"
#include "jobs/UiBridge.h"

namespace {

struct CopyRequest {
    RunFolders* folders;
    bool copied;
};

void CopyFolders(CopyRequest* request) {
    const AppSettings& settings = App().settings;
    StrCopyN(request->folders->tempFolder, settings.tempFolder, RunFolderMaxLength + 1);
    StrCopyN(request->folders->destFolder, settings.destFolder, RunFolderMaxLength + 1);
    request->copied = true;
}

} // namespace

void TakeRunFolders(RunFolders* folders) {
    CopyRequest request{folders, false};
    UiBridgeCall(&CopyFolders, &request);
    if (!request.copied) CopyFolders(&request);
}
