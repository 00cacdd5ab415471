/*
 * Finds and deletes leftover files in a folder. A name must pass the caller's filter, such as
 * IsUniqueName: a prefix, a fixed run of letters and digits, then a suffix. Only a regular file
 * whose exclusive lock can be taken, and that still sits under its name, is removed.
 */
#include "support/OwnedFiles.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FileDescriptor.h"

namespace {

struct DirCloser {
    void operator()(DIR* folder) const noexcept { ::closedir(folder); }
};

bool IsUniqueCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

int MarkFileInUse(int fd) {
    int result = -1;
    do {
        // Non-blocking: a file locked through another open descriptor fails at once and gives 0
        // rather than waiting.
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 1 : 0;
}

bool IsUniqueName(const char* name, const char* prefix, int count, const char* suffix) {
    const std::size_t prefixLength = std::strlen(prefix);
    const std::size_t suffixLength = std::strlen(suffix);
    // Exact length first, so the compares below stay inside name: prefix "t-", count 6 and suffix
    // ".part" need exactly 13 characters.
    if (std::strlen(name) != prefixLength + static_cast<std::size_t>(count) + suffixLength)
        return false;
    if (std::strncmp(name, prefix, prefixLength) != 0) return false;
    for (int i = 0; i < count; ++i)
        if (!IsUniqueCharacter(name[prefixLength + static_cast<std::size_t>(i)])) return false;
    return std::strcmp(name + prefixLength + count, suffix) == 0;
}

int RemoveAbandonedFiles(const char* folder,
                         const std::function<bool(const char* name)>& ownName) {
    std::unique_ptr<DIR, DirCloser> listing(::opendir(folder));
    // A missing or unreadable folder counts as nothing removed.
    if (!listing) return 0;
    const int folderFd = ::dirfd(listing.get());
    int removed = 0;
    while (const dirent* item = ::readdir(listing.get())) {
        if (!ownName(item->d_name)) continue;
        // Never follows a link, never opens a FIFO or a device.
        FileDescriptor file(
            ::openat(folderFd, item->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        // A name that vanished, or that is a link, fails to open here and is skipped.
        if (file.get() < 0) continue;
        struct stat status {};
        // The descriptor is checked, so the type seen is the type of the file that was opened.
        if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        // A live writer holds its mark until the file is renamed or deleted.
        if (!MarkFileInUse(file.get())) continue;
        // Still the file that was checked: nobody renamed another one in its place meanwhile.
        struct stat now {};
        if (::fstatat(folderFd, item->d_name, &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            now.st_ino != status.st_ino || now.st_dev != status.st_dev)
            continue;
        // The lock held through file lasts past the unlink, until this iteration ends; a failed
        // unlink is not counted.
        if (::unlinkat(folderFd, item->d_name, 0) == 0) ++removed;
    }
    return removed;
}
