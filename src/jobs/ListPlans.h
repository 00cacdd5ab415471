// Plans made for entries from their list's answer, waiting for each entry's run. Kept in memory
// only: a run that finds none asks the extractor again.
#pragma once

#include <map>
#include <mutex>
#include <optional>

#include "site/StreamPlan.h"

struct VideoEntry;

class ListPlans {
public:
    void put(const VideoEntry* entry, StreamPlan plan) {
        std::lock_guard<std::mutex> guard(lock_);
        plans_[entry] = std::move(plan);
    }
    // The entry's plan, which is gone from here afterwards; none when there is none.
    std::optional<StreamPlan> take(const VideoEntry* entry) {
        std::lock_guard<std::mutex> guard(lock_);
        const auto found = plans_.find(entry);
        if (found == plans_.end()) return std::nullopt;
        StreamPlan plan = std::move(found->second);
        plans_.erase(found);
        return plan;
    }

private:
    std::mutex lock_;
    std::map<const VideoEntry*, StreamPlan> plans_;
};
