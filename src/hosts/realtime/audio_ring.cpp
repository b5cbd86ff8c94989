/*
 * A lock-free ring of interleaved frames with one writer and one reader. Positions are absolute
 * frame counts that only grow; a frame's slot is its position masked by capacity less one, and
 * forEachRun splits any access that crosses the ring's end into two copies. write and read each
 * move only their own counter, storing it with release after the copy so that the other side's
 * acquire load also sees the samples.
 */
#include "hosts/realtime/audio_ring.h"

#include <algorithm>
#include <bit>

void AudioRing::reset(size_t frames, uint8_t channels) {
    // Rounded up to a power of two so that masking wraps positions: 3000 frames gives 4096, and 0
    // is raised to 1.
    const size_t capacity = std::bit_ceil(std::max<size_t>(frames, 1));
    samples_.assign(capacity * channels, 0);
    mask_ = capacity - 1;
    channels_ = channels;
    written_.store(0, std::memory_order_relaxed);
    read_.store(0, std::memory_order_relaxed);
}

size_t AudioRing::filled() const {
    // Both counters count from the last reset, so their difference is the number of frames in the
    // ring, however often the ring has wrapped.
    return static_cast<size_t>(written_.load(std::memory_order_acquire) -
                               read_.load(std::memory_order_acquire));
}

// Calls `copy(slot, done, run)` for the one or two stretches of slots that `frames` frames from
// stream position `at` occupy: `run` frames at ring slot `slot`, the `done`th frame onwards.
template <typename Copy>
void AudioRing::forEachRun(int64_t at, size_t frames, Copy copy) {
    for (size_t done = 0; done < frames;) {
        const size_t slot = static_cast<size_t>(at) & mask_;
        // Stops at the ring's end: at slot 4090 of 4096, 10 frames go as a run of 6 and then a run
        // of 4 from slot 0.
        const size_t run = std::min(frames - done, capacity() - slot);
        copy(&samples_[slot * channels_], done * channels_, run * channels_);
        done += run;
        at += static_cast<int64_t>(run);
    }
}

void AudioRing::write(const int16_t* samples, size_t frames) {
    // A relaxed load is enough, because only this side ever stores written_.
    const int64_t at = written_.load(std::memory_order_relaxed);
    forEachRun(at, frames, [samples](int16_t* slot, size_t done, size_t count) {
        std::copy_n(samples + done, count, slot);
    });
    written_.store(at + static_cast<int64_t>(frames), std::memory_order_release);
}

size_t AudioRing::read(int16_t* out, size_t frames, int64_t& first) {
    const int64_t at = read_.load(std::memory_order_relaxed);
    first = at;
    const size_t taken =
        std::min(frames, static_cast<size_t>(written_.load(std::memory_order_acquire) - at));
    forEachRun(at, taken, [out](const int16_t* slot, size_t done, size_t count) {
        std::copy_n(slot, count, out + done);
    });
    // Frames that have not arrived are zeroed, so the device always gets a full buffer.
    std::fill(out + taken * channels_, out + frames * channels_, int16_t{0});
    // Published only after copying, so a writer that waits on filled() does not reuse slots that
    // are still being read.
    read_.store(at + static_cast<int64_t>(taken), std::memory_order_release);
    return taken;
}
