/*
 * Pulls frames from the playing libopenmpt module into the output buffer and pads any shortfall
 * with silence. It then scales each frame by a gain that ramps linearly toward the master volume,
 * and quantises the result when the output is 8-bit.
 */
#include "machine/kit/mixer.h"

#include <algorithm>
#include <libopenmpt/libopenmpt.hpp>

namespace {

// With gain at 64 << 16, the product is shifted right by 22, so a sample of 1000 comes out as
// 1000; a gain of 32 << 16 halves it to 500.
constexpr int gainShift = 16 + 6;  // 16 fraction bits, then 64 = unity
constexpr uint32_t rampMilliseconds = 5;

size_t render(openmpt::module& module, const AudioFormat& format, int16_t* samples, size_t frames) {
    const auto rate = static_cast<int32_t>(format.rate);
    size_t done = 0;
    // A read stops short only at the end of a song that does not repeat; zero frames means
    // nothing more will come.
    while (done < frames) {
        int16_t* at = samples + done * format.channels;
        const size_t got = format.channels == 2
                               ? module.read_interleaved_stereo(rate, frames - done, at)
                               : module.read(rate, frames - done, at);
        if (got == 0) break;
        done += got;
    }
    return done;
}

// 8-bit output keeps the 16-bit sample word with the low byte cleared, rounded to nearest.
int16_t quantise8(int16_t sample) {
    // The clamp stops 0x7FC0 + 0x80 from overflowing and gives 0x7F00; 0x1234 becomes 0x12B4, then
    // 0x1200.
    const int32_t rounded = std::min<int32_t>(sample + 0x80, INT16_MAX);
    return static_cast<int16_t>(rounded & ~0xFF);
}

}  // namespace

void Mixer::start(const AudioFormat& newFormat) {
    format = newFormat;
    playing = nullptr;
    gain = int32_t{maxMasterVolume} << 16;
    // At 44100 Hz the ramp lasts 44100 * 5 / 1000 = 220 frames. Rates under 200 Hz would give 0,
    // so the minimum of 1 frame keeps the division in mix defined.
    rampFrames = std::max<uint32_t>(1, format.rate * rampMilliseconds / 1000);
    rampDone = rampFrames;
    rampStart = rampTarget = gain;
}

void Mixer::setVolume(uint8_t volume) {
    // The ramp starts from the current gain, so a change made mid-ramp carries on from where the
    // gain stood, without a jump.
    rampStart = gain;
    rampTarget = int32_t{std::min(volume, maxMasterVolume)} << 16;
    rampDone = 0;
}

void Mixer::mix(int16_t* samples, size_t frames) {
    const size_t sampleCount = frames * format.channels;
    const size_t rendered = playing ? render(*playing, format, samples, frames) : 0;
    std::fill(samples + rendered * format.channels, samples + sampleCount, int16_t{0});

    for (size_t frame = 0; frame < frames; ++frame) {
        // A ramp from 64 << 16 to 32 << 16 over 220 frames reaches 48 << 16 after 110 frames.
        if (rampDone < rampFrames) {
            ++rampDone;
            gain = rampStart +
                   static_cast<int32_t>(int64_t{rampTarget - rampStart} * rampDone / rampFrames);
        }
        int16_t* at = samples + frame * format.channels;
        for (uint8_t channel = 0; channel < format.channels; ++channel) {
            // The product is taken in 64 bits, because a full 16-bit sample times a gain of up to
            // 64 << 16 overflows 32 bits.
            int16_t sample = static_cast<int16_t>((int64_t{at[channel]} * gain) >> gainShift);
            at[channel] = format.bits == 8 ? quantise8(sample) : sample;
        }
    }
}
