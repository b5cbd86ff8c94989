// The host the show thread runs on in the window: real time from a steady clock, frames and key
// presses through the hand-overs, the process's own output streams. It knows nothing of SDL; the
// window thread drives it through the hand-overs, requestQuit and the frame-ready callback.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

#include "platform/host.h"
#include "platform/sdl/frame_handover.h"
#include "platform/sdl/key_handover.h"

class SdlHost final : public Host {
public:
    // `frameReady` is called on the show thread after a new frame has been handed over.
    SdlHost(FrameHandover& frames, KeyHandover& keys, std::span<AudioOutput* const> outputs,
            std::function<void()> frameReady);

    // Any thread: the run ends with `status` at the show thread's next sync point, and a wait in
    // progress ends early for it. The first request's status is kept.
    void requestQuit(int status);

    Nanos now() override;
    void sleepUntil(Nanos deadline) override;
    void latchFrame(const Display& display, bool ticked, uint32_t ticks) override;
    std::optional<int> pollInput(KeyBuffer& keys, uint32_t ticks) override;
    std::time_t timeOfDay() override;
    void writeOut(std::string_view text) override;
    void writeErr(std::string_view text) override;
    std::span<AudioOutput* const> audioOutputs() override;

private:
    using Clock = std::chrono::steady_clock;

    FrameHandover& frames_;
    KeyHandover& keys_;
    std::span<AudioOutput* const> outputs_;
    std::function<void()> frameReady_;
    const Clock::time_point start_ = Clock::now();

    std::mutex quitMutex_;
    std::condition_variable quitRequested_;
    std::optional<int> quitStatus_;
};
