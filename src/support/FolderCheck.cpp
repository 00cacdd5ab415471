#include "support/FolderCheck.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FileDescriptor.h"

namespace {

// Only an answer about the folder itself refuses it. A full disk, a quota or a lack of
// descriptors passes and is met, if it lasts, by the job that writes there.
bool RefusesFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT ||
           error == ENOTDIR;
}

// A file system without unnamed files gets a named one, removed at once.
bool CanCreateNamedFile(const char* folder) {
    std::string pattern = std::string(folder) + "/.vidferry-write-check-XXXXXX";
    const FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.get() < 0) return !RefusesFiles(errno);
    ::unlink(pattern.c_str());
    return true;
}

bool CanCreateFile(const char* folder) {
    const FileDescriptor file(::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (file.get() >= 0) return true;
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return CanCreateNamedFile(folder);
    return !RefusesFiles(errno);
}

} // namespace

FolderProblem CheckWritableFolder(const char* path) {
    struct stat status {};
    if (path == nullptr || path[0] == '\0' || ::stat(path, &status) != 0)
        return FolderProblem::Missing;
    if (!S_ISDIR(status.st_mode)) return FolderProblem::NotAFolder;
    return CanCreateFile(path) ? FolderProblem::None : FolderProblem::NotWritable;
}

const char* FolderProblemText(FolderProblem problem) {
    switch (problem) {
    case FolderProblem::None: return "";
    case FolderProblem::Missing: return QT_TRANSLATE_NOOP("Messages", "it does not exist");
    case FolderProblem::NotAFolder: return QT_TRANSLATE_NOOP("Messages", "it is not a folder");
    case FolderProblem::NotWritable: return QT_TRANSLATE_NOOP("Messages", "it cannot be written");
    }
    return "";
}
