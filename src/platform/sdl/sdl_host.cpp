/*
 * Implements Host on the show thread: time is nanoseconds since construction on a steady clock,
 * frames go out through FrameHandover and keys come in through KeyHandover. One mutex and
 * condition variable carry the quit request, so sleepUntil ends early once requestQuit is called
 * from any thread and pollInput reports the kept status.
 */
#include "platform/sdl/sdl_host.h"

#include <cstdio>
#include <utility>

SdlHost::SdlHost(FrameHandover& frames, KeyHandover& keys, std::span<AudioOutput* const> outputs,
                 std::function<void()> frameReady)
    : frames_(frames), keys_(keys), outputs_(outputs), frameReady_(std::move(frameReady)) {}

void SdlHost::requestQuit(int status) {
    {
        const std::lock_guard lock(quitMutex_);
        // Only the first status is stored; later requests merely wake waiters again.
        if (!quitStatus_) quitStatus_ = status;
    }
    quitRequested_.notify_all();
}

Nanos SdlHost::now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
}

// The machine computes every deadline as start + n x period, so oversleeping by the scheduler's
// latency never accumulates: the next deadline is still where it belongs.
void SdlHost::sleepUntil(Nanos deadline) {
    std::unique_lock lock(quitMutex_);
    // Returns at the deadline or once a quit status is set; the predicate also catches a request
    // made before the wait began.
    quitRequested_.wait_until(lock, start_ + std::chrono::nanoseconds(deadline),
                              [this] { return quitStatus_.has_value(); });
}

void SdlHost::latchFrame(const Display& display, bool /*ticked*/, uint32_t /*ticks*/) {
    // frameReady_ runs only when publish handed a changed frame over, so a still picture wakes
    // nobody.
    if (frames_.publish(display) && frameReady_) frameReady_();
}

std::optional<int> SdlHost::pollInput(KeyBuffer& keys, uint32_t /*ticks*/) {
    keys_.moveInto(keys);
    const std::lock_guard lock(quitMutex_);
    return quitStatus_;
}

std::time_t SdlHost::timeOfDay() {
    return std::time(nullptr);
}

void SdlHost::writeOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushed at each call so the text appears as soon as the show writes it.
    std::fflush(stdout);
}

void SdlHost::writeErr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

std::span<AudioOutput* const> SdlHost::audioOutputs() {
    return outputs_;
}
