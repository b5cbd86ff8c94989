/*
 * Three percussion samples synthesized from float formulas and handed to packSample with no loop.
 * Each generator seeds its own Lcg with a fixed value, so every run produces the same samples.
 * Every generator multiplies its frames by tailFade.
 */
#include "data/drum_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "data/lcg.h"
#include "data/sample_pack.h"

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Truncates: a fraction of a frame is dropped.
size_t frameCount(float seconds, uint32_t rate) {
    return static_cast<size_t>(seconds * static_cast<float>(rate));
}

// The last few milliseconds fade to silence, so a one-shot never ends on a click.
float tailFade(size_t frame, size_t length, uint32_t rate) {
    // rate / 200 is 5 ms, so 110 frames at 22050 Hz. Needs frame < length.
    const size_t fadeFrames = rate / 200;
    const size_t left = length - frame;
    return left >= fadeFrames ? 1.0f : static_cast<float>(left) / static_cast<float>(fadeFrames);
}

}  // namespace

S3mSample makeKickSample(std::string name, const KickShape& shape, uint8_t volume) {
    const size_t length = frameCount(shape.seconds, toneRate);
    std::vector<float> frames(length);
    Lcg lcg{0x4B1C0001u};
    double phase = 0.0;
    for (size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / toneRate;
        // The pitch falls exponentially from startHz towards endHz. At t = sweepSeconds it has
        // covered about 63% of the drop.
        const double hz =
            shape.endHz + (shape.startHz - shape.endHz) * std::exp(-t / shape.sweepSeconds);
        // The phase is accumulated rather than computed as hz·t, so the changing pitch does not
        // jump the waveform.
        phase += twoPi * hz / toneRate;
        const double body = std::sin(phase) * std::exp(-t / shape.decaySeconds);
        // A noise burst that decays with a 4 ms time constant gives the beater's attack.
        const double click = shape.click * randomNoise(lcg) * std::exp(-t / 0.004);
        frames[n] = static_cast<float>(body + click) * tailFade(n, length, toneRate);
    }
    return packSample(std::move(name), frames, toneRate, volume, std::nullopt);
}

S3mSample makeSnareSample(std::string name, const SnareShape& shape, uint8_t volume) {
    const size_t length = frameCount(shape.seconds, toneRate);
    std::vector<float> frames(length);
    Lcg lcg{0x5A4E0001u};
    float previous = 0.0f;
    for (size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / toneRate;
        // The second mode of a drum head sits near 1.6 times the first.
        const double head = (std::sin(twoPi * shape.toneHz * t) +
                             0.5 * std::sin(twoPi * shape.toneHz * 1.59 * t)) *
                            std::exp(-t / shape.toneDecaySeconds);
        const float white = randomNoise(lcg);
        // Subtracting part of the previous sample tilts the noise towards high frequencies.
        const float bright = white - 0.6f * previous;
        previous = white;
        const double wires = shape.noiseLevel * bright * std::exp(-t / shape.noiseDecaySeconds);
        frames[n] = static_cast<float>(head + wires) * tailFade(n, length, toneRate);
    }
    return packSample(std::move(name), frames, toneRate, volume, std::nullopt);
}

S3mSample makeNoiseSample(std::string name, const NoiseShape& shape, uint8_t volume) {
    const size_t length = frameCount(shape.seconds, brightRate);
    std::vector<float> frames(length);
    Lcg lcg{shape.seed};
    float lowpassed = 0.0f;
    for (size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / brightRate;
        const float white = randomNoise(lcg);
        // One-pole lowpass: each step moves halfway to the new sample.
        lowpassed += 0.5f * (white - lowpassed);
        // Taking the lowpassed part away leaves the brighter part; highpass 0 keeps the white
        // noise unchanged.
        const float noise = white - shape.highpass * lowpassed;
        const double attack =
            shape.attackSeconds > 0.0f ? std::min(1.0, t / shape.attackSeconds) : 1.0;
        frames[n] = static_cast<float>(noise * attack * std::exp(-t / shape.decaySeconds)) *
                    tailFade(n, length, brightRate);
    }
    return packSample(std::move(name), frames, brightRate, volume, std::nullopt);
}
