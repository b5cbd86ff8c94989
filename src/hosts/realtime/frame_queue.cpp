/*
 * Hands scanned frames from the show thread to the presenting thread through a fixed queue of
 * timed frames. publish scans the display and drops a frame identical to the last one published;
 * otherwise it queues the frame with its time, first evicting the oldest when the queue is full.
 * takeDue moves every frame whose time has come into presenting_, keeping only the latest. Frames
 * are unique_ptrs that circulate among scanning_, the queue, presenting_ and spare_, so no frame
 * is allocated after construction.
 */
#include "hosts/realtime/frame_queue.h"

#include <algorithm>
#include <cstring>

namespace {

size_t pixelCount(const IndexedFrame& frame) {
    return size_t(frame.width) * frame.height;
}

// Width and height are compared before memcmp, so memcmp runs only on frames of the same size and
// reads only their shown pixels.
bool sameFrame(const IndexedFrame& a, const IndexedFrame& b) {
    return a.mode == b.mode && a.width == b.width && a.height == b.height && a.dac == b.dac &&
           std::memcmp(a.indices.data(), b.indices.data(), pixelCount(a)) == 0;
}

// Only the shown part of the index array: a mode 13h frame uses 64000 of its 345600 bytes.
void copyFrame(const IndexedFrame& from, IndexedFrame& to) {
    to.mode = from.mode;
    to.width = from.width;
    to.height = from.height;
    to.dac = from.dac;
    std::copy_n(from.indices.begin(), pixelCount(from), to.indices.begin());
}

}  // namespace

FrameQueue::FrameQueue()
    : scanning_(std::make_unique<IndexedFrame>()),
      lastPublished_(std::make_unique<IndexedFrame>()),
      presenting_(std::make_unique<IndexedFrame>()) {
    // spare_ never holds more than capacity frames, so this reserve keeps later push_backs from
    // reallocating.
    spare_.reserve(capacity);
    for (size_t i = 0; i < capacity; ++i) spare_.push_back(std::make_unique<IndexedFrame>());
}

bool FrameQueue::publish(const Display& display, Nanos time) {
    scanOut(display, *scanning_);
    // A width of 0 means nothing has been published yet, so the first frame always goes through.
    if (lastPublished_->width != 0 && sameFrame(*scanning_, *lastPublished_)) return false;
    // Done outside the lock, because only publish touches scanning_ and lastPublished_.
    copyFrame(*scanning_, *lastPublished_);
    const std::lock_guard lock(mutex_);
    // A full queue drops its oldest frame instead of blocking the show thread.
    if (count_ == capacity) {
        spare_.push_back(std::move(waiting_[head_].frame));
        head_ = (head_ + 1) % capacity;
        --count_;
    }
    Waiting& slot = waiting_[(head_ + count_) % capacity];
    slot.time = time;
    slot.frame = std::move(scanning_);
    scanning_ = std::move(spare_.back());
    spare_.pop_back();
    // True only when the queue was empty before, so this frame is the only one waiting.
    return count_++ == 0;
}

const IndexedFrame* FrameQueue::takeDue(Nanos now) {
    const std::lock_guard lock(mutex_);
    bool taken = false;
    // Several due frames collapse into the newest, and each older one goes back to spare_.
    while (count_ > 0 && waiting_[head_].time <= now) {
        spare_.push_back(std::move(presenting_));
        presenting_ = std::move(waiting_[head_].frame);
        head_ = (head_ + 1) % capacity;
        --count_;
        taken = true;
    }
    // Null when nothing new is due; the returned frame stays in presenting_ until a later takeDue
    // takes another.
    return taken ? presenting_.get() : nullptr;
}

std::optional<Nanos> FrameQueue::nextDue() {
    const std::lock_guard lock(mutex_);
    if (count_ == 0) return std::nullopt;
    // The time of the oldest waiting frame, which is the next one to fall due.
    return waiting_[head_].time;
}
