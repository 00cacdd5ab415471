// Waiting until the entry list file holds the list as it was at a given change: a conversion
// records its output in the file before its encoder writes a byte.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

// Shared by the saver and whoever waits for it, so that a waiter outlives neither.
class ListSaves {
public:
    // The file holds the list as of change number `written`.
    explicit ListSaves(std::uint32_t written) : written_(written) {}

    // The saver: the list of change number `changes` is in the file now.
    void written(std::uint32_t changes);
    // The saver: no more saves come; every wait ends.
    void end();
    // Any thread: true once the list of change `changes` (or a later one) is in the file; false
    // when the saver ended first or limit passed.
    bool waitFor(std::uint32_t changes, std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint32_t written_;
    bool ended_ = false;
};

// What a worker gets when it asks for the list to be saved: nothing to wait for without a saver
// (the command line keeps no list file).
struct ListSaveTicket {
    std::shared_ptr<ListSaves> saves;
    std::uint32_t changes = 0;

    bool wait(std::chrono::milliseconds limit) const {
        return saves == nullptr || saves->waitFor(changes, limit);
    }
};
