/*
 * Checks a folder the user picked and reports folders that could not be used, with the folder's
 * role and the problem's text translated for the message. AcceptChosenFolder vets a choice before
 * it is kept. TellRefusedFolders reports the start-up repair's replacements.
 */
#include "app/FolderChoice.h"

#include <QCoreApplication>

#include "app/ShellHooks.h"
#include "support/FixedTexts.h"

namespace {

QByteArray Shown(const char* text) {
    // Translates a text marked with QT_TRANSLATE_NOOP and gives it as UTF-8 for the printf-style
    // message.
    return QCoreApplication::translate("Messages", text).toUtf8();
}

const char* RoleName(FolderRole role) {
    return role == FolderRole::Destination ? QT_TRANSLATE_NOOP("Messages", "destination")
                                           : QT_TRANSLATE_NOOP("Messages", "temp");
}

void TellReplaced(const RefusedFolder& refused, FolderRole role, const char* replacement) {
    // A folder that the repair left in place gets no message.
    if (refused.problem == FolderProblem::None) return;
    AppMessageBox(MbOk | MbIconInformation, AppTitle, FolderReplacedMessage, refused.folder,
                  Shown(RoleName(role)).constData(),
                  Shown(FolderProblemText(refused.problem)).constData(), replacement);
}

} // namespace

bool AcceptChosenFolder(const char* folder, FolderRole role) {
    const FolderProblem problem = CheckWritableFolder(folder);
    if (problem == FolderProblem::None) return true;
    AppMessageBox(MbOk | MbIconInformation, AppTitle, FolderRefusedMessage, folder,
                  Shown(RoleName(role)).constData(), Shown(FolderProblemText(problem)).constData());
    return false;
}

void TellRefusedFolders(const RefusedFolders& refused, const AppSettings& settings) {
    // The replacement shown is the folder that settings now holds for that role.
    TellReplaced(refused.dest, FolderRole::Destination, settings.destFolder);
    TellReplaced(refused.temp, FolderRole::Temp, settings.tempFolder);
}
