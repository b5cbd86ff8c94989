// Audio as time passes on the emulated machine: a host pulls from the kit's mixer exactly the
// sample frames that belong to each interval of its time, so that where the intervals fall (one
// retrace at a time, a capture's sections, a real-time host's waits) never changes a sample.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "machine/audio_output.h"
#include "machine/nanos.h"

// Sample frames from time 0 to `t` at `rate`, rounded down.
int64_t audioFramesAt(Nanos t, uint32_t rate);
// When frame `frame` of a stream at `rate` begins, rounded down.
Nanos audioTimeOf(int64_t frame, uint32_t rate);

struct PulledAudio {
    AudioFormat format;
    AudioSource* source = nullptr;  // null while no output is open: nothing is mixed
    std::vector<int16_t> samples;   // the last interval's, interleaved; kept for the next

    // Mixes the frames of [from, to) and returns them (empty without a source).
    std::span<const int16_t> pull(Nanos from, Nanos to);
};
