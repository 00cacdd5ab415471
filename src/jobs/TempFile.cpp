/*
 * Creates uniquely named temporary files that stay open until deleted, and sweeps up leftovers.
 * The constructor joins folder, separator, prefix, unique part and suffix, and mkostemps fills in
 * the unique part; remove unlinks and closes the file only once. RemoveTempFileLeftovers
 * recognises names by the same parts.
 */
#include "jobs/TempFile.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "support/OwnedFiles.h"

namespace {
constexpr char UniquePart[] = "XXXXXX";
constexpr char Suffix[] = ".tmp";
// Every prefix the jobs make temporary files with.
constexpr const char* TempFilePrefixes[] = {"htm", "flv", "chp", "img"};
} // namespace

TempFile::TempFile(const char* folder, const char* prefix) {
    if (folder == nullptr || folder[0] == '\0') return;
    char name[PathBufferSize];
    StrCopyN(name, folder, PathBufferSize);
    const std::size_t folderLength = std::strlen(name);
    const bool needsSeparator = name[folderLength - 1] != '/';
    const std::size_t total = folderLength + (needsSeparator ? 1 : 0) + std::strlen(prefix) +
                              std::strlen(UniquePart) + std::strlen(Suffix);
    // A length that differs from the folder's means the copy truncated it; for example "/tmp" with
    // "htm" totals 4+1+3+6+4 = 18.
    if (std::strlen(folder) != folderLength || total > static_cast<std::size_t>(TempPathMaxLength))
        return;
    if (needsSeparator) std::strcat(name, "/");
    std::strcat(name, prefix);
    std::strcat(name, UniquePart);
    std::strcat(name, Suffix);
    // The suffix length tells mkostemps to keep ".tmp" after the six characters it replaces.
    fd_ = ::mkostemps(name, static_cast<int>(std::strlen(Suffix)), O_CLOEXEC);
    if (fd_ < 0) return;
    MarkFileInUse(fd_);
    StrCopyN(path_, name, PathBufferSize);
}

void TempFile::remove() {
    if (!made() || removed_) return;
    ::unlink(path_);
    ::close(fd_);
    fd_ = -1;
    removed_ = true;
}

int RemoveTempFileLeftovers(const char* folder) {
    return RemoveAbandonedFiles(folder, [](const char* name) {
        for (const char* prefix : TempFilePrefixes)
            if (IsUniqueName(name, prefix, sizeof UniquePart - 1, Suffix)) return true;
        return false;
    });
}
