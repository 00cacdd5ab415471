#include "jobs/TempFile.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr char UniquePart[] = "XXXXXX";
constexpr char Suffix[] = ".tmp";
} // namespace

TempFile::TempFile(const char* folder, const char* prefix) {
    if (folder == nullptr || folder[0] == '\0') return;
    char name[PathBufferSize];
    StrCopyN(name, folder, PathBufferSize);
    const std::size_t folderLength = std::strlen(name);
    const bool needsSeparator = name[folderLength - 1] != '/';
    const std::size_t total = folderLength + (needsSeparator ? 1 : 0) + std::strlen(prefix) +
                              std::strlen(UniquePart) + std::strlen(Suffix);
    if (std::strlen(folder) != folderLength || total > static_cast<std::size_t>(TempPathMaxLength))
        return;
    if (needsSeparator) std::strcat(name, "/");
    std::strcat(name, prefix);
    std::strcat(name, UniquePart);
    std::strcat(name, Suffix);
    const int fd = ::mkostemps(name, static_cast<int>(std::strlen(Suffix)), O_CLOEXEC);
    if (fd < 0) return;
    ::close(fd);
    StrCopyN(path_, name, PathBufferSize);
}

void TempFile::remove() {
    if (!made() || removed_) return;
    ::unlink(path_);
    removed_ = true;
}
