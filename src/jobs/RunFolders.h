// The folders one run works with, copied from the settings as the run starts.
#pragma once

#include "support/Strings.h"

struct JobContext;

struct RunFolders {
    char tempFolder[ProgramPathBufferSize];
    char destFolder[ProgramPathBufferSize];
};

// At most this many characters of each folder are taken.
inline constexpr int RunFolderMaxLength = ProgramPathBufferSize - 2;

// On the worker: fills the copy. The settings belong to the UI thread, which may change them at
// any moment, so the copy is made there through the bridge (directly once the bridge is gone).
void TakeRunFolders(const JobContext& context, RunFolders* folders);
