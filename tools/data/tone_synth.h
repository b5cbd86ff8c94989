// Pitched instruments, built so that their sustained part loops without a seam: every partial
// completes a whole number of cycles in the loop, and the envelopes have settled before it.
#pragma once

#include <vector>

#include "formats/s3m_song.h"

enum class Wave { saw, square, triangle };

struct Oscillator {
    Wave wave;
    int cyclesPerLoop;  // sets pitch and, between oscillators, the detune
    float level;
};

// Additive synthesis through a lowpass whose corner (in harmonics) moves from brightStart to
// brightSustain with the amplitude envelope: attack, decay to sustain, then the loop. A sustain
// of 0 makes a one-shot that rings out over the decay instead.
struct ToneShape {
    int loopFrames;
    std::vector<Oscillator> oscillators;
    int attackFrames;
    int decayFrames;
    float sustain;
    float brightStart;
    float brightSustain;
};

// Two-operator FM over one cycle of cycleFrames: a modulator at a whole-number ratio keeps the
// cycle periodic, so the tail can loop on its last cycle. The index follows the envelope.
struct FmShape {
    int cycleFrames;
    int modulatorRatio;
    float indexStart;
    float indexSustain;
    int attackFrames;
    int decayFrames;
    float sustain;
};

S3mSample makeToneSample(std::string name, const ToneShape& shape, uint8_t volume);
S3mSample makeFmSample(std::string name, const FmShape& shape, uint8_t volume);
