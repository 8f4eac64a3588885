#pragma once

// A fixed-size queue between exactly one producer thread and one consumer
// thread. Neither side ever waits for the other or allocates: a push into a
// full queue fails, a pop from an empty one finds nothing. An item pushed is
// seen whole by the consumer, with everything its producer wrote before the
// push.

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace audio {

template <typename T, size_t Capacity> class SpscQueue {
    static_assert(std::has_single_bit(Capacity), "the counters wrap cleanly only at a power of two");
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // Producer thread only. False, and nothing queued, when full.
    bool push(const T& item)
    {
        size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity)
            return false;
        items_[tail % Capacity] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread only.
    std::optional<T> pop()
    {
        size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire))
            return std::nullopt;
        T item = items_[head % Capacity];
        head_.store(head + 1, std::memory_order_release);
        return item;
    }

private:
    // Apart, so the two threads do not fight over one cache line.
    alignas(64) std::atomic<size_t> head_ = 0; // items taken; written by the consumer
    alignas(64) std::atomic<size_t> tail_ = 0; // items put; written by the producer
    std::array<T, Capacity> items_ {};
};

} // namespace audio
