// The seam between the music kit's mixer and a host's sound output. The output pulls mixed audio
// from its source, on its own thread (a real device) or as time advances (the headless runner).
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
    // Fills `frames` interleaved sample frames. Called with the output locked.
    virtual void mix(int16_t* samples, size_t frames) = 0;
};

struct AudioOutput {
    virtual ~AudioOutput() = default;
    virtual const char* name() const = 0;
    // Starts pulling from `source` in `format`; false if the output cannot be opened.
    virtual bool open(const AudioFormat& format, AudioSource& source) = 0;
    virtual void close() = 0;
    // Held around every change the main flow makes to what the source mixes.
    virtual void lock() = 0;
    virtual void unlock() = 0;
};
