// The seam between the music kit's mixer and a host's sound output. The host pulls mixed audio
// from the source on the main flow as the emulated machine's time advances, so the kit's changes
// (a module started, the volume lowered) land on the sample where they were made, with no lock.
#pragma once

#include <cstddef>
#include <cstdint>

struct AudioFormat {
    uint32_t rate = 44100;
    uint8_t channels = 2;  // 1 or 2
    uint8_t bits = 16;     // 8 or 16: the mixer quantises 8-bit output, samples stay int16
};

struct AudioSource {
    virtual ~AudioSource() = default;
    // Fills `frames` interleaved sample frames.
    virtual void mix(int16_t* samples, size_t frames) = 0;
};

struct AudioOutput {
    virtual ~AudioOutput() = default;
    virtual const char* name() const = 0;
    // Starts pulling from `source` in `format`; false if the output cannot be opened.
    virtual bool open(const AudioFormat& format, AudioSource& source) = 0;
    // Stops pulling; nothing is pulled from the source once this returns.
    virtual void close() = 0;
};
