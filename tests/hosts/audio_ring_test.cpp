#include "hosts/realtime/audio_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Stereo frames whose left sample counts from `first` and whose right is its negation.
std::vector<int16_t> countingFrames(int64_t first, size_t frames) {
    std::vector<int16_t> samples;
    for (size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(first + static_cast<int64_t>(i));
        samples.push_back(value);
        samples.push_back(static_cast<int16_t>(-value));
    }
    return samples;
}

}  // namespace

TEST(AudioRing, HandsOverFramesInOrderAcrossTheWrapAndPadsAShortReadWithSilence) {
    AudioRing ring;
    ring.reset(6, 2);
    ASSERT_EQ(ring.capacity(), 8u);
    std::vector<int16_t> out(2 * 5, 99);
    int64_t first = -1;
    int64_t written = 0;
    for (int round = 0; round < 4; ++round) {  // positions wrap twice
        const std::vector<int16_t> frames = countingFrames(written, 5);
        ring.write(frames.data(), 5);
        written += 5;
        EXPECT_EQ(ring.filled(), 5u);
        ASSERT_EQ(ring.read(out.data(), 3, first), 3u);
        EXPECT_EQ(first, written - 5);
        EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 6),
                  std::vector<int16_t>(frames.begin(), frames.begin() + 6));
        // Two are left; a read of five gets them and three frames of silence.
        ASSERT_EQ(ring.read(out.data(), 5, first), 2u);
        EXPECT_EQ(first, written - 2);
        EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 4),
                  std::vector<int16_t>(frames.begin() + 6, frames.end()));
        EXPECT_EQ(std::vector<int16_t>(out.begin() + 4, out.end()), std::vector<int16_t>(6, 0));
        EXPECT_EQ(ring.filled(), 0u);
    }
}

// Runs under ThreadSanitizer too: a writer that waits for room against a reader that takes odd
// amounts as fast as it can; every frame arrives once, in order, whatever the timing.
TEST(ThreadedAudioRing, OneWriterAndOneReaderLoseNothing) {
    constexpr int64_t total = 200'000;
    AudioRing ring;
    ring.reset(1024, 2);
    std::thread writer([&] {
        for (int64_t written = 0; written < total;) {
            const size_t frames = std::min<int64_t>(300, total - written);
            while (ring.capacity() - ring.filled() < frames) std::this_thread::yield();
            ring.write(countingFrames(written, frames).data(), frames);
            written += static_cast<int64_t>(frames);
        }
    });
    std::vector<int16_t> out(2 * 701);
    int64_t expected = 0;
    while (expected < total) {
        int64_t first = 0;
        const size_t taken = ring.read(out.data(), 701, first);
        ASSERT_EQ(first, expected);
        for (size_t i = 0; i < taken; ++i) {
            ASSERT_EQ(out[2 * i], static_cast<int16_t>(expected + static_cast<int64_t>(i)));
        }
        expected += static_cast<int64_t>(taken);
        if (taken == 0) std::this_thread::yield();
    }
    writer.join();
}
