#include "show/frame_clock.h"

#include "machine/machine.h"

namespace {

// Written only by frameTick. The tick runs on the main flow at a sync point, so a plain integer
// is race-free here.
struct FrameCount {
    uint32_t ticks = 0;
};

uint32_t& ticks() {
    return runLocal<FrameCount>().ticks;
}

}  // namespace

void frameTick() {
    ++ticks();
}

void resetFrameCount() {
    ticks() = 0;
}

uint32_t frameCount() {
    syncPoint();
    return ticks();
}

// The loops look at the count itself: waitRetraceEvent has just serviced the clock, and another
// sync point here would latch the coming frame before the caller's post-tick work is in it.
void waitNextFrame() {
    const uint32_t start = frameCount();
    while (ticks() == start) waitRetraceEvent();
}

void waitFrames(uint32_t count) {
    const uint32_t target = frameCount() + count;
    while (ticks() < target) waitRetraceEvent();
}
