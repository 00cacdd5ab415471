// The fuzzer's input as a file the loaders can open by path, without touching the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemoryFile {
public:
    // memfd_create gives an anonymous file. The loop keeps writing until every byte is in, so
    // short writes still copy the whole input; a failing write stops early.
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : fd_(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
        std::size_t written = 0;
        while (fd_ >= 0 && written < size) {
            const ssize_t n = ::write(fd_, data + written, size - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        // The path is built even when fd_ is negative, so callers must check ok() before opening
        // it.
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // The loaders open this path while the object lives.
    const char* path() const { return path_.c_str(); }

private:
    int fd_;
    std::string path_;
};
