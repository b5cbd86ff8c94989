// The kit's mixer: renders the playing module in the output's format and applies the device's
// master volume. The host pulls from it on the main flow as time passes, between the kit's
// changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/audio_output.h"

namespace openmpt {
class module;
}

inline constexpr uint8_t maxMasterVolume = 64;  // unity gain

struct Mixer final : AudioSource {
    // Forgets any module and starts at full volume in `format`.
    void start(const AudioFormat& format);
    // The module to render from its current position on; null renders silence.
    void play(openmpt::module* module) { playing = module; }
    // Moves the gain to `volume` (0..64) over a short ramp, so a change never clicks.
    void setVolume(uint8_t volume);

    void mix(int16_t* samples, size_t frames) override;

    openmpt::module* playing = nullptr;
    AudioFormat format;

    // Gain in 1/65536 steps of a volume unit: 64 << 16 is unity. During a ramp the gain runs
    // linearly from rampStart to rampTarget over rampFrames sample frames.
    int32_t gain = int32_t{maxMasterVolume} << 16;
    int32_t rampStart = 0;
    int32_t rampTarget = 0;
    uint32_t rampFrames = 1;
    uint32_t rampDone = 0;
};
