// Drums and cymbals from sine sweeps and fixed-seed noise; one-shots played at C-4.
#pragma once

#include "formats/s3m_song.h"

struct KickShape {
    float startHz;
    float endHz;
    float sweepSeconds;  // time constant of the pitch drop
    float decaySeconds;  // time constant of the level
    float click;         // level of the noise transient on the beater
    float seconds;
};

// A drum head (two damped sine modes) under a burst of bright noise.
struct SnareShape {
    float toneHz;
    float toneDecaySeconds;
    float noiseDecaySeconds;
    float noiseLevel;
    float seconds;
};

// High-passed noise at the bright rate: hats, shakers, crashes.
struct NoiseShape {
    float attackSeconds;
    float decaySeconds;
    float highpass;  // 0..1, how much of the low end the one-pole filter removes
    float seconds;
    uint32_t seed;
};

S3mSample makeKickSample(std::string name, const KickShape& shape, uint8_t volume);
S3mSample makeSnareSample(std::string name, const SnareShape& shape, uint8_t volume);
S3mSample makeNoiseSample(std::string name, const NoiseShape& shape, uint8_t volume);
