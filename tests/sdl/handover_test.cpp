#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sdl/frame_handover.h"
#include "platform/sdl/key_handover.h"

namespace {

// A mode 13h display whose every pixel is `value`, shown through the default palette.
std::unique_ptr<Display> uniformDisplay(uint8_t value) {
    auto display = std::make_unique<Display>();
    resetDisplay(*display, VideoMode::chunky320x200);
    display->chunky.fill(value);
    return display;
}

bool isUniform(const IndexedFrame& frame, uint8_t value) {
    for (int i = 0; i < frame.width * frame.height; ++i) {
        if (frame.indices[i] != value) return false;
    }
    return true;
}

}  // namespace

TEST(FrameHandover, HandsOverOnlyTheNewestFrameAndSkipsRepeats) {
    FrameHandover handover;
    EXPECT_EQ(handover.takeNewest(), nullptr);

    EXPECT_TRUE(handover.publish(*uniformDisplay(1)));
    EXPECT_TRUE(handover.publish(*uniformDisplay(2)));
    const IndexedFrame* frame = handover.takeNewest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->mode, VideoMode::chunky320x200);
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 200);
    EXPECT_TRUE(isUniform(*frame, 2));
    EXPECT_EQ(handover.takeNewest(), nullptr);

    // The same picture again costs the presenter nothing; a palette change alone is new.
    auto display = uniformDisplay(2);
    EXPECT_FALSE(handover.publish(*display));
    display->dac[2 * 3] ^= 1;
    EXPECT_TRUE(handover.publish(*display));
    frame = handover.takeNewest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->dac[2 * 3], display->dac[2 * 3]);
}

TEST(FrameHandover, LeavesTheFrameBeingPresentedAloneWhileNewOnesArrive) {
    FrameHandover handover;
    handover.publish(*uniformDisplay(7));
    const IndexedFrame* presenting = handover.takeNewest();
    ASSERT_NE(presenting, nullptr);
    for (uint8_t value = 8; value < 12; ++value) handover.publish(*uniformDisplay(value));
    EXPECT_TRUE(isUniform(*presenting, 7));
    const IndexedFrame* newest = handover.takeNewest();
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(isUniform(*newest, 11));
}

TEST(FrameHandover, FollowsModeChanges) {
    FrameHandover handover;
    auto display = std::make_unique<Display>();
    for (VideoMode mode :
         {VideoMode::text80x25, VideoMode::planar640x480, VideoMode::chunky320x200}) {
        resetDisplay(*display, mode);
        EXPECT_TRUE(handover.publish(*display));
        const IndexedFrame* frame = handover.takeNewest();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->mode, mode);
    }
}

TEST(KeyHandover, DeliversInOrderAndDropsWhatFindsABufferFull) {
    KeyHandover handover;
    for (uint8_t i = 0; i < 20; ++i) handover.push({i, 0});  // 16 wait, 4 are dropped
    KeyBuffer keys;
    for (uint8_t i = 0; i < 14; ++i) pushKey(keys, {0xF0, 0});  // the show has not read these
    handover.moveInto(keys);
    EXPECT_EQ(keys.count, 16);
    KeyPress key;
    for (int i = 0; i < 14; ++i) popKey(keys, key);
    for (uint8_t expected : {0, 1}) {
        ASSERT_TRUE(popKey(keys, key));
        EXPECT_EQ(key.scanCode, expected);
    }
    handover.moveInto(keys);  // the rest went with the full buffer
    EXPECT_EQ(keys.count, 0);
}

// Runs under ThreadSanitizer too: a writer publishing as fast as it can against a reader taking
// as fast as it can. Every frame the reader gets is whole, they only ever get newer, and the last
// one always arrives.
TEST(ThreadedFrameHandover, ReaderOnlySeesWholeFramesInOrder) {
    constexpr int frames = 250;  // each one all of its own pixel value
    FrameHandover handover;
    std::vector<std::unique_ptr<Display>> displays;
    for (int i = 0; i < frames; ++i) displays.push_back(uniformDisplay(static_cast<uint8_t>(i)));

    std::atomic<bool> written{false};
    std::thread writer([&] {
        for (const auto& display : displays) handover.publish(*display);
        written = true;
    });
    int last = -1;
    for (;;) {
        const bool done = written;
        const IndexedFrame* frame = handover.takeNewest();
        if (frame == nullptr) {
            if (done) break;
            std::this_thread::yield();
            continue;
        }
        const uint8_t value = frame->indices[0];
        ASSERT_TRUE(isUniform(*frame, value)) << "torn frame after " << last;
        ASSERT_GT(value, last);
        last = value;
    }
    writer.join();
    EXPECT_EQ(last, frames - 1);
}

TEST(ThreadedKeyHandover, PressesArriveInOrderAcrossThreads) {
    constexpr int presses = 2000;
    KeyHandover handover;
    std::atomic<bool> producerDone{false};
    std::thread producer([&] {
        for (int i = 0; i < presses; ++i) {
            handover.push({static_cast<uint8_t>(i % 251), static_cast<uint8_t>(i / 251)});
        }
        producerDone = true;
    });
    int last = -1;
    int delivered = 0;
    for (;;) {
        // Whatever was pushed before `done` was seen is in the hand-over for this drain.
        const bool done = producerDone;
        KeyBuffer keys;
        handover.moveInto(keys);
        KeyPress key;
        while (popKey(keys, key)) {
            const int index = key.character * 251 + key.scanCode;
            ASSERT_GT(index, last);
            last = index;
            ++delivered;
        }
        if (done) break;
        std::this_thread::yield();
    }
    producer.join();
    EXPECT_GE(delivered, 16);  // the first sixteen always find room
}
