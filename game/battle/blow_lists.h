// The lists one area blow (a dragon's breath, a giant's stamp) fills: the search's candidates and
// the victims, collected before any is damaged. One pair is lent to every blow in turn, so that
// thousands of area fighters share lists that have grown once instead of each growing its own.
// Main thread, frame clock.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "game/battle/base_unit.h"

namespace inkhold {

struct BlowLists {
    std::vector<BaseUnit*> candidates;
    std::vector<engine::Ref<BaseUnit>> victims;
};

// Holds the shared lists, emptied, for the length of one blow and gives them back at its end. A
// blow struck while another holds them (a hook of a victim) gets empty lists of its own.
class BorrowedBlowLists {
public:
    BorrowedBlowLists() : lists_(std::move(shared())) {
        lists_.candidates.clear();
        lists_.victims.clear();
    }
    ~BorrowedBlowLists() { shared() = std::move(lists_); }
    BorrowedBlowLists(const BorrowedBlowLists&) = delete;
    BorrowedBlowLists& operator=(const BorrowedBlowLists&) = delete;

    BlowLists& operator*() { return lists_; }
    BlowLists* operator->() { return &lists_; }

private:
    static BlowLists& shared() {
        static BlowLists lists;
        return lists;
    }
    BlowLists lists_;
};

}  // namespace inkhold
