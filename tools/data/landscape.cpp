/*
 * Generates a seeded mountain skyline and paints it. ridgeLine displaces midpoints of a height
 * line, keeps the middle width columns and rescales them to image rows, where a smaller row is
 * higher. drawRange fills rock from each of those rows down to bottomRow.
 */
#include "data/landscape.h"

#include <algorithm>
#include <cmath>

#include "data/lcg.h"

std::vector<int> ridgeLine(uint32_t seed, int width, int peakRow, int valleyRow) {
    // The span is the smallest power of two, at least 2, that reaches one and a half widths. For
    // example, width 320 gives 512, which leaves 96 unused columns on each side.
    int span = 2;
    while (span < width + width / 2) span *= 2;
    std::vector<double> height(static_cast<size_t>(span) + 1, 0.0);
    Lcg lcg{seed};
    double reach = 1.0;
    // Both ends stay at 0. Each pass sets the midpoint of every segment of length step, and the
    // random offset shrinks by 0.55 per halving.
    for (int step = span; step > 1; step /= 2, reach *= 0.55) {
        for (int i = step / 2; i < span; i += step) {
            height[i] =
                (height[i - step / 2] + height[i + step / 2]) / 2 + randomNoise(lcg) * reach;
        }
    }
    // The middle of the span, away from the pinned ends.
    const auto visible = height.begin() + (span - width) / 2;
    const auto [low, high] = std::minmax_element(visible, visible + width);
    std::vector<int> rows(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        // along is 0 at the highest point and 1 at the lowest. The 1e-9 floor keeps a perfectly
        // flat line from dividing by zero; every column then lands on peakRow.
        const double along = (*high - visible[x]) / std::max(*high - *low, 1e-9);
        rows[x] = peakRow + static_cast<int>(std::lround(along * (valleyRow - peakRow)));
    }
    return rows;
}

void drawRange(Canvas& image, std::span<const int> ridge, int bottomRow,
               const RockColours& colours) {
    constexpr int slopeLitRows = 12;
    const int width = std::min(image.width, static_cast<int>(ridge.size()));
    bottomRow = std::min(bottomRow, image.height);
    for (int x = 0; x < width; ++x) {
        const int top = std::clamp(ridge[x], 0, bottomRow);
        // Neighbours are clamped at the edges. slope is negative when the ridge drops to the
        // right. For example, slope -2 adds a rim mix of 36, which falls linearly to 0 over
        // slopeLitRows rows.
        const int slope = ridge[std::max(x - 1, 0)] - ridge[std::min(x + 1, width - 1)];
        for (int y = top; y < bottomRow; ++y) {
            const int depth = y - top;
            Rgb colour = mixRgb(colours.rock, colours.foot, depth * 255 / (bottomRow - top + 1));
            // The first three rows take the rim at weights 200, 140 and 80.
            if (depth < 3) colour = mixRgb(colour, colours.rim, 200 - depth * 60);
            if (depth < slopeLitRows) {
                colour = mixRgb(
                    colour, colours.rim,
                    std::clamp(-slope * 18, 0, 70) * (slopeLitRows - depth) / slopeLitRows);
            }
            image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
        }
    }
}
