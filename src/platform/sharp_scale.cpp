/*
 * Scales an RgbImage to the size already set in the target's width and height. scaleSharp first
 * repeats each source pixel into a block of whole factors, nearest neighbour, in an intermediate
 * image. It then moves that image into the target when the sizes match, and otherwise resamples it
 * linearly with resampleLinear. Only the pixel vector of the target is sized here.
 */
#include "platform/sharp_scale.h"

#include <algorithm>

namespace {

// Linear resampling in 16.16 fixed point, sampling at pixel centres.
void resampleLinear(const RgbImage& source, RgbImage& target) {
    // Source pixels per target pixel in 16.16: 640 wide to 960 gives 640 * 65536 / 960 = 43690,
    // about 0.667.
    const int64_t stepX = (int64_t{source.width} << 16) / target.width;
    const int64_t stepY = (int64_t{source.height} << 16) / target.height;
    for (int y = 0; y < target.height; ++y) {
        // The target pixel centre y + 0.5 maps to source (y + 0.5) * step - 0.5; the clamp keeps
        // the first and last rows from reading outside the image.
        const int64_t fy = std::clamp<int64_t>(y * stepY + stepY / 2 - 0x8000, 0,
                                               (int64_t{source.height} - 1) << 16);
        const int y0 = static_cast<int>(fy >> 16);
        const int y1 = std::min(y0 + 1, source.height - 1);
        // Weights are cut to 8 bits, 0..255, so a blended channel stays below 2^24 and fits in 32
        // bits.
        const uint32_t wy = static_cast<uint32_t>(fy & 0xFFFF) >> 8;
        const uint32_t* row0 = &source.pixels[size_t(y0) * source.width];
        const uint32_t* row1 = &source.pixels[size_t(y1) * source.width];
        uint32_t* out = &target.pixels[size_t(y) * target.width];
        for (int x = 0; x < target.width; ++x) {
            const int64_t fx = std::clamp<int64_t>(x * stepX + stepX / 2 - 0x8000, 0,
                                                   (int64_t{source.width} - 1) << 16);
            const int x0 = static_cast<int>(fx >> 16);
            const int x1 = std::min(x0 + 1, source.width - 1);
            const uint32_t wx = static_cast<uint32_t>(fx & 0xFFFF) >> 8;
            uint32_t result = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t a = (row0[x0] >> shift & 0xFF) * (256 - wx) + (row0[x1] >> shift & 0xFF) * wx;
                const uint32_t b = (row1[x0] >> shift & 0xFF) * (256 - wx) + (row1[x1] >> shift & 0xFF) * wx;
                // The four weights sum to 65536, so adding 0x8000 rounds to nearest; the top byte
                // of result stays 0.
                result |= ((a * (256 - wy) + b * wy + 0x8000) >> 16) << shift;
            }
            out[x] = result;
        }
    }
}

}  // namespace

void scaleSharp(const RgbImage& source, RgbImage& target) {
    target.pixels.resize(size_t(target.width) * target.height);
    // The largest whole factor, at least 1: 320x200 to 1024x768 gives 3 and 3, so 960x600, which
    // is then filtered up to 1024x768.
    const int factorX = std::max(1, target.width / source.width);
    const int factorY = std::max(1, target.height / source.height);
    RgbImage sharp{source.width * factorX, source.height * factorY, {}};
    sharp.pixels.resize(size_t(sharp.width) * sharp.height);
    for (int y = 0; y < sharp.height; ++y) {
        const uint32_t* in = &source.pixels[size_t(y / factorY) * source.width];
        uint32_t* out = &sharp.pixels[size_t(y) * sharp.width];
        for (int x = 0; x < sharp.width; ++x) out[x] = in[x / factorX];
    }
    // For exact multiples the block copy is already the result, and no filtering is needed.
    if (sharp.width == target.width && sharp.height == target.height) {
        target.pixels = std::move(sharp.pixels);
    } else {
        resampleLinear(sharp, target);
    }
}
