#include "hosts/realtime/media_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr Nanos ms = 1'000'000;
constexpr uint32_t rate = 44100;
constexpr int64_t buffer = 4096;  // frames a pull takes
constexpr Nanos bufferTime = buffer * 1'000'000'000 / rate;

// A device that takes a buffer every `bufferTime`, starting at wall time `start`, with each pull's
// moment off by up to `jitter` (a fixed pattern, so the test repeats exactly).
struct SteadyDevice {
    MediaClock& clock;
    Nanos start = 0;
    Nanos jitter = 0;
    int64_t frames = 0;

    Nanos pullTime(int64_t pull) const {
        static constexpr int pattern[] = {0, 3, -2, 5, -5, 1, -4, 2};
        return start + pull * bufferTime + jitter * pattern[pull % 8] / 5;
    }
    void pull(int64_t pull) {
        clock.consumed(frames, buffer, 0, pullTime(pull));
        frames += buffer;
    }
};

}  // namespace

TEST(MediaClock, WithoutSoundFollowsTheWallClockButNeverPassesWhatTheShowProduced) {
    MediaClock clock;
    clock.produced(1000 * ms);
    EXPECT_EQ(clock.now(0), 0);
    EXPECT_EQ(clock.now(400 * ms), 400 * ms);
    EXPECT_EQ(clock.wallTimeOf(700 * ms, 400 * ms), 700 * ms);
    // The show is late: the clock holds at what it produced, then goes on from there when it has
    // caught up, so the picture pauses instead of racing.
    EXPECT_EQ(clock.now(1300 * ms), 1000 * ms);
    EXPECT_EQ(clock.now(4300 * ms), 1000 * ms);
    clock.produced(2000 * ms);
    EXPECT_EQ(clock.now(4300 * ms), 1000 * ms);
    EXPECT_EQ(clock.now(4500 * ms), 1200 * ms);
    EXPECT_EQ(clock.wallTimeOf(1500 * ms, 4500 * ms), 4800 * ms);
    EXPECT_EQ(clock.wallTimeOf(1100 * ms, 4500 * ms), 4500 * ms);  // already reached
}

TEST(MediaClock, WithSoundHoldsUntilTheDeviceTakesItsFirstFramesThenFollowsWhatIsHeard) {
    MediaClock clock;
    clock.produced(10'000 * ms);
    EXPECT_EQ(clock.now(500 * ms), 500 * ms);
    const Nanos latency = 50 * ms;
    clock.followSound(600 * ms, rate, latency, 520 * ms);
    EXPECT_EQ(clock.now(520 * ms), 520 * ms);
    EXPECT_EQ(clock.now(700 * ms), 520 * ms);  // nothing taken yet: nothing heard
    EXPECT_GT(clock.wallTimeOf(800 * ms, 700 * ms), 700 * ms);

    SteadyDevice device{clock, 1000 * ms};
    device.pull(0);
    // Frame 0 (time 600 ms) is heard `latency` after the pull took it.
    EXPECT_EQ(clock.now(1000 * ms), 550 * ms);
    EXPECT_EQ(clock.now(1050 * ms), 600 * ms);
    EXPECT_EQ(clock.now(1080 * ms), 630 * ms);
    EXPECT_EQ(clock.wallTimeOf(640 * ms, 1080 * ms), 1090 * ms);
    // Never past what the device was given.
    EXPECT_EQ(clock.now(1200 * ms), 600 * ms + bufferTime);
}

TEST(MediaClock, AveragesOutTheJitterOfThePullsAndNeverRunsBackwards) {
    MediaClock clock;
    clock.followSound(0, rate, 0, 0);
    SteadyDevice device{clock, 0, 8 * ms};
    Nanos previous = 0;
    for (int64_t pull = 0; pull < 200; ++pull) {
        device.pull(pull);
        // Read between this pull and the next as the window would, several times a buffer.
        for (Nanos at = device.pullTime(pull); at < device.pullTime(pull + 1); at += 7 * ms) {
            const Nanos reading = clock.now(at);
            ASSERT_GE(reading, previous);
            previous = reading;
            // After a few seconds it keeps within 2 ms of the steady line of the device's clock.
            if (pull > 40) {
                ASSERT_LE(std::abs(reading - at), 2 * ms) << pull;
            }
        }
    }
}

TEST(MediaClock, AStoppedProcessDelaysTheClockAndNeverMakesItRace) {
    MediaClock clock;
    clock.followSound(0, rate, 0, 0);
    SteadyDevice device{clock};
    for (int64_t pull = 0; pull < 20; ++pull) device.pull(pull);
    const Nanos beforeStop = clock.now(device.pullTime(19) + 10 * ms);
    // The process stops for three seconds. What the device played out meanwhile is not known,
    // so the clock stays where it was until the device pulls again: the picture never jumps
    // ahead of the sound.
    const Nanos resumed = device.pullTime(20) + 3000 * ms;
    EXPECT_EQ(clock.now(resumed), beforeStop);
    EXPECT_EQ(clock.now(resumed + 50 * ms), beforeStop);
    // The pulls go on three seconds late, and the clock goes on from where the sound goes on.
    device.start += 3000 * ms;
    for (int64_t pull = 20; pull < 40; ++pull) {
        device.pull(pull);
        const Nanos at = device.pullTime(pull) + bufferTime / 2;
        EXPECT_LE(clock.now(at), std::max(beforeStop, pull * bufferTime + bufferTime / 2 + 1000))
            << pull;
    }
    EXPECT_NEAR(clock.now(device.pullTime(39) + bufferTime / 2), 39 * bufferTime + bufferTime / 2,
                1000);
}

// Reads the clock every 5 ms from `from` until `to`, as the window would between pulls, and
// checks each reading against the moment of the stream heard at that wall time.
void expectHeard(MediaClock& clock, Nanos from, Nanos to, Nanos streamStartHeard, Nanos tolerance) {
    for (Nanos at = from; at < to; at += 5 * ms) {
        ASSERT_NEAR(clock.now(at), at - streamStartHeard, tolerance) << at / ms;
    }
}

// A clock that has followed a steady device with `latency` for its first 20 pulls.
struct SettledDevice {
    explicit SettledDevice(Nanos latency) {
        clock.followSound(0, rate, latency, 0);
        for (int64_t pull = 0; pull < 20; ++pull) device.pull(pull);
    }
    // Pulls [from, to), reading the clock between the pulls.
    void pullAndExpectHeard(int64_t from, int64_t to, Nanos streamStartHeard) {
        for (int64_t pull = from; pull < to; ++pull) {
            device.pull(pull);
            expectHeard(clock, device.pullTime(pull), device.pullTime(pull + 1), streamStartHeard,
                        1 * ms);
        }
    }

    MediaClock clock;
    SteadyDevice device{clock};
};

TEST(MediaClock, OnePullOffByMoreThanItsJitterBarelyMovesTheClock) {
    // The device's thread woken 70 ms late on a busy machine (the device plays on from its queue),
    // and the sound server asking 55 ms early as it catches up after being held up itself.
    for (const Nanos off : {70 * ms, -55 * ms}) {
        const Nanos latency = 100 * ms;  // sound queued in the device when it pulls
        SettledDevice settled(latency);
        SteadyDevice& device = settled.device;
        device.start += off;
        device.pull(20);
        device.start -= off;
        expectHeard(settled.clock, device.pullTime(20) + std::max<Nanos>(off, 0),
                    device.pullTime(21), latency, 1 * ms);
        settled.pullAndExpectHeard(21, 30, latency);
    }
}

TEST(MediaClock, TheDeviceFillingItsQueueAfterAStopNeverPutsTheClockAhead) {
    const Nanos latency = 100 * ms;
    SettledDevice settled(latency);
    SteadyDevice& device = settled.device;
    // Three seconds stopped; then the device takes two buffers at once to fill its queue, and
    // the first of them is heard `latency` after it was taken.
    const Nanos resumed = device.pullTime(20) + 3000 * ms;
    device.start = resumed - 20 * bufferTime;
    const Nanos streamStartHeard = device.start + latency;
    device.pull(20);
    device.start -= bufferTime - 1 * ms;
    device.pull(21);
    device.start += bufferTime - 1 * ms;
    expectHeard(settled.clock, resumed + 1 * ms, device.pullTime(22), streamStartHeard, 1 * ms);
    settled.pullAndExpectHeard(22, 30, streamStartHeard);
}

TEST(MediaClock, SoundGoingOnLaterThanTheDeviceSawIsFollowedFromTheSecondLatePull) {
    const Nanos latency = 100 * ms;
    SettledDevice settled(latency);
    SteadyDevice& device = settled.device;
    // The sound server stopped for 60 ms on its own: every pull from here on is that much later.
    device.start += 60 * ms;
    device.pull(20);
    device.pull(21);
    expectHeard(settled.clock, device.pullTime(21), device.pullTime(22), latency + 60 * ms, 1 * ms);
}

TEST(MediaClock, SilenceWhereTheStreamRanDryDelaysTheClockByJustThatLong) {
    SettledDevice settled(0);
    MediaClock& clock = settled.clock;
    SteadyDevice& device = settled.device;
    constexpr int64_t silence = rate / 50;  // 20 ms
    clock.consumed(device.frames, buffer - silence, silence, device.pullTime(20));
    device.frames += buffer - silence;
    for (int64_t pull = 21; pull < 25; ++pull) device.pull(pull);
    const Nanos at = device.pullTime(24) + 10 * ms;
    EXPECT_NEAR(clock.now(at), at - 20 * ms, 1 * ms);
}

TEST(MediaClock, ADryRingStopsTheClockWhereTheSoundStopped) {
    MediaClock clock;
    clock.followSound(0, rate, 0, 0);
    clock.consumed(0, buffer, 0, 0);
    clock.consumed(buffer, buffer / 2, buffer / 2, bufferTime);  // only half a buffer was there
    clock.consumed(buffer + buffer / 2, 0, buffer, 2 * bufferTime);
    EXPECT_EQ(clock.now(3 * bufferTime), buffer * 3 / 2 * 1'000'000'000 / rate);
}

TEST(MediaClock, GoesBackToTheWallClockFromWhereTheSoundLeftIt) {
    MediaClock clock;
    clock.produced(100'000 * ms);
    clock.followSound(0, rate, 0, 0);
    SteadyDevice device{clock};
    for (int64_t pull = 0; pull < 10; ++pull) device.pull(pull);
    const Nanos at = device.pullTime(9) + 10 * ms;
    const Nanos heard = clock.now(at);
    clock.followWall(at);
    EXPECT_EQ(clock.now(at), heard);
    EXPECT_EQ(clock.now(at + 500 * ms), heard + 500 * ms);
}
