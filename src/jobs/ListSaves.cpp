/*
 * Tracks which change number the list file holds and lets threads block until a wanted change is
 * saved or the saver ends.
 */
#include "jobs/ListSaves.h"

namespace {

// Change numbers wrap around; later means at most half the range ahead.
bool AtOrAfter(std::uint32_t changes, std::uint32_t wanted) {
    // Example: changes 3 and wanted 0xFFFFFFFE differ by 5, so 3 counts as later.
    return static_cast<std::int32_t>(changes - wanted) >= 0;
}

} // namespace

void ListSaves::written(std::uint32_t changes) {
    {
        std::lock_guard guard(mutex_);
        if (AtOrAfter(changes, written_)) written_ = changes;
    }
    changed_.notify_all();
}

void ListSaves::end() {
    {
        std::lock_guard guard(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

bool ListSaves::waitFor(std::uint32_t changes, std::chrono::milliseconds limit) {
    std::unique_lock guard(mutex_);
    changed_.wait_for(guard, limit, [&] { return ended_ || AtOrAfter(written_, changes); });
    return AtOrAfter(written_, changes);
}
