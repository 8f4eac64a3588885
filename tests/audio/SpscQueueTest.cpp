// The hand-over between the main thread and the audio thread.

#include "audio/SpscQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SpscQueueTest, KeepsOrderAndRefusesWhenFull)
{
    audio::SpscQueue<int, 4> queue;
    EXPECT_FALSE(queue.pop());
    // Twice round, so the counters pass the end of the ring.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(queue.push(10 * round + i));
        EXPECT_FALSE(queue.push(99));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(queue.pop(), 10 * round + i);
        EXPECT_FALSE(queue.pop());
    }
}

TEST(SpscQueueTest, EveryItemCrossesThreadsOnceAndInOrder)
{
    // Small, so both sides keep meeting a full or an empty queue.
    struct Item {
        int number;
        const int* payload; // written before the push, read after the pop
    };
    constexpr int kItems = 100000;
    static int payloads[kItems];
    audio::SpscQueue<Item, 8> queue;
    std::thread producer([&] {
        for (int i = 0; i < kItems; ++i) {
            payloads[i] = i * 3;
            while (!queue.push({ i, &payloads[i] }))
                std::this_thread::yield();
        }
    });
    int expected = 0;
    while (expected < kItems) {
        if (std::optional<Item> item = queue.pop()) {
            ASSERT_EQ(item->number, expected);
            ASSERT_EQ(*item->payload, expected * 3);
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_FALSE(queue.pop());
}

} // namespace
