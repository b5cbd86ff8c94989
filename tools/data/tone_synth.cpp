/*
 * Builds pitched samples as float frames and hands them to packSample, with a loop start whenever
 * there is a sustain. Both synthesis routines share the same helpers: an envelope curve, a frame
 * count of attack plus decay plus one loop, and a loop start placed right after the decay.
 * makeToneSample sums band-limited Fourier partials from a one-loop sine table, filtered by a
 * lowpass that moves with the decay. makeFmSample evaluates two-operator FM directly per frame,
 * with the modulation index moving the same way.
 */
#include "data/tone_synth.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "data/sample_pack.h"

namespace {

// 0 at the start of the decay to 1 at its end, on a curve that leaves fast and lands softly.
float decayWeight(int frame, int attackFrames, int decayFrames) {
    // Halfway through the decay t is 0.5, so the weight is 1 - 0.125 = 0.875.
    if (frame < attackFrames) return 0.0f;
    if (frame >= attackFrames + decayFrames) return 1.0f;
    const float t = static_cast<float>(frame - attackFrames) / static_cast<float>(decayFrames);
    const float remaining = 1.0f - t;
    return 1.0f - remaining * remaining * remaining;
}

float amplitudeAt(int frame, int attackFrames, int decayFrames, float sustain) {
    // Linear rise from 0 to 1 over the attack, then from 1 toward sustain as the decay weight
    // grows; once the decay is over the level equals sustain.
    if (frame < attackFrames) return static_cast<float>(frame) / static_cast<float>(attackFrames);
    return 1.0f + (sustain - 1.0f) * decayWeight(frame, attackFrames, decayFrames);
}

float harmonicLevel(Wave wave, int harmonic) {
    const float k = static_cast<float>(harmonic);
    // Fourier amplitudes of each wave: saw 1/k; square odd harmonics at 1/k; triangle odd
    // harmonics at 1/k² with alternating sign (k=1 positive, 3 negative, 5 positive).
    switch (wave) {
        case Wave::saw:
            return 1.0f / k;
        case Wave::square:
            return harmonic % 2 == 1 ? 1.0f / k : 0.0f;
        case Wave::triangle:
            return harmonic % 2 == 1 ? ((harmonic / 2) % 2 == 0 ? 1.0f : -1.0f) / (k * k) : 0.0f;
    }
    return 0.0f;
}

int soundingFrames(int attackFrames, int decayFrames, float sustain, int loopFrames) {
    // A one-shot (sustain 0) ends with its decay and gets no looped tail.
    return attackFrames + decayFrames + (sustain > 0.0f ? loopFrames : 0);
}

std::optional<uint32_t> loopStart(int attackFrames, int decayFrames, float sustain) {
    if (sustain <= 0.0f) return std::nullopt;
    return static_cast<uint32_t>(attackFrames + decayFrames);
}

}  // namespace

S3mSample makeToneSample(std::string name, const ToneShape& shape, uint8_t volume) {
    const int length =
        soundingFrames(shape.attackFrames, shape.decayFrames, shape.sustain, shape.loopFrames);
    // One period over the whole loop; indexing it with integer phases makes every partial complete
    // whole cycles in the loop.
    std::vector<float> sine(static_cast<size_t>(shape.loopFrames));
    for (int i = 0; i < shape.loopFrames; ++i) {
        sine[static_cast<size_t>(i)] =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * i / shape.loopFrames));
    }
    std::vector<float> frames(static_cast<size_t>(length));
    for (int n = 0; n < length; ++n) {
        const float weight = decayWeight(n, shape.attackFrames, shape.decayFrames);
        const float bright = shape.brightStart + (shape.brightSustain - shape.brightStart) * weight;
        float sum = 0.0f;
        for (const Oscillator& osc : shape.oscillators) {
            // Partials stop below the sample's own Nyquist limit.
            for (int k = 1; 2 * k * osc.cyclesPerLoop < shape.loopFrames; ++k) {
                // The lowpass gain is 1/sqrt(1 + (k/bright)^4): a harmonic at the corner gets
                // about 0.71, and one at twice the corner gets about 0.24.
                const float ratio = static_cast<float>(k) / bright;
                const float lowpass = 1.0f / std::sqrt(1.0f + ratio * ratio * ratio * ratio);
                // The phase is computed exactly in 64 bits as k·cycles·n modulo loopFrames, so the
                // table index never drifts and the product cannot overflow.
                const uint64_t phase = uint64_t{static_cast<uint32_t>(k * osc.cyclesPerLoop)} *
                                       static_cast<uint32_t>(n) %
                                       static_cast<uint32_t>(shape.loopFrames);
                sum += osc.level * harmonicLevel(osc.wave, k) * lowpass * sine[phase];
            }
        }
        frames[static_cast<size_t>(n)] =
            sum * amplitudeAt(n, shape.attackFrames, shape.decayFrames, shape.sustain);
    }
    return packSample(std::move(name), frames, toneRate, volume,
                      loopStart(shape.attackFrames, shape.decayFrames, shape.sustain));
}

S3mSample makeFmSample(std::string name, const FmShape& shape, uint8_t volume) {
    const int length =
        soundingFrames(shape.attackFrames, shape.decayFrames, shape.sustain, shape.cycleFrames);
    std::vector<float> frames(static_cast<size_t>(length));
    for (int n = 0; n < length; ++n) {
        const float weight = decayWeight(n, shape.attackFrames, shape.decayFrames);
        // The modulation index moves from indexStart to indexSustain on the same decay curve as
        // the amplitude.
        const double index = shape.indexStart + (shape.indexSustain - shape.indexStart) * weight;
        // Phase wrapped to one cycle so long samples keep full precision.
        const double phase = 2.0 * std::numbers::pi * (n % shape.cycleFrames) / shape.cycleFrames;
        // Because the modulator runs modulatorRatio whole cycles per carrier cycle, the waveform
        // repeats every cycleFrames frames.
        const double value = std::sin(phase + index * std::sin(phase * shape.modulatorRatio));
        frames[static_cast<size_t>(n)] =
            static_cast<float>(value) *
            amplitudeAt(n, shape.attackFrames, shape.decayFrames, shape.sustain);
    }
    return packSample(std::move(name), frames, toneRate, volume,
                      loopStart(shape.attackFrames, shape.decayFrames, shape.sustain));
}
