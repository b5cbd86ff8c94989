// The host the show thread runs on in the window: the emulated machine's time advances only when
// the main flow waits, as on the headless host, and each wait lasts until the media clock says
// the time has come. The show runs a little ahead of what is seen and heard (the lead): its frames
// wait in the frame queue and its music in the sound ring until the clock reaches them, so a late
// wake-up of its thread is never seen, and the music is mixed on the main flow exactly as in a
// headless run. It knows nothing of SDL: the window thread drives it through the frame queue, the
// key hand-over and requestQuit, and the sound device pulls from its ring.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

#include "hosts/audio_timeline.h"
#include "machine/host.h"
#include "hosts/realtime/audio_ring.h"
#include "hosts/realtime/frame_queue.h"
#include "hosts/realtime/key_handover.h"
#include "hosts/realtime/media_clock.h"
#include "hosts/realtime/sound_device.h"

// Wall time of the real-time host and its window: a steady clock, in nanoseconds.
Nanos wallNow();

class RealtimeHost final : public Host {
public:
    // How the show passes the time until a wall time: a host with a thread of its own for the
    // show sleeps (the default); a host with one thread for everything (a web page) presents
    // frames and takes events meanwhile, and gives the thread back to the browser.
    using Nap = std::function<void(Nanos wall)>;

    // `device` (may be null: no sound output) is offered to the set-up. `frameWaiting` is called
    // on the show thread when a frame arrives in an empty queue. `nap`, when given, replaces
    // sleeping; a quit requested meanwhile still ends the wait.
    RealtimeHost(FrameQueue& frames, KeyHandover& keys, MediaClock& clock, SoundDevice* device,
                 std::function<void()> frameWaiting, Nap nap = nullptr);

    // Any thread: the run ends with `status` at the show thread's next sync point, and a wait in
    // progress ends early for it. The first request's status is kept.
    void requestQuit(int status);
    bool quitRequested();

    // How far the show runs ahead of what is seen and heard.
    Nanos lead() const;

    Nanos now() override;
    void sleepUntil(Nanos deadline) override;
    void latchFrame(const Display& display, bool ticked, uint32_t ticks) override;
    std::optional<int> pollInput(KeyBuffer& keys, uint32_t ticks) override;
    std::time_t timeOfDay() override;
    void writeOut(std::string_view text) override;
    void writeErr(std::string_view text) override;
    std::span<AudioOutput* const> audioOutputs() override;

private:
    // What the kit opens: the sound device behind the ring.
    struct Output final : AudioOutput {
        explicit Output(RealtimeHost& host) : host(host) {}
        const char* name() const override { return host.device_->name(); }
        bool open(const AudioFormat& format, AudioSource& source) override;
        void close() override;
        RealtimeHost& host;
    };
    // What the device pulls: the ring's frames, and the clock learns when they went.
    struct Feed final : AudioSource {
        explicit Feed(RealtimeHost& host) : host(host) {}
        void mix(int16_t* samples, size_t frames) override;
        RealtimeHost& host;
    };

    void feedSound(Nanos deadline);
    // Waits until the media clock reaches `time`; false when a quit cut the wait short.
    bool waitForClock(Nanos time);
    // Sleeps until wall time `wall` or a quit request; false on the request.
    bool sleepUntilWall(Nanos wall);

    FrameQueue& frames_;
    KeyHandover& keys_;
    MediaClock& clock_;
    SoundDevice* device_;
    std::function<void()> frameWaiting_;
    Nap nap_;
    Nanos now_ = 0;

    Output output_{*this};
    Feed feed_{*this};
    AudioOutput* outputs_[1] = {&output_};
    PulledAudio pulled_;
    AudioRing ring_;
    Nanos soundLead_ = 0;  // while the sound is open; without it the lead is short

    std::mutex quitMutex_;
    std::condition_variable quitRequested_;
    std::optional<int> quitStatus_;
};
