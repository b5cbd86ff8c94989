#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "hosts/realtime/frame_queue.h"
#include "hosts/realtime/key_handover.h"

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

TEST(FrameQueue, HandsOverTheNewestFrameThatIsDueAndSkipsRepeats) {
    FrameQueue queue;
    EXPECT_EQ(queue.takeDue(1000), nullptr);
    EXPECT_FALSE(queue.nextDue().has_value());

    EXPECT_TRUE(queue.publish(*uniformDisplay(1), 100));  // the queue was empty
    EXPECT_FALSE(queue.publish(*uniformDisplay(2), 200));
    EXPECT_FALSE(queue.publish(*uniformDisplay(3), 300));
    EXPECT_EQ(queue.nextDue(), 100);
    EXPECT_EQ(queue.takeDue(99), nullptr);
    const IndexedFrame* frame = queue.takeDue(250);  // 1 and 2 are due: 2 is shown
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->mode, VideoMode::chunky320x200);
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 200);
    EXPECT_TRUE(isUniform(*frame, 2));
    EXPECT_EQ(queue.nextDue(), 300);
    EXPECT_EQ(queue.takeDue(250), nullptr);

    // The same picture again costs the presenter nothing; a palette change alone is new.
    auto display = uniformDisplay(3);
    EXPECT_FALSE(queue.publish(*display, 400));
    display->dac[3 * 3] ^= 1;
    EXPECT_FALSE(queue.publish(*display, 500));
    frame = queue.takeDue(500);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->dac[3 * 3], display->dac[3 * 3]);
    EXPECT_FALSE(queue.nextDue().has_value());
}

TEST(FrameQueue, LeavesTheFrameBeingPresentedAloneWhileNewOnesArrive) {
    FrameQueue queue;
    queue.publish(*uniformDisplay(7), 0);
    const IndexedFrame* presenting = queue.takeDue(0);
    ASSERT_NE(presenting, nullptr);
    for (uint8_t value = 8; value < 12; ++value) queue.publish(*uniformDisplay(value), value);
    EXPECT_TRUE(isUniform(*presenting, 7));
    const IndexedFrame* newest = queue.takeDue(100);
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(isUniform(*newest, 11));
}

// A presenter that stopped looking (a window being dragged, a stopped window thread) never holds
// the show up: the oldest waiting frames give way to new ones.
TEST(FrameQueue, AFullQueueDropsItsOldestFrames) {
    FrameQueue queue;
    const size_t published = FrameQueue::capacity + 5;
    for (size_t i = 0; i < published; ++i) {
        queue.publish(*uniformDisplay(static_cast<uint8_t>(i)), static_cast<Nanos>(i));
    }
    EXPECT_EQ(queue.nextDue(), 5);
    const IndexedFrame* frame = queue.takeDue(5);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(isUniform(*frame, 5));
    frame = queue.takeDue(1000);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(isUniform(*frame, static_cast<uint8_t>(published - 1)));
}

TEST(FrameQueue, FollowsModeChanges) {
    FrameQueue queue;
    auto display = std::make_unique<Display>();
    Nanos time = 0;
    for (VideoMode mode :
         {VideoMode::text80x25, VideoMode::planar640x480, VideoMode::chunky320x200}) {
        resetDisplay(*display, mode);
        queue.publish(*display, ++time);
        const IndexedFrame* frame = queue.takeDue(time);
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
TEST(ThreadedFrameQueue, ReaderOnlySeesWholeFramesInOrder) {
    constexpr int frames = 250;  // each one all of its own pixel value
    FrameQueue queue;
    std::vector<std::unique_ptr<Display>> displays;
    for (int i = 0; i < frames; ++i) displays.push_back(uniformDisplay(static_cast<uint8_t>(i)));

    std::atomic<bool> written{false};
    std::thread writer([&] {
        for (int i = 0; i < frames; ++i) queue.publish(*displays[i], i);
        written = true;
    });
    int last = -1;
    for (;;) {
        const bool done = written;
        const IndexedFrame* frame = queue.takeDue(frames);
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
