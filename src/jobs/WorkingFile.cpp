#include "jobs/WorkingFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "convert/OutputName.h"
#include "support/OwnedFiles.h"

namespace {

// A rename that never replaces: a file that appeared under the name meanwhile (another program,
// another Vidferry) keeps it. Some file systems lack the flag; a hard link refuses an existing
// name the same way.
int RenameWithoutReplacing(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from, to) != 0) return errno;
    ::unlink(from);
    return 0;
}

} // namespace

WorkingFile::WorkingFile(const char* outputPath)
    : path_(WorkingOutputPath(outputPath)),
      fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)) {
    if (fd_.get() < 0) {
        error_ = errno;
        return;
    }
    // The encoder opens the same file again and truncates it: the mark stays with this inode.
    MarkFileInUse(fd_.get());
}

WorkingFile::~WorkingFile() {
    if (error_ == 0 && !renamed_) ::unlink(path_.c_str());
}

int WorkingFile::renameTo(const char* outputPath) {
    if (error_ != 0) return error_;
    // Deleted by the user, or replaced by something that is not our file: nothing to rename.
    struct stat ours {};
    struct stat now {};
    if (::fstat(fd_.get(), &ours) != 0 || ::lstat(path_.c_str(), &now) != 0) return ENOENT;
    if (ours.st_ino != now.st_ino || ours.st_dev != now.st_dev) return ENOENT;
    // The data reaches the disk before the name does, so a power cut leaves no torn result.
    if (::fsync(fd_.get()) != 0) return errno;
    const int result = RenameWithoutReplacing(path_.c_str(), outputPath);
    if (result != 0) return result;
    renamed_ = true;
    fd_.close();
    // Make the new name durable, so that a power cut does not take back a result called OK.
    const std::string output = outputPath;
    const std::size_t slash = output.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : output.substr(0, slash);
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return 0;
}
