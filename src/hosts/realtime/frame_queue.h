// Latched frames on their way from the show thread to the thread that presents them, each with
// the emulated time it belongs to. The show runs a little ahead of what is seen (so that a late
// wake-up of its thread is never seen), so frames wait here until the media clock reaches them;
// the presenter then takes the newest one that is due. Either side holds the lock only to move a
// few pointers, so presenting never delays the show, and nothing is allocated after construction.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "machine/display.h"
#include "hosts/scanout.h"

using Nanos = int64_t;

class FrameQueue {
public:
    // Frames that can wait at once: more than the show ever runs ahead (about 0.45 s with sound,
    // 32 frames at 70 Hz). When it is full the oldest waiting frame gives way.
    static constexpr size_t capacity = 48;

    FrameQueue();

    // Show thread: scans `display` out and queues it for emulated time `time`, unless it shows
    // exactly what the last queued frame showed (a still picture costs the presenter nothing).
    // True when the queue was empty before: the presenter may be waiting without a deadline.
    bool publish(const Display& display, Nanos time);

    // Presenting thread: the newest frame due at emulated time `now`, dropping older ones, or
    // null when none is due. The frame stays untouched until the next call.
    const IndexedFrame* takeDue(Nanos now);
    // The emulated time of the oldest waiting frame, if any.
    std::optional<Nanos> nextDue();

private:
    struct Waiting {
        Nanos time = 0;
        std::unique_ptr<IndexedFrame> frame;
    };

    std::unique_ptr<IndexedFrame> scanning_;
    std::unique_ptr<IndexedFrame> lastPublished_;  // the show thread's copy, to spot repeats

    std::mutex mutex_;
    std::array<Waiting, capacity> waiting_;  // a ring, oldest at head_
    size_t head_ = 0;
    size_t count_ = 0;
    std::vector<std::unique_ptr<IndexedFrame>> spare_;

    std::unique_ptr<IndexedFrame> presenting_;
};
