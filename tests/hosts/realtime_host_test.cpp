#include "hosts/realtime/realtime_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "hosts/audio_timeline.h"
#include "machine/machine.h"

namespace {

// A sound device that takes a buffer each time it has played one, as a sound card does, keeping
// what it gets, and hears each buffer at once.
class CardDevice final : public SoundDevice {
public:
    explicit CardDevice(bool opens = true) : opens_(opens) {}
    ~CardDevice() override { close(); }

    const char* name() const override { return "Card"; }
    bool open(const AudioFormat& format, uint32_t bufferFrames, AudioSource& source) override {
        if (!opens_) return false;
        running_ = true;
        thread_ = std::thread([this, format, bufferFrames, &source] {
            std::vector<int16_t> buffer(size_t(bufferFrames) * format.channels);
            const auto played = std::chrono::nanoseconds(audioTimeOf(bufferFrames, format.rate));
            auto next = std::chrono::steady_clock::now();
            while (running_) {
                source.mix(buffer.data(), bufferFrames);
                heard.insert(heard.end(), buffer.begin(), buffer.end());
                next += played;
                std::this_thread::sleep_until(next);
            }
        });
        return true;
    }
    void close() override {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    Nanos latency(uint32_t, uint32_t) const override { return 0; }

    std::vector<int16_t> heard;  // read once the device is closed

private:
    bool opens_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

struct HostParts {
    explicit HostParts(SoundDevice* device = nullptr)
        : host(frames, keys, clock, device, [this] { ++framesWaiting; }) {}
    FrameQueue frames;
    KeyHandover keys;
    MediaClock clock;
    std::atomic<int> framesWaiting{0};
    RealtimeHost host;
};

// A mono source counting 1, 2, 3, ... (never 0, so silence the device is padded with shows).
struct CountingSource final : AudioSource {
    void mix(int16_t* samples, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(next++ % 30000 + 1);
    }
    int64_t next = 0;
};

// What the main flows below use.
std::vector<KeyPress> keysRead;
CountingSource counting;
bool outputOpened = false;
Nanos openedAt = 0;
Nanos closedAt = 0;
Nanos leadWhileOpen = 0;

void readThreeKeys() {
    for (int i = 0; i < 3; ++i) keysRead.push_back(readKey());
}

void waitForAKeyForever() {
    for (;;) readKey();
}

// A second of music in mono at 8000 Hz, retrace by retrace.
void playASecondOfCounting() {
    AudioOutput* output = machine().host->audioOutputs()[0];
    outputOpened = output->open(AudioFormat{8000, 1, 16}, counting);
    if (!outputOpened) return;
    openedAt = machine().host->now();
    for (int retrace = 0; retrace < 70; ++retrace) waitVerticalRetrace();
    closedAt = machine().host->now();
    leadWhileOpen = static_cast<RealtimeHost*>(machine().host)->lead();
    output->close();
}

}  // namespace

TEST(RealtimeHost, QueuesFramesAtTheMachinesTimeAndSignalsOnlyAnEmptyQueue) {
    HostParts parts;
    auto display = std::make_unique<Display>();
    resetDisplay(*display, VideoMode::chunky320x200);
    parts.host.latchFrame(*display, false, 0);
    parts.host.latchFrame(*display, true, 1);  // the same picture: not queued
    EXPECT_EQ(parts.framesWaiting, 1);
    parts.host.sleepUntil(14'000'000);
    display->chunky[100] = 4;
    parts.host.latchFrame(*display, false, 1);
    EXPECT_EQ(parts.framesWaiting, 1);
    EXPECT_EQ(parts.frames.nextDue(), 0);
    ASSERT_NE(parts.frames.takeDue(14'000'000), nullptr);
    EXPECT_FALSE(parts.frames.nextDue().has_value());
}

TEST(RealtimeHost, OffersItsSoundDeviceAndRunsFurtherAheadWithSound) {
    HostParts silent;
    EXPECT_TRUE(silent.host.audioOutputs().empty());
    EXPECT_EQ(silent.host.lead(), 50'000'000);

    CardDevice device;
    HostParts parts(&device);
    ASSERT_EQ(parts.host.audioOutputs().size(), 1u);
    AudioOutput& output = *parts.host.audioOutputs()[0];
    EXPECT_STREQ(output.name(), "Card");
    CountingSource source;
    ASSERT_TRUE(output.open(AudioFormat{44100, 2, 16}, source));
    // A buffer of 8192 frames (185.8 ms), no latency, and 160 ms for the show thread's wake-ups.
    EXPECT_EQ(parts.host.lead(), 185'759'637 + 160'000'000);
    output.close();
    EXPECT_EQ(parts.host.lead(), 50'000'000);
}

TEST(RealtimeHost, ADeviceThatWillNotOpenLeavesTheWallClockInCharge) {
    CardDevice device(false);
    HostParts parts(&device);
    CountingSource source;
    EXPECT_FALSE(parts.host.audioOutputs()[0]->open(AudioFormat{}, source));
    EXPECT_EQ(parts.host.lead(), 50'000'000);
}

// The device hears the music the main flow mixed, interval by interval of the machine's time, in
// order and whole: what it was padded with while the ring was dry is silence between the frames.
TEST(ThreadedRealtimeHost, TheDeviceHearsExactlyWhatTheMainFlowMixed) {
    CardDevice device;
    HostParts parts(&device);
    counting = CountingSource{};
    EXPECT_EQ(runMainFlow(parts.host, playASecondOfCounting), 0);
    ASSERT_TRUE(outputOpened);
    const int64_t mixed = audioFramesAt(closedAt, 8000) - audioFramesAt(openedAt, 8000);
    EXPECT_EQ(counting.next, mixed);
    int64_t expected = 0;
    for (int16_t sample : device.heard) {
        if (sample == 0) continue;
        ASSERT_EQ(sample, expected++ % 30000 + 1);
    }
    // The show never ran more than its lead ahead of what the device had taken: 128 ms of buffer
    // and 160 ms for the show thread's wake-ups.
    EXPECT_EQ(leadWhileOpen, 288'000'000);
    EXPECT_GE(expected, mixed - audioFramesAt(leadWhileOpen, 8000));
}

TEST(ThreadedRealtimeHost, QuitEndsAWaitAtOnceAndKeepsTheFirstStatus) {
    HostParts parts;
    KeyBuffer keys;
    EXPECT_FALSE(parts.host.pollInput(keys, 0).has_value());
    std::thread sleeper([&] {
        constexpr Nanos anHour = 3'600'000'000'000;
        parts.host.sleepUntil(parts.host.now() + anHour);
    });
    parts.host.requestQuit(5);
    parts.host.requestQuit(6);
    sleeper.join();  // returns long before the hour is up, or the test times out
    EXPECT_EQ(parts.host.pollInput(keys, 0), 5);
    EXPECT_TRUE(parts.host.quitRequested());
}

TEST(ThreadedRealtimeHost, KeysFromTheWindowThreadReachTheShowInOrder) {
    HostParts parts;
    keysRead.clear();
    int status = -1;
    std::thread show([&] { status = runMainFlow(parts.host, readThreeKeys); });
    for (uint8_t key : {scan::enter, scan::down, scan::escape}) parts.keys.push({key, 0});
    show.join();
    EXPECT_EQ(status, 0);
    ASSERT_EQ(keysRead.size(), 3u);
    EXPECT_EQ(keysRead[0].scanCode, scan::enter);
    EXPECT_EQ(keysRead[1].scanCode, scan::down);
    EXPECT_EQ(keysRead[2].scanCode, scan::escape);
    EXPECT_GE(parts.framesWaiting, 1);  // the text screen was queued while it waited
    EXPECT_TRUE(parts.frames.nextDue().has_value());
}

TEST(ThreadedRealtimeHost, QuitEndsAShowThatWaitsForAKey) {
    HostParts parts;
    int status = -1;
    std::thread show([&] { status = runMainFlow(parts.host, waitForAKeyForever); });
    parts.host.requestQuit(130);
    show.join();
    EXPECT_EQ(status, 130);
}

// A host with one thread for everything (a web page) does its work in the naps: here the naps
// are where the keys arrive, and then where the quit comes from. Nothing else ends these waits.
TEST(RealtimeHost, OnOneThreadTheNapsBringTheKeysAndTheQuit) {
    FrameQueue frames;
    KeyHandover keys;
    MediaClock clock;
    std::vector<uint8_t> arriving = {scan::escape, scan::down, scan::enter};
    bool quitting = false;
    int naps = 0;
    RealtimeHost* self = nullptr;
    RealtimeHost host(frames, keys, clock, nullptr, nullptr, [&](Nanos) {
        ++naps;
        if (quitting) {
            self->requestQuit(130);
        } else if (!arriving.empty()) {
            keys.push({arriving.back(), 0});
            arriving.pop_back();
        }
    });
    self = &host;
    keysRead.clear();
    EXPECT_EQ(runMainFlow(host, readThreeKeys), 0);
    ASSERT_EQ(keysRead.size(), 3u);
    EXPECT_EQ(keysRead[0].scanCode, scan::enter);
    EXPECT_EQ(keysRead[2].scanCode, scan::escape);
    EXPECT_GE(naps, 3);

    quitting = true;
    EXPECT_EQ(runMainFlow(host, waitForAKeyForever), 130);
}
