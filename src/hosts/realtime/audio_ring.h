// Sample frames on their way from the show thread, which mixes them as its time advances, to the
// sound device's thread, which plays them. One writer and one reader and no lock: each side owns
// its position and publishes it with release ordering after touching the samples.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class AudioRing {
public:
    // Empties the ring and sizes it for at least `frames` frames of `channels` samples. Only while
    // no reader runs (before the device opens).
    void reset(size_t frames, uint8_t channels);

    size_t capacity() const { return mask_ + 1; }
    // Frames written and not yet read.
    size_t filled() const;

    // Writer: appends `frames` frames; the caller waits for room first (filled() + frames must
    // fit in capacity()).
    void write(const int16_t* samples, size_t frames);

    // Reader: takes up to `frames` frames into `out` and fills the rest with silence. Returns how
    // many were taken; `first` gets the index of the first of them in the stream.
    size_t read(int16_t* out, size_t frames, int64_t& first);

private:
    template <typename Copy>
    void forEachRun(int64_t at, size_t frames, Copy copy);

    std::vector<int16_t> samples_;
    size_t mask_ = 0;  // capacity in frames, less one: a power of two keeps wrapping a mask
    uint8_t channels_ = 2;
    std::atomic<int64_t> written_{0};
    std::atomic<int64_t> read_{0};
};
