// The virtual-time host: time advances only when the main flow waits, so a run is deterministic
// and as fast as the machine allows. Audio is mixed for exactly the time that passes.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hosts/audio_timeline.h"
#include "machine/host.h"

// A key press delivered once the frame timer has ticked `tick` times and `retrace` retraces have
// been shown (the sound set-up runs before the timer starts, so its keys are placed by retrace).
struct ScriptedKey {
    uint32_t tick = 0;
    uint64_t retrace = 0;
    KeyPress key;
};

struct HeadlessOptions {
    std::vector<ScriptedKey> keys;
    std::time_t timeOfDay = 0;
    // Called for every retrace that followed a tick, with the frame the beam shows.
    std::function<void(const Display&, uint32_t tick)> onTickFrame;
    // Called for every retrace (set-up screens included).
    std::function<void(const Display&)> onRetrace;
    // Called as each part of the show begins.
    std::function<void(const char* name)> onScene;
    // Ends the run (status 0) once the frame timer has ticked past this (0: never).
    uint32_t stopAfterTick = 0;
    bool keepAudio = false;  // collect the mixed samples in `audio`
    // Called with the samples of each interval as it is mixed (interleaved, in that format).
    std::function<void(const AudioFormat&, std::span<const int16_t>)> onAudio;
    bool echo = false;  // also write the show's output to this process's stdout and stderr
    // Virtual seconds without a tick (or a key) after which a wait is declared stuck.
    uint32_t stuckSeconds = 600;
};

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(HeadlessOptions options);

    Nanos now() override;
    void sleepUntil(Nanos deadline) override;
    void latchFrame(const Display& display, bool ticked, uint32_t ticks) override;
    std::optional<int> pollInput(KeyBuffer& keys, uint32_t ticks) override;
    std::time_t timeOfDay() override;
    void sceneStarted(const char* name) override;
    void writeOut(std::string_view text) override;
    void writeErr(std::string_view text) override;
    std::span<AudioOutput* const> audioOutputs() override;

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    // Interleaved samples mixed so far (when keepAudio), in audioFormat().
    const std::vector<int16_t>& audio() const { return audio_; }
    // When the kit opened the output: audio()[0] belongs to this moment (-1: never opened).
    Nanos audioStart() const { return audioStart_; }
    // The format the kit opened the output with (the default format when it never did).
    const AudioFormat& audioFormat() const { return output_.pulled.format; }

    // Exit status of a run whose waits could make no more progress.
    static constexpr int stuckStatus = 3;

private:
    // The runner's sound output: it pulls, as virtual time passes, exactly the audio that belongs
    // to that time.
    struct Output final : AudioOutput {
        const char* name() const override { return "Virtual Mixer Output"; }
        bool open(const AudioFormat& format, AudioSource& source) override;
        void close() override { pulled.source = nullptr; }

        PulledAudio pulled;
    };

    void mixUntil(Nanos deadline);

    HeadlessOptions options_;
    Nanos now_ = 0;
    Nanos lastProgress_ = 0;
    uint32_t lastTicks_ = 0;
    uint64_t retraces_ = 0;
    Nanos audioStart_ = -1;
    size_t nextKey_ = 0;
    std::string out_;
    std::string err_;
    std::vector<int16_t> audio_;
    Output output_;
    AudioOutput* outputs_[1] = {&output_};
};
