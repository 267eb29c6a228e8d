// The render module's lists of active things: order kept through adds and removes in any mix,
// with reads at any moment, dead handles whose slot a newcomer reuses, and the per-entry flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/tracked_refs.h"

namespace {

using engine::Ref;
using engine::TrackedRefs;

struct Item : engine::Handled {};

// What the list must give, kept the plain way: a vector searched and erased from.
struct PlainList {
    std::vector<std::pair<Ref<Item>, bool>> entries;

    auto find(const Ref<Item>& ref) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const auto& entry) { return entry.first == ref; });
    }
    void Add(const Ref<Item>& ref) {
        if (find(ref) == entries.end()) {
            entries.emplace_back(ref, false);
        }
    }
    void Remove(const Ref<Item>& ref) {
        if (auto it = find(ref); it != entries.end()) {
            entries.erase(it);
        }
    }
    void SetFlag(const Ref<Item>& ref, bool flag) {
        if (auto it = find(ref); it != entries.end()) {
            it->second = flag;
        }
    }
    std::vector<Ref<Item>> Refs() const {
        std::vector<Ref<Item>> out;
        for (const auto& entry : entries) {
            out.push_back(entry.first);
        }
        return out;
    }
    std::vector<Ref<Item>> Flagged() const {
        std::vector<Ref<Item>> out;
        for (const auto& entry : entries) {
            if (entry.second) {
                out.push_back(entry.first);
            }
        }
        return out;
    }
};

std::vector<Ref<Item>> withoutHoles(const std::vector<Ref<Item>>& entries) {
    std::vector<Ref<Item>> out;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(out),
                 [](const Ref<Item>& ref) { return ref.RawIndex() != 0; });
    return out;
}

TEST(TrackedRefsTest, KeepsTheOrderOfAddingThroughAnyMixOfAddsRemovesAndReads) {
    // Items are destroyed and made anew now and then, so that freed handle slots are reused by
    // newcomers while the dead handles are still listed.
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back(std::make_unique<Item>());
    }
    TrackedRefs<Item> list;
    PlainList plain;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int op = 0; op < 20000; ++op) {
        Item& item = *items[next(static_cast<uint32_t>(items.size()))];
        const Ref<Item> ref(&item);
        switch (next(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
                list.Add(ref);
                plain.Add(ref);
                break;
            case 4:
            case 5:
            case 6:
                list.Remove(ref);
                plain.Remove(ref);
                break;
            case 7: {
                const bool flag = next(2) == 0;
                list.SetFlag(ref, flag);
                plain.SetFlag(ref, flag);
                break;
            }
            case 8:
                if (next(20) == 0) {
                    // Dead from now on, and still listed: only a newcomer takes its slot.
                    items[next(static_cast<uint32_t>(items.size()))] = std::make_unique<Item>();
                }
                break;
            default:
                break;
        }
        ASSERT_EQ(list.Contains(ref), plain.find(ref) != plain.entries.end()) << "op " << op;
        if (next(50) == 0) {
            std::vector<Ref<Item>> flagged;
            list.CollectFlagged(flagged);
            ASSERT_EQ(flagged, plain.Flagged()) << "op " << op;
            ASSERT_EQ(withoutHoles(list.EntriesWithHoles()), plain.Refs()) << "op " << op;
        }
        if (next(200) == 0) {
            ASSERT_EQ(list.Entries(), plain.Refs()) << "op " << op;
        }
    }
    EXPECT_EQ(list.Entries(), plain.Refs());
}

TEST(TrackedRefsTest, AddedAgainGoesToTheEndWithItsFlagCleared) {
    Item a, b, c;
    TrackedRefs<Item> list;
    for (Item* item : {&a, &b, &c}) {
        list.Add(item);
        list.SetFlag(item, true);
    }
    list.Add(&a);  // already there: stays first, flag kept
    list.Remove(&a);
    list.Remove(&a);  // no longer there: nothing happens
    list.Add(&a);
    list.Add(Ref<Item>());  // a null handle is never listed
    EXPECT_EQ(list.Entries(), (std::vector<Ref<Item>>{&b, &c, &a}));
    std::vector<Ref<Item>> flagged;
    list.CollectFlagged(flagged);
    EXPECT_EQ(flagged, (std::vector<Ref<Item>>{&b, &c}));
    EXPECT_FALSE(list.Contains(Ref<Item>()));
}

}  // namespace
