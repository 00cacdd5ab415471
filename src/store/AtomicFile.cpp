#include "store/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FileDescriptor.h"
#include "support/OwnedFiles.h"
#include "support/RecordStream.h"

namespace {

// Removes the new file on every path that does not end in the rename.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const char* path() const { return path_.c_str(); }
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// mkstemp's six characters after the data file's name and a dot.
constexpr int UniqueLength = 6;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

} // namespace

int ReplaceFileAtomically(const char* path, const std::function<void(RecordStream*)>& write,
                          FileSafety safety) {
    const bool sync = safety == FileSafety::AgainstSystemCrash;
    if (path == nullptr || *path == '\0') return 0;
    std::string pattern = std::string(path) + ".XXXXXX";
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) return 0;
    TemporaryFile temporary(pattern);
    // Until the rename, so that the next start knows a file left by a killed save from this one.
    MarkFileInUse(fd.get());
    // The new file is private to the user (mkstemp); a replaced file keeps its own permissions.
    struct stat old {};
    if (::stat(path, &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd.get(), old.st_mode & 07777);

    {
        std::unique_ptr<RecordStream, RecordStreamCloser> stream(
            RecordStream_Open(temporary.path(), StreamWrite));
        if (!stream) return 0;
        write(stream.get());
        if (!RecordStream_Flush(stream.get())) return 0;
    }
    // A full disk may only show when the data reaches it.
    if (sync && ::fsync(fd.get()) != 0) return 0;
    if (::rename(temporary.path(), path) != 0) return 0;
    temporary.keep();
    fd.close();

    if (!sync) return 1;
    // Make the rename itself durable; the file is already in place if this fails.
    FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return 1;
}

int RemoveSaveLeftovers(const char* path) {
    if (path == nullptr || *path == '\0') return 0;
    const std::string whole(path);
    const auto slash = whole.rfind('/');
    const std::string prefix = (slash == std::string::npos ? whole : whole.substr(slash + 1)) + ".";
    return RemoveAbandonedFiles(FolderOf(whole).c_str(), [&prefix](const char* name) {
        return IsUniqueName(name, prefix.c_str(), UniqueLength, "");
    });
}
