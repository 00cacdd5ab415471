#include "app/FolderChoice.h"

#include "app/ShellHooks.h"
#include "support/FixedTexts.h"

namespace {

const char* RoleName(FolderRole role) {
    return role == FolderRole::Destination ? "destination" : "temp";
}

void TellReplaced(const RefusedFolder& refused, FolderRole role, const char* replacement) {
    if (refused.problem == FolderProblem::None) return;
    AppMessageBox(MbOk | MbIconInformation, AppTitle, FolderReplacedMessage, refused.folder,
                  RoleName(role), FolderProblemText(refused.problem), replacement);
}

} // namespace

bool AcceptChosenFolder(const char* folder, FolderRole role) {
    const FolderProblem problem = CheckWritableFolder(folder);
    if (problem == FolderProblem::None) return true;
    AppMessageBox(MbOk | MbIconInformation, AppTitle, FolderRefusedMessage, folder, RoleName(role),
                  FolderProblemText(problem));
    return false;
}

void TellRefusedFolders(const RefusedFolders& refused, const AppSettings& settings) {
    TellReplaced(refused.dest, FolderRole::Destination, settings.destFolder);
    TellReplaced(refused.temp, FolderRole::Temp, settings.tempFolder);
}
