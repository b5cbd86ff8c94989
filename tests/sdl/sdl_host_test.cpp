/*
 * Checks SdlHost, which stands between the show's thread and the window thread: frames leave
 * through a FrameHandover with a callback for each frame that changes the picture, keys arrive
 * through a KeyHandover, and a quit request ends waits with the first status given. HostParts
 * builds the host over its own hand-overs and counts the callback's calls. The threaded tests run
 * the show on a second thread through runMainFlow and drive it from the test thread.
 */
#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/machine.h"

namespace {

// Members are initialized in declaration order, so the hand-overs and counter exist before the
// host that refers to them is built.
struct HostParts {
    FrameHandover frames;
    KeyHandover keys;
    std::atomic<int> framesReady{0};
    SdlHost host{frames, keys, {}, [this] { ++framesReady; }};
};

// Main flows for runMainFlow, which takes a plain function: what they read goes here.
std::vector<KeyPress> keysRead;

// Returns after exactly three keys, letting runMainFlow finish with status 0.
void readThreeKeys() {
    for (int i = 0; i < 3; ++i) keysRead.push_back(readKey());
}

// Never returns on its own, so only a quit request can end the flow.
void waitForAKeyForever() {
    for (;;) readKey();
}

}  // namespace

TEST(SdlHost, SignalsOnlyFramesThatChangeWhatIsShown) {
    HostParts parts;
    auto display = std::make_unique<Display>();
    resetDisplay(*display, VideoMode::chunky320x200);
    parts.host.latchFrame(*display, false, 0);
    // Latching the same unchanged display twice raises one signal; changing a single pixel raises
    // another.
    parts.host.latchFrame(*display, true, 1);
    EXPECT_EQ(parts.framesReady, 1);
    display->chunky[100] = 4;
    parts.host.latchFrame(*display, false, 1);
    EXPECT_EQ(parts.framesReady, 2);
    EXPECT_NE(parts.frames.takeNewest(), nullptr);
}

TEST(SdlHost, OffersTheOutputsItWasGiven) {
    FrameHandover frames;
    KeyHandover keys;
    // With no outputs given the list is empty, and a null frame callback is accepted.
    EXPECT_TRUE(SdlHost(frames, keys, {}, nullptr).audioOutputs().empty());
    struct Silent final : AudioOutput {
        const char* name() const override { return "Silent"; }
        bool open(const AudioFormat&, AudioSource&) override { return true; }
        void close() override {}
        void lock() override {}
        void unlock() override {}
    } silent;
    AudioOutput* const outputs[1] = {&silent};
    SdlHost host(frames, keys, outputs, nullptr);
    ASSERT_EQ(host.audioOutputs().size(), 1u);
    EXPECT_STREQ(host.audioOutputs()[0]->name(), "Silent");
}

TEST(ThreadedSdlHost, QuitEndsAWaitAtOnceAndKeepsTheFirstStatus) {
    HostParts parts;
    KeyBuffer keys;
    // Nothing is pending yet, so pollInput reports no status.
    EXPECT_FALSE(parts.host.pollInput(keys, 0).has_value());
    std::thread sleeper([&] {
        constexpr Nanos anHour = 3'600'000'000'000;
        parts.host.sleepUntil(parts.host.now() + anHour);
    });
    // Two requests: only the first status, 5, is kept, as pollInput shows afterwards.
    parts.host.requestQuit(5);
    parts.host.requestQuit(6);
    sleeper.join();  // returns long before the hour is up, or the test times out
    EXPECT_EQ(parts.host.pollInput(keys, 0), 5);
}

TEST(ThreadedSdlHost, KeysFromTheWindowThreadReachTheShowInOrder) {
    HostParts parts;
    keysRead.clear();
    int status = -1;
    std::thread show([&] { status = runMainFlow(parts.host, readThreeKeys); });
    // Pushed from the test thread in the window thread's place, in the order the show must read
    // them back.
    for (uint8_t key : {scan::enter, scan::down, scan::escape}) parts.keys.push({key, 0});
    show.join();
    EXPECT_EQ(status, 0);
    ASSERT_EQ(keysRead.size(), 3u);
    EXPECT_EQ(keysRead[0].scanCode, scan::enter);
    EXPECT_EQ(keysRead[1].scanCode, scan::down);
    EXPECT_EQ(keysRead[2].scanCode, scan::escape);
    EXPECT_GE(parts.framesReady, 1);  // the text screen was handed over while it waited
    EXPECT_NE(parts.frames.takeNewest(), nullptr);
}

TEST(ThreadedSdlHost, QuitEndsAShowThatWaitsForAKey) {
    HostParts parts;
    int status = -1;
    std::thread show([&] { status = runMainFlow(parts.host, waitForAKeyForever); });
    // The status given to requestQuit becomes runMainFlow's result, though the flow itself never
    // returns.
    parts.host.requestQuit(130);
    show.join();
    EXPECT_EQ(status, 130);
}
