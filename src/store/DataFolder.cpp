/*
 * Decides where the program keeps its data and where results go when no destination has been
 * chosen. IsPortable drives both decisions. A regular file named PortableMarkerFileName in the
 * program folder makes that folder the data folder, and its DownloadFolderName subfolder the
 * default destination. Otherwise Qt's per-user application data folder and the desktop's videos
 * folder are used. JoinFolder builds every joined path and cuts it to ProgramPathBufferSize.
 */
#include "store/DataFolder.h"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <cstring>

#include <sys/stat.h>

#include "store/Settings.h"
#include "support/FixedTexts.h"
#include "support/Paths.h"
#include "support/Strings.h"

namespace {

bool IsFolder(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const char* path) {
    struct stat info {};
    // Anything stat finds that is not a folder counts as a file, so the marker need not be a
    // regular file.
    return ::stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

// The length > 1 test keeps a lone "/" so the root is never stripped to the empty path; "/a//"
// becomes "/a".
void StripTrailingSeparator(char* path) {
    int length = static_cast<int>(std::strlen(path));
    while (length > 1 && path[length - 1] == PathSeparator) path[--length] = '\0';
}

bool IsPortable(const char* programFolder) {
    char marker[ProgramPathBufferSize];
    JoinFolder(marker, programFolder, PortableMarkerFileName);
    // With an empty program folder the marker path would be a bare name looked up in the working
    // folder, so it never counts.
    return programFolder[0] != '\0' && IsFile(marker);
}

} // namespace

void JoinFolder(char* out, const char* folder, const char* name) {
    StrCopyN(out, folder, ProgramPathBufferSize);
    StripTrailingSeparator(out);
    const char separator[2] = {PathSeparator, '\0'};
    // No separator is added after an empty folder (the name stays relative) or after the root, so
    // "/" plus "a" gives "/a", not "//a".
    if (out[0] != '\0' && !(out[0] == PathSeparator && out[1] == '\0'))
        StrCatN(out, separator, ProgramPathBufferSize);
    StrCatN(out, name, ProgramPathBufferSize);
}

int DataFolderFor(const char* programFolder, char* out) {
    if (IsPortable(programFolder)) {
        StrCopyN(out, programFolder, ProgramPathBufferSize);
        StripTrailingSeparator(out);
        return IsFolder(out) ? 1 : 0;
    }
    const QByteArray perUser =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).toUtf8();
    StrCopyN(out, perUser.constData(), ProgramPathBufferSize);
    StripTrailingSeparator(out);
    // An empty location from Qt gives 0 rather than falling back to the working folder.
    if (out[0] == '\0') return 0;
    if (!IsFolder(out)) MakeFolderPath(out);
    // The result of MakeFolderPath is not relied on; this second check decides.
    return IsFolder(out) ? 1 : 0;
}

void DefaultDestinationFor(const char* programFolder, const char* dataFolder, char* out) {
    char folder[ProgramPathBufferSize];
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (IsPortable(programFolder) || videos.isEmpty())
        JoinFolder(folder, dataFolder, DownloadFolderName);
    else
        JoinFolder(folder, QDir::cleanPath(videos).toUtf8().constData(), AppTitle);
    // folder holds up to ProgramPathBufferSize bytes, and the copy cuts it to PathBufferSize for
    // out.
    StrCopyN(out, folder, PathBufferSize);
}
