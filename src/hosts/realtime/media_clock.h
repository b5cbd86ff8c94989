// The time base of a real-time run: which moment of the emulated machine's time is seen and heard
// right now. The show thread paces itself by it, the window presents the frame it names, and with
// sound the sound device drives it through what it consumes (a media player's rule); without
// sound the wall clock does. It never runs backwards and never passes what the show has produced,
// so a late show thread, a gap in the sound or a stopped process delays picture and music
// together and never pulls them apart.
//
// Times are nanoseconds. Emulated time is the machine's own (Host::now); wall time is any steady
// clock, passed in so that tests drive the clock with numbers. The readers (the show and window
// threads) share a mutex; the sound device's thread never waits for it: a reader held up inside
// it by a busy machine must not make the sound run dry. What the device has seen reaches the
// readers through a sequence lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "machine/nanos.h"

class MediaClock {
public:
    // The emulated time being shown at `wall`.
    Nanos now(Nanos wall);
    // What now() is expected to read at `wall`, a moment ahead, as far as is known at present;
    // changes nothing.
    Nanos ahead(Nanos wall);
    // When, in wall time, now() is expected to reach `time`; at most `wall` when it has.
    Nanos wallTimeOf(Nanos time, Nanos wall);

    // Show thread: everything up to emulated time `time` has been produced. Without sound the
    // clock waits here rather than pass it.
    void produced(Nanos time);

    // From `wall` on, follow a sound stream whose frame 0 is emulated time `start`, played at
    // `rate` frames a second and heard `latency` after the device takes it.
    void followSound(Nanos start, uint32_t rate, Nanos latency, Nanos wall);
    // From `wall` on, follow the wall clock again, from the present reading.
    void followWall(Nanos wall);

    // Sound device thread: at `wall` the device took stream frames [first, first + frames) and,
    // where the stream ran dry, `silence` frames of silence after them. Between followSound and
    // followWall only; never waits.
    void consumed(int64_t first, int64_t frames, int64_t silence, Nanos wall);

    // A pull's moment jitters by the sound server's timer and the device thread's scheduling; a
    // pull off by more than this is a jump when the next pull is off too, or when it is later than
    // the latency (the device ran dry).
    static constexpr Nanos jumpThreshold = 40'000'000;
    // Neither a reader nor the device looked at the clock for this long: the process was stopped
    // (or starved). What the device played meanwhile is unknown until it pulls again, so the
    // clock stays where it was till then, and the picture never runs ahead of the sound.
    static constexpr Nanos stallThreshold = 250'000'000;

private:
    // What the device has seen: the smoothed wall time at which it took stream frame 0, and how
    // many frames it has taken.
    struct Seen {
        bool pulled = false;
        Nanos offset = 0;
        int64_t delivered = 0;
        Nanos lastPull = 0;  // wall time
    };
    Seen seen() const;
    Nanos soundReading(Nanos wall) const;

    std::mutex mutex_;
    Nanos last_ = 0;                  // the latest reading: no later reading is smaller
    Nanos lastRead_ = 0;              // the wall time of that reading
    std::optional<Nanos> stalledAt_;  // when a stall was noticed: the clock holds till a pull
    Nanos limit_ = 0;                 // what the show has produced
    Nanos wallOrigin_ = 0;            // without sound: reading = wall - wallOrigin_, up to limit_
    bool sound_ = false;
    // Set by followSound before the device starts, read by it while it runs.
    Nanos soundStart_ = 0;  // emulated time of stream frame 0
    uint32_t rate_ = 0;
    Nanos latency_ = 0;

    // Written by the device's thread alone; odd while it writes.
    std::atomic<uint32_t> sequence_{0};
    std::atomic<bool> pulled_{false};
    std::atomic<Nanos> offset_{0};
    std::atomic<int64_t> delivered_{0};
    std::atomic<Nanos> lastPull_{0};
    // The device's thread's alone: pulls in the estimate since the sound (re)started, and whether
    // the last pull that measured anything was off by more than the jitter.
    int averaged_ = 0;
    bool offBefore_ = false;
};
