#include "hosts/realtime/media_clock.h"

#include <algorithm>

#include "hosts/audio_timeline.h"

namespace {

// Until the device has taken anything, nobody knows when its first frame will be heard: waits
// look again this often.
constexpr Nanos unknownWait = 2'000'000;

// The estimate is the average of the pulls since the sound (re)started, and once there are this
// many, each pull moves it this fraction of the way to what it saw: the sound server's timer and
// the device's scheduling jitter the pulls by ten milliseconds and more, which averages out over
// about a second.
constexpr int smoothing = 8;

}  // namespace

MediaClock::Seen MediaClock::seen() const {
    for (;;) {
        // Acquire loads throughout instead of a fence (which the thread sanitizer cannot follow):
        // a field read from a write begun after `before` makes that write's odd sequence number
        // visible to the second look, so a torn reading is always retried.
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        const Seen seen{
            pulled_.load(std::memory_order_acquire), offset_.load(std::memory_order_acquire),
            delivered_.load(std::memory_order_acquire), lastPull_.load(std::memory_order_acquire)};
        if (before % 2 == 0 && sequence_.load(std::memory_order_relaxed) == before) return seen;
    }
}

// What is heard now: the frame the device took at `offset + audioTimeOf(frame)`, `latency_`
// later; never past what the device has been given.
Nanos MediaClock::soundReading(Nanos wall) const {
    const Seen device = seen();
    if (!device.pulled) return last_;
    const Nanos heard = soundStart_ + (wall - latency_ - device.offset);
    return std::min(heard, soundStart_ + audioTimeOf(device.delivered, rate_));
}

Nanos MediaClock::now(Nanos wall) {
    const std::lock_guard lock(mutex_);
    Nanos reading = 0;
    if (sound_) {
        const Nanos lastPull = seen().lastPull;
        if (wall - lastRead_ > stallThreshold && wall - lastPull > stallThreshold) {
            stalledAt_ = wall;
        }
        if (stalledAt_ && lastPull < *stalledAt_) {
            reading = last_;
        } else {
            stalledAt_.reset();
            reading = soundReading(wall);
        }
    } else {
        reading = wall - wallOrigin_;
        // The show is late: the clock waits for it, so nothing is shown before it exists.
        if (reading > limit_) {
            wallOrigin_ = wall - limit_;
            reading = limit_;
        }
    }
    last_ = std::max(last_, reading);
    lastRead_ = wall;
    return last_;
}

Nanos MediaClock::ahead(Nanos wall) {
    const std::lock_guard lock(mutex_);
    const Nanos reading = sound_ ? soundReading(wall) : std::min(wall - wallOrigin_, limit_);
    return std::max(last_, reading);
}

Nanos MediaClock::wallTimeOf(Nanos time, Nanos wall) {
    const std::lock_guard lock(mutex_);
    if (time <= last_) return wall;
    if (!sound_) return std::max(wall, time + wallOrigin_);
    const Seen device = seen();
    if (!device.pulled) return wall + unknownWait;
    return std::max(wall, time - soundStart_ + latency_ + device.offset);
}

void MediaClock::produced(Nanos time) {
    const std::lock_guard lock(mutex_);
    limit_ = std::max(limit_, time);
}

void MediaClock::followSound(Nanos start, uint32_t rate, Nanos latency, Nanos wall) {
    const std::lock_guard lock(mutex_);
    if (!sound_) last_ = std::max(last_, std::min(wall - wallOrigin_, limit_));
    sound_ = true;
    lastRead_ = wall;
    stalledAt_.reset();
    soundStart_ = start;
    rate_ = rate;
    latency_ = latency;
    pulled_.store(false, std::memory_order_relaxed);
    delivered_.store(0, std::memory_order_relaxed);
    lastPull_.store(wall, std::memory_order_relaxed);
}

void MediaClock::followWall(Nanos wall) {
    const std::lock_guard lock(mutex_);
    if (sound_) last_ = std::max(last_, soundReading(wall));
    sound_ = false;
    lastRead_ = wall;
    wallOrigin_ = wall - last_;
}

void MediaClock::consumed(int64_t first, int64_t frames, int64_t silence, Nanos wall) {
    const Nanos observed = wall - audioTimeOf(first, rate_);
    const bool pulled = pulled_.load(std::memory_order_relaxed);
    Nanos offset = offset_.load(std::memory_order_relaxed);
    // A pull sooner than half a buffer after the one before is the device filling its queue
    // (after it started, or ran dry): it says nothing of when the sound is heard. A pull later
    // than the device had sound queued for means it did run dry: the sound starts again from
    // there, and the first pull after its queue is full again shows when. One pull off by more
    // than the jitter says little: the device's thread woken late (the device played on from its
    // queue), or the sound server catching up after it was held up itself. Two in a row are the
    // sound going on at another moment, and the clock follows.
    const Nanos late = observed - offset;
    const bool refill =
        wall - lastPull_.load(std::memory_order_relaxed) < audioTimeOf(frames + silence, rate_) / 2;
    if (!pulled || late > std::max(latency_, jumpThreshold)) {
        offset = observed;
        averaged_ = 0;
        offBefore_ = false;
    } else if (!refill) {
        const bool off = std::abs(late) > jumpThreshold;
        if (averaged_ == 0 || (off && offBefore_)) {
            offset = observed;
            averaged_ = 1;
            offBefore_ = false;
        } else if (off) {
            offBefore_ = true;
        } else {
            offBefore_ = false;
            averaged_ = std::min(averaged_ + 1, smoothing);
            offset += late / averaged_;
        }
    }
    // The silence is played before the next frame of the stream, which is heard that much later.
    offset += audioTimeOf(silence, rate_);
    const uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    lastPull_.store(wall, std::memory_order_release);
    pulled_.store(true, std::memory_order_release);
    offset_.store(offset, std::memory_order_release);
    delivered_.store(first + frames, std::memory_order_release);
    sequence_.store(sequence + 2, std::memory_order_release);
}
