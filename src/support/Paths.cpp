#include "support/Paths.h"

#include "support/Strings.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longest parts the splitters hand out, in characters.
constexpr int NamePartLimit = 256;
constexpr int FolderPartLimit = 260;
constexpr int MakeFolderPathLimit = 253;

// The running program's full file name; empty when the platform cannot tell.
void ReadProgramFile(char* out) {
    const ssize_t length = ::readlink("/proc/self/exe", out, ProgramPathBufferSize - 1);
    out[length > 0 ? length : 0] = '\0';
}

} // namespace

int SplitPath(const char* path, char* drive, char* folder, char* name) {
    const char* lastSeparator = std::strrchr(path, PathSeparator);
    const int folderLength =
        lastSeparator == nullptr ? 0 : static_cast<int>(lastSeparator - path) + 1;
    if (drive != nullptr) drive[0] = '\0';
    if (folder != nullptr) {
        StrCopyN(folder, path,
                 (folderLength < FolderPartLimit ? folderLength : FolderPartLimit) + 1);
    }
    if (name != nullptr) StrCopyN(name, path + folderLength, NamePartLimit + 1);
    return 0;
}

int SplitFileName(const char* name, char* base, char* extension) {
    const char* lastDot = std::strrchr(name, '.');
    const int baseLength =
        lastDot == nullptr ? static_cast<int>(std::strlen(name)) : static_cast<int>(lastDot - name);
    if (base != nullptr) {
        StrCopyN(base, name, (baseLength < NamePartLimit ? baseLength : NamePartLimit) + 1);
    }
    if (extension != nullptr) {
        StrCopyN(extension, lastDot == nullptr ? "" : lastDot, NamePartLimit + 1);
    }
    return 0;
}

int SplitPathFull(const char* path, char* drive, char* folder, char* base, char* extension) {
    char name[PathBufferSize];
    SplitPath(path, drive, folder, name);
    SplitFileName(name, base, extension);
    return 0;
}

int PathFolder(const char* path, char* driveAndFolder, char* name) {
    char drive[PathBufferSize];
    char folder[PathBufferSize];
    SplitPath(path, drive, folder, name);
    if (driveAndFolder != nullptr) {
        StrCopyN(driveAndFolder, drive, PathBufferSize);
        StrCatN(driveAndFolder, folder, PathBufferSize);
    }
    return 0;
}

int FolderOfPath(char* out, const char* path) {
    StrCopyN(out, path, PathBufferSize);
    char* lastSeparator = std::strrchr(out, PathSeparator);
    if (lastSeparator == nullptr) return -1;
    const int cut = static_cast<int>(lastSeparator - out);
    // The root keeps its separator: the folder of "/prog" is "/".
    out[cut == 0 ? cut + 1 : cut] = '\0';
    return cut;
}

void ReplaceFileName(char* out, const char* path, const char* name) {
    char folder[PathBufferSize];
    char fileName[PathBufferSize];
    SplitPath(path, nullptr, folder, nullptr);
    SplitPath(name, nullptr, nullptr, fileName);
    // out may be path itself: both parts are copied out before it is written.
    StrCopyN(out, folder, PathBufferSize);
    StrCatN(out, fileName, PathBufferSize);
}

void ProgramPath(char* out, const char* name) {
    ReadProgramFile(out);
    ReplaceFileName(out, out, name);
}

int ProgramFolder(char* out) {
    char program[ProgramPathBufferSize];
    ReadProgramFile(program);
    return FolderOfPath(out, program);
}

int MakeFolderPath(const char* path) {
    // A path cut at the limit would make folders that nobody asked for: refuse it whole.
    std::size_t wanted = std::strlen(path);
    while (wanted > 1 && path[wanted - 1] == PathSeparator) --wanted;
    if (wanted > MakeFolderPathLimit) return 1;
    char limited[MakeFolderPathLimit + 1];
    const int length = StrCopyN(limited, path, sizeof limited);
    int level = limited[0] == PathSeparator ? 2 : 1;
    for (;; ++level) {
        int end = 0;
        for (int seen = 0; end < length && seen < level; ++end) {
            if (limited[end] == PathSeparator) ++seen;
        }
        char partial[MakeFolderPathLimit + 1];
        StrCopyN(partial, limited, end + 1);
        // "/" alone names the root; any other trailing separator only ends the level.
        if (end > 1 && partial[end - 1] == PathSeparator) partial[end - 1] = '\0';

        struct stat info {};
        // Another thread may create the same folder meanwhile; it exists either way.
        if (::stat(partial, &info) != 0) {
            if (::mkdir(partial, 0755) != 0 && errno != EEXIST) return 1;
        } else if (!S_ISDIR(info.st_mode)) {
            return 1; // a file where a folder should be
        }
        if (end >= length) return 0;
    }
}
