/*
 * Scales float frames so the loudest one reaches ±127, then stores each as unsigned 8-bit by
 * adding 128. A silent frame becomes 128.
 */
#include "data/sample_pack.h"

#include <algorithm>
#include <cmath>

S3mSample packSample(std::string name, std::span<const float> frames, uint32_t c2Spd,
                     uint8_t volume, std::optional<uint32_t> loopBegin) {
    // Starting above zero keeps the division finite for all-silent input, where every frame packs
    // to 128.
    float peak = 1e-6f;
    for (const float frame : frames) peak = std::max(peak, std::fabs(frame));
    S3mSample sample;
    sample.name = std::move(name);
    sample.c2Spd = c2Spd;
    sample.volume = volume;
    sample.data.reserve(frames.size());
    for (const float frame : frames) {
        const long level = std::lround(frame / peak * 127.0f);
        sample.data.push_back(static_cast<uint8_t>(std::clamp(level, -127L, 127L) + 128));
    }
    if (loopBegin) {
        sample.loop = true;
        sample.loopBegin = *loopBegin;
        sample.loopEnd = static_cast<uint32_t>(frames.size());
    }
    return sample;
}
