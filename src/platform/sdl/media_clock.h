// The time base of a real-time run: which moment of the emulated machine's time is seen and heard
// right now. The show thread paces itself by it, the window presents the frame it names, and with
// sound the sound device drives it through what it consumes (a media player's rule); without
// sound the wall clock does. It never runs backwards and never passes what the show has produced,
// so a late show thread, a gap in the sound or a stopped process delays picture and music
// together and never pulls them apart.
//
// Times are nanoseconds. Emulated time is the machine's own (Host::now); wall time is any steady
// clock, passed in so that tests drive the clock with numbers. Any thread may call; a mutex
// guards the state, held only for a few arithmetic steps.
#pragma once

#include <cstdint>
#include <mutex>

using Nanos = int64_t;

class MediaClock {
public:
    // The emulated time being shown at `wall`.
    Nanos now(Nanos wall);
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

    // Sound device thread: at `wall` the device took stream frames [first, first + frames).
    void consumed(int64_t first, int64_t frames, Nanos wall);

    // A pull's moment jitters by the device's scheduling; a change larger than this is a real
    // jump (a gap, a stopped process) and the clock starts from the new moment at once.
    static constexpr Nanos jumpThreshold = 40'000'000;

private:
    Nanos soundReading(Nanos wall) const;
    Nanos streamTime(int64_t frame) const;

    std::mutex mutex_;
    Nanos last_ = 0;          // the latest reading: no later reading is smaller
    Nanos limit_ = 0;         // what the show has produced
    Nanos wallOrigin_ = 0;    // without sound: reading = wall - wallOrigin_, up to limit_
    bool sound_ = false;
    Nanos soundStart_ = 0;    // emulated time of stream frame 0
    uint32_t rate_ = 0;
    Nanos latency_ = 0;
    bool pulled_ = false;     // the device has taken frames since followSound
    Nanos offset_ = 0;        // smoothed wall time of stream frame 0's hand-over
    int64_t delivered_ = 0;   // stream frames handed to the device so far
};
