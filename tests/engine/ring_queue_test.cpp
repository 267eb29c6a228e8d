// RingQueue: first in, first out across the ring's wrap and its growth, and storage that stops
// growing once the queue has held its most.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ring_queue.h"

namespace {

std::vector<int> Contents(const engine::RingQueue<int>& queue) {
    return std::vector<int>(queue.begin(), queue.end());
}

TEST(RingQueueTest, KeepsFirstInFirstOutAcrossTheWrapAndGrowth) {
    engine::RingQueue<int> queue;
    EXPECT_TRUE(queue.empty());
    int next = 0;
    int expected = 0;
    // Fill part way, then let the front run ahead so the back wraps round before it grows.
    for (int i = 0; i < 6; ++i) {
        queue.push_back(next++);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(queue.front(), expected++);
        queue.pop_front();
    }
    const size_t firstCapacity = queue.capacity();
    while (queue.size() < firstCapacity) {
        queue.push_back(next++);  // wraps
    }
    queue.push_back(next++);  // grows with the values wrapped
    EXPECT_GT(queue.capacity(), firstCapacity);
    std::vector<int> inOrder;
    for (int value = expected; value < next; ++value) {
        inOrder.push_back(value);
    }
    EXPECT_EQ(Contents(queue), inOrder);
    while (!queue.empty()) {
        EXPECT_EQ(queue.front(), expected++);
        queue.pop_front();
    }
    EXPECT_EQ(expected, next);
}

TEST(RingQueueTest, StorageStopsGrowingAtTheMostHeldAndSurvivesClear) {
    engine::RingQueue<int> queue;
    for (int i = 0; i < 20; ++i) {
        queue.push_back(i);
    }
    const size_t capacity = queue.capacity();
    for (int round = 0; round < 100; ++round) {
        queue.pop_front();
        queue.push_back(round);
    }
    EXPECT_EQ(queue.capacity(), capacity);
    EXPECT_EQ(queue.size(), 20u);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(Contents(queue).empty());
    EXPECT_EQ(queue.capacity(), capacity);
    queue.push_back(7);
    EXPECT_EQ(Contents(queue), std::vector<int>{7});
}

TEST(RingQueueTest, APoppedValueIsLetGoAtOnce) {
    engine::RingQueue<std::shared_ptr<int>> queue;
    auto held = std::make_shared<int>(1);
    queue.push_back(held);
    queue.push_back(std::make_shared<int>(2));
    EXPECT_EQ(held.use_count(), 2);
    queue.pop_front();
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
