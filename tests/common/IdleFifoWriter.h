// A FIFO writer that never writes, for tests that need an encoder that runs until it is ended.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common/WaitFor.h"

// Holds a FIFO open for writing without ever writing, so that its reader waits for data until it
// is ended. Opening a FIFO for writing blocks until a reader opens it, so that open returning
// is the sign that the reader is there.
class IdleFifoWriter {
public:
    explicit IdleFifoWriter(std::string path)
        : path_(std::move(path)), thread_([this] {
              const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
              if (fd < 0) return;
              readerArrived_.store(true);
              WaitFor([this] { return release_.load(); }, std::chrono::seconds(60));
              ::close(fd);
          }) {}
    ~IdleFifoWriter() {
        release_.store(true);
        // A reader of our own lets go a writer still waiting for one (the reader it waited for
        // may have been ended before it opened the FIFO); it is kept open until the writer left.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_.join();
        if (fd >= 0) ::close(fd);
    }
    IdleFifoWriter(const IdleFifoWriter&) = delete;
    IdleFifoWriter& operator=(const IdleFifoWriter&) = delete;

    bool readerArrived() const { return readerArrived_.load(); }

private:
    const std::string path_;
    std::atomic<bool> readerArrived_{false};
    std::atomic<bool> release_{false};
    std::thread thread_;
};
