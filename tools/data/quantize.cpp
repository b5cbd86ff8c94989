#include "data/quantize.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Dither reach in 8-bit units: one 6-bit DAC step either way.
constexpr int kDitherAmplitude = 4;

int nearestEntry(const Palette& palette, int firstEntry, int r6, int g6, int b6) {
    int best = firstEntry;
    int bestDistance = INT_MAX;
    for (int entry = firstEntry; entry < 256; ++entry) {
        const int dr = palette[static_cast<size_t>(entry) * 3] - r6;
        const int dg = palette[static_cast<size_t>(entry) * 3 + 1] - g6;
        const int db = palette[static_cast<size_t>(entry) * 3 + 2] - b6;
        // Weighted towards green as the eye is; good enough for picking among ramps.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
    return best;
}

}  // namespace

std::vector<uint8_t> quantizeToPalette(const RgbImage& image, const Palette& palette,
                                       int firstEntry) {
    // Nearest entries cached per 6-bit colour: pictures reuse few colours many times.
    std::vector<int16_t> cache(64 * 64 * 64, -1);
    std::vector<uint8_t> indices(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const size_t at = static_cast<size_t>(y) * image.width + x;
            const int offset = (kBayer4[y & 3][x & 3] * 2 - 15) * kDitherAmplitude / 16;
            const Rgb c = image.pixels[at];
            const int r6 = std::clamp(c.r + offset, 0, 255) >> 2;
            const int g6 = std::clamp(c.g + offset, 0, 255) >> 2;
            const int b6 = std::clamp(c.b + offset, 0, 255) >> 2;
            int16_t& cached = cache[static_cast<size_t>((r6 << 12) | (g6 << 6) | b6)];
            if (cached < 0)
                cached = static_cast<int16_t>(nearestEntry(palette, firstEntry, r6, g6, b6));
            indices[at] = static_cast<uint8_t>(cached);
        }
    }
    return indices;
}

Picture toPicture(const RgbImage& image, const Palette& palette, int firstEntry) {
    return Picture{static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height), palette,
                   quantizeToPalette(image, palette, firstEntry)};
}
