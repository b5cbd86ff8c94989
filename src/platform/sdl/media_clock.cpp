#include "platform/sdl/media_clock.h"

#include <algorithm>

namespace {

constexpr Nanos nanosPerSecond = 1'000'000'000;

// Until the device has taken anything, nobody knows when its first frame will be heard: waits
// look again this often.
constexpr Nanos unknownWait = 2'000'000;

// Each pull moves the estimate an eighth of the way to what it saw: the device's scheduling
// jitter (a few milliseconds) averages out over about a second.
constexpr Nanos smoothing = 8;

}  // namespace

Nanos MediaClock::streamTime(int64_t frame) const {
    return frame / rate_ * nanosPerSecond + frame % rate_ * nanosPerSecond / rate_;
}

// What is heard now: the frame the device took at `offset_ + streamTime(frame)`, `latency_`
// later; never past what the device has been given.
Nanos MediaClock::soundReading(Nanos wall) const {
    if (!pulled_) return last_;
    const Nanos heard = soundStart_ + (wall - latency_ - offset_);
    return std::min(heard, soundStart_ + streamTime(delivered_));
}

Nanos MediaClock::now(Nanos wall) {
    const std::lock_guard lock(mutex_);
    Nanos reading = 0;
    if (sound_) {
        reading = soundReading(wall);
    } else {
        reading = wall - wallOrigin_;
        // The show is late: the clock waits for it, so nothing is shown before it exists.
        if (reading > limit_) {
            wallOrigin_ = wall - limit_;
            reading = limit_;
        }
    }
    last_ = std::max(last_, reading);
    return last_;
}

Nanos MediaClock::wallTimeOf(Nanos time, Nanos wall) {
    const std::lock_guard lock(mutex_);
    if (time <= last_) return wall;
    if (!sound_) return std::max(wall, time + wallOrigin_);
    if (!pulled_) return wall + unknownWait;
    return std::max(wall, time - soundStart_ + latency_ + offset_);
}

void MediaClock::produced(Nanos time) {
    const std::lock_guard lock(mutex_);
    limit_ = std::max(limit_, time);
}

void MediaClock::followSound(Nanos start, uint32_t rate, Nanos latency, Nanos wall) {
    const std::lock_guard lock(mutex_);
    if (!sound_) last_ = std::max(last_, std::min(wall - wallOrigin_, limit_));
    sound_ = true;
    soundStart_ = start;
    rate_ = rate;
    latency_ = latency;
    pulled_ = false;
    delivered_ = 0;
}

void MediaClock::followWall(Nanos wall) {
    const std::lock_guard lock(mutex_);
    if (sound_) last_ = std::max(last_, soundReading(wall));
    sound_ = false;
    wallOrigin_ = wall - last_;
}

void MediaClock::consumed(int64_t first, int64_t frames, Nanos wall) {
    const std::lock_guard lock(mutex_);
    if (!sound_) return;
    const Nanos observed = wall - streamTime(first);
    if (!pulled_ || std::abs(observed - offset_) > jumpThreshold) {
        offset_ = observed;
        pulled_ = true;
    } else {
        offset_ += (observed - offset_) / smoothing;
    }
    delivered_ = first + frames;
}
