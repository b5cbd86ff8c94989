/*
 * Moves scanned-out frames from the show thread to the presenting thread by swapping owning
 * pointers among four preallocated buffers. publish scans into scanning_, compares it with its
 * private copy of the last published frame, and only on a change swaps it with newest_ under the
 * mutex; takeNewest swaps newest_ into presenting_. Comparing and copying touch only width times
 * height index bytes.
 */
#include "platform/sdl/frame_handover.h"

#include <algorithm>
#include <cstring>

namespace {

size_t pixelCount(const IndexedFrame& frame) {
    return size_t(frame.width) * frame.height;
}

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

FrameHandover::FrameHandover()
    : scanning_(std::make_unique<IndexedFrame>()),
      lastPublished_(std::make_unique<IndexedFrame>()),
      newest_(std::make_unique<IndexedFrame>()),
      presenting_(std::make_unique<IndexedFrame>()) {}

bool FrameHandover::publish(const Display& display) {
    scanOut(display, *scanning_);
    // While lastPublished_ has width 0 the comparison is skipped, so that frame is handed over.
    if (lastPublished_->width != 0 && sameFrame(*scanning_, *lastPublished_)) return false;
    copyFrame(*scanning_, *lastPublished_);
    const std::lock_guard lock(mutex_);
    // The buffer swapped out was newest_, which the presenter does not hold, so the next scan may
    // overwrite it; a frame never taken is simply dropped.
    std::swap(scanning_, newest_);
    fresh_ = true;
    return true;
}

const IndexedFrame* FrameHandover::takeNewest() {
    const std::lock_guard lock(mutex_);
    if (!fresh_) return nullptr;
    // The previously presented buffer becomes newest_; fresh_ stays false, so it is not returned
    // again before publish replaces it.
    std::swap(presenting_, newest_);
    fresh_ = false;
    return presenting_.get();
}
