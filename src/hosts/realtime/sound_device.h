// A sound output that plays in real time on a thread of its own (the system's sound through SDL).
// The real-time host feeds it through a ring and lets what it takes drive the media clock.
#pragma once

#include <cstdint>

#include "machine/audio_output.h"
#include "machine/nanos.h"

struct SoundDevice {
    virtual ~SoundDevice() = default;
    virtual const char* name() const = 0;
    // Starts pulling from `source` on the device's own thread, `bufferFrames` frames at a time;
    // false if the device cannot be opened.
    virtual bool open(const AudioFormat& format, uint32_t bufferFrames, AudioSource& source) = 0;
    // Waits for the device thread's last pull: nothing is pulled once this returns.
    virtual void close() = 0;
    // About how long after a pull begins the first frame it takes is heard.
    virtual Nanos latency(uint32_t rate, uint32_t bufferFrames) const = 0;
};

// Sample frames a device takes at a time at `rate`: the largest power of two (which SDL asks for)
// that holds at most a tenth of a second, at least 256. A show nobody plays along with can afford
// that much: it keeps the sound whole when the machine is busy, where 20 ms ran dry again and
// again.
uint32_t soundBufferFrames(uint32_t rate);
