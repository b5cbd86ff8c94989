// The fixed-seed generator behind every "random" star, spore and noise sample, so the generated
// data comes out byte-identical on every run.
#pragma once

#include <cstdint>

struct Lcg {
    uint32_t state;
};

// Numerical Recipes constants; the top bits are the well-mixed ones.
inline uint32_t nextRandom(Lcg& lcg) {
    lcg.state = lcg.state * 1664525u + 1013904223u;
    return lcg.state;
}

// 0 .. bound-1
inline int randomBelow(Lcg& lcg, int bound) {
    return static_cast<int>((uint64_t{nextRandom(lcg) >> 8} * static_cast<uint32_t>(bound)) >> 24);
}

// White noise in -1..1.
inline float randomNoise(Lcg& lcg) {
    return static_cast<float>(static_cast<int32_t>(nextRandom(lcg))) / 2147483648.0f;
}
