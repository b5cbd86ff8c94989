#include "hosts/realtime/realtime_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

// Without sound the show runs this far ahead of the wall clock: late wake-ups of its thread up to
// this long are never seen.
constexpr Nanos wallLead = 50'000'000;
// With sound, the show stays ahead of the device by a buffer being played, one being taken and
// this much more for late wake-ups of its own thread. The device takes a whole buffer at once, so
// this is all the lateness the show's thread may have: on two cores kept busy by other work, it
// has been woken 60 to 150 ms late.
constexpr Nanos soundMargin = 160'000'000;
// A wait looks at the clock again after this long at most (the clock may hold, waiting for the
// device), and never sooner than this.
constexpr Nanos longestNap = 100'000'000;
constexpr Nanos shortestNap = 1'000'000;

}  // namespace

Nanos wallNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RealtimeHost::RealtimeHost(FrameQueue& frames, KeyHandover& keys, MediaClock& clock,
                           SoundDevice* device, std::function<void()> frameWaiting, Nap nap)
    : frames_(frames),
      keys_(keys),
      clock_(clock),
      device_(device),
      frameWaiting_(std::move(frameWaiting)),
      nap_(std::move(nap)) {}

void RealtimeHost::requestQuit(int status) {
    {
        const std::lock_guard lock(quitMutex_);
        if (!quitStatus_) quitStatus_ = status;
    }
    quitRequested_.notify_all();
}

bool RealtimeHost::quitRequested() {
    const std::lock_guard lock(quitMutex_);
    return quitStatus_.has_value();
}

Nanos RealtimeHost::lead() const {
    return pulled_.source != nullptr ? soundLead_ : wallLead;
}

Nanos RealtimeHost::now() {
    return now_;
}

// The music of the interval is mixed before the wait, with the kit as the main flow left it, so
// the device finds it in the ring as early as possible; the machine's time then moves to the
// deadline when the clock is a lead away from it.
void RealtimeHost::sleepUntil(Nanos deadline) {
    if (deadline <= now_) return;
    feedSound(deadline);
    waitForClock(deadline - lead());
    now_ = deadline;
    clock_.produced(now_);
}

void RealtimeHost::feedSound(Nanos deadline) {
    const std::span<const int16_t> mixed = pulled_.pull(now_, deadline);
    const size_t frames = mixed.size() / pulled_.format.channels;
    if (frames == 0) return;
    // The ring holds twice the lead, so it fills up only while the device takes nothing.
    while (ring_.capacity() - ring_.filled() < frames) {
        if (!sleepUntilWall(wallNow() + 5 * shortestNap)) return;
    }
    ring_.write(mixed.data(), frames);
}

bool RealtimeHost::waitForClock(Nanos time) {
    for (;;) {
        const Nanos wall = wallNow();
        if (clock_.now(wall) >= time) return true;
        const Nanos due = clock_.wallTimeOf(time, wall);
        if (!sleepUntilWall(std::clamp(due, wall + shortestNap, wall + longestNap))) return false;
    }
}

bool RealtimeHost::sleepUntilWall(Nanos wall) {
    if (nap_) {
        nap_(wall);
        return !quitRequested();
    }
    const std::chrono::steady_clock::time_point until{std::chrono::nanoseconds(wall)};
    std::unique_lock lock(quitMutex_);
    return !quitRequested_.wait_until(lock, until, [this] { return quitStatus_.has_value(); });
}

void RealtimeHost::latchFrame(const Display& display, bool /*ticked*/, uint32_t /*ticks*/) {
    if (frames_.publish(display, now_) && frameWaiting_) frameWaiting_();
}

std::optional<int> RealtimeHost::pollInput(KeyBuffer& keys, uint32_t /*ticks*/) {
    keys_.moveInto(keys);
    const std::lock_guard lock(quitMutex_);
    return quitStatus_;
}

std::time_t RealtimeHost::timeOfDay() {
    return std::time(nullptr);
}

void RealtimeHost::writeOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void RealtimeHost::writeErr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

std::span<AudioOutput* const> RealtimeHost::audioOutputs() {
    return {outputs_, device_ != nullptr ? 1u : 0u};
}

// Stream frame 0 of the ring is the machine's present moment: the first interval mixed after
// this starts there.
bool RealtimeHost::Output::open(const AudioFormat& format, AudioSource& source) {
    const uint32_t bufferFrames = soundBufferFrames(format.rate);
    const Nanos latency = host.device_->latency(format.rate, bufferFrames);
    host.soundLead_ = audioTimeOf(bufferFrames, format.rate) + latency + soundMargin;
    host.ring_.reset(static_cast<size_t>(audioFramesAt(2 * host.soundLead_, format.rate)),
                     format.channels);
    host.clock_.followSound(host.now_, format.rate, latency, wallNow());
    if (!host.device_->open(format, bufferFrames, host.feed_)) {
        host.clock_.followWall(wallNow());
        return false;
    }
    host.pulled_.format = format;
    host.pulled_.source = &source;
    return true;
}

void RealtimeHost::Output::close() {
    host.device_->close();
    host.pulled_.source = nullptr;
    host.clock_.followWall(wallNow());
}

void RealtimeHost::Feed::mix(int16_t* samples, size_t frames) {
    int64_t first = 0;
    const size_t taken = host.ring_.read(samples, frames, first);
    host.clock_.consumed(first, static_cast<int64_t>(taken), static_cast<int64_t>(frames - taken),
                         wallNow());
}
