// A list that counts every entry added but keeps only the most recent ones, so that a recorder
// left running for hours (the log capture of a long headless run, the recording host and
// services) stays the same size. A reader that needs every entry after some point (a snapshot
// that lists what came since the previous one) says so with KeepFrom; nothing from there on is
// dropped until it moves the mark. Entries are numbered from 0 in the order they came. Owned by
// its recorder; main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <utility>

namespace engine {

template <typename T>
class RecentList {
public:
    static constexpr size_t kKeepAll = std::numeric_limits<size_t>::max();

    // Keeps the last `keep` entries (kKeepAll: every one).
    explicit RecentList(size_t keep = kKeepAll) : keep_(keep) {}

    void Add(T entry) {
        kept_.push_back(std::move(entry));
        ++total_;
        trim();
    }

    // The kept entries, oldest first; the first is number FirstKept().
    const std::deque<T>& Kept() const { return kept_; }
    // Every entry ever added, kept or not.
    size_t Total() const { return total_; }
    size_t FirstKept() const { return total_ - kept_.size(); }

    // Entries numbered `first` and later stay kept, however many come, until the next KeepFrom;
    // those before it fall back under the bound at once.
    void KeepFrom(size_t first) {
        keepFrom_ = first;
        trim();
    }

    // Forgets the kept entries; the count goes on.
    void Clear() { kept_.clear(); }

private:
    void trim() {
        while (kept_.size() > keep_ && FirstKept() < keepFrom_) {
            kept_.pop_front();
        }
    }

    size_t keep_;
    size_t keepFrom_ = kKeepAll;
    size_t total_ = 0;
    std::deque<T> kept_;
};

}  // namespace engine
