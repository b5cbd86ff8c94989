#include "hosts/sharp_scale.h"

#include <algorithm>

namespace {

// Sampling taps for one axis: the source is first repeated `factor` times (nearest neighbour),
// then that enlarged line is sampled linearly at the centres of the target's pixels, in 8.8
// fixed point.
void prepareAxis(std::vector<SharpScaler::Tap>& taps, int source, int target) {
    const int factor = std::max(1, target / source);
    const int64_t sharp = int64_t{source} * factor;
    taps.resize(target);
    for (int i = 0; i < target; ++i) {
        // Centre of target pixel i in enlarged coordinates, less half a pixel, in 1/256 units.
        const int64_t position = std::clamp<int64_t>(((2 * i + 1) * sharp * 256 / target - 256) / 2,
                                                     0, (sharp - 1) * 256);
        const int64_t whole = position >> 8;
        const int64_t next = std::min<int64_t>(whole + 1, sharp - 1);
        taps[i] = {static_cast<int32_t>(whole / factor), static_cast<int32_t>(next / factor),
                   static_cast<uint32_t>(position & 0xFF)};
        if (taps[i].first == taps[i].second) taps[i].weight = 0;
    }
}

uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
    // Red and blue in one multiply, green in another: 8-bit weights keep the lanes apart.
    const uint32_t redBlue = ((a & 0xFF00FF) * (256 - weight) + (b & 0xFF00FF) * weight) >> 8;
    const uint32_t green = ((a & 0x00FF00) * (256 - weight) + (b & 0x00FF00) * weight) >> 8;
    return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

}  // namespace

void prepareSharpScaler(SharpScaler& scaler, int sourceWidth, int sourceHeight, int targetWidth,
                        int targetHeight) {
    if (scaler.sourceWidth == sourceWidth && scaler.sourceHeight == sourceHeight &&
        scaler.targetWidth == targetWidth && scaler.targetHeight == targetHeight) {
        return;
    }
    scaler.sourceWidth = sourceWidth;
    scaler.sourceHeight = sourceHeight;
    scaler.targetWidth = targetWidth;
    scaler.targetHeight = targetHeight;
    prepareAxis(scaler.columns, sourceWidth, targetWidth);
    prepareAxis(scaler.rows, sourceHeight, targetHeight);
    scaler.columnsWhole = std::all_of(scaler.columns.begin(), scaler.columns.end(),
                                      [](const SharpScaler::Tap& tap) { return tap.weight == 0; });
    scaler.line.resize(sourceWidth);
}

namespace {

// One target row from two source rows, across first, then down, as the taps say.
void scaleRow(const SharpScaler& scaler, const SharpScaler::Tap& row, const uint32_t* upper,
              const uint32_t* lower, uint32_t* target) {
    for (const SharpScaler::Tap& column : scaler.columns) {
        const uint32_t top = column.weight == 0
                                 ? upper[column.first]
                                 : blend(upper[column.first], upper[column.second], column.weight);
        if (row.weight == 0) {
            *target++ = top;
            continue;
        }
        const uint32_t bottom =
            column.weight == 0 ? lower[column.first]
                               : blend(lower[column.first], lower[column.second], column.weight);
        *target++ = blend(top, bottom, row.weight);
    }
}

// Where every column copies one source column (a whole factor across, as 320 to 1280), blending
// down at the source's width first and then repeating pixels gives the same pixels for a quarter
// of the work or less.
void scaleRowWhole(SharpScaler& scaler, const SharpScaler::Tap& row, const uint32_t* upper,
                   const uint32_t* lower, uint32_t* target) {
    const uint32_t* line = upper;
    if (row.weight != 0) {
        for (int x = 0; x < scaler.sourceWidth; ++x) {
            scaler.line[x] = blend(upper[x], lower[x], row.weight);
        }
        line = scaler.line.data();
    }
    for (const SharpScaler::Tap& column : scaler.columns) *target++ = line[column.first];
}

}  // namespace

void scaleSharp(SharpScaler& scaler, const uint32_t* source, uint32_t* target,
                size_t targetStride) {
    const size_t width = scaler.columns.size();
    const SharpScaler::Tap* previous = nullptr;
    for (const SharpScaler::Tap& row : scaler.rows) {
        // Whole factors repeat rows: a row sampled exactly like the one before is a copy of it.
        if (previous != nullptr && row.first == previous->first && row.second == previous->second &&
            row.weight == previous->weight) {
            std::copy_n(target - targetStride, width, target);
            target += targetStride;
            continue;
        }
        previous = &row;
        const uint32_t* upper = source + size_t(row.first) * scaler.sourceWidth;
        const uint32_t* lower = source + size_t(row.second) * scaler.sourceWidth;
        if (scaler.columnsWhole) {
            scaleRowWhole(scaler, row, upper, lower, target);
        } else {
            scaleRow(scaler, row, upper, lower, target);
        }
        target += targetStride;
    }
}

void scaleSharp(SharpScaler& scaler, const uint32_t* source, uint32_t* target) {
    scaleSharp(scaler, source, target, scaler.columns.size());
}

void scaleSharp(const RgbImage& source, RgbImage& target) {
    SharpScaler scaler;
    prepareSharpScaler(scaler, source.width, source.height, target.width, target.height);
    target.pixels.resize(size_t(target.width) * target.height);
    scaleSharp(scaler, source.pixels.data(), target.pixels.data());
}

RgbaImage rgbaImage(const RgbImage& image) {
    RgbaImage result{uint32_t(image.width), uint32_t(image.height), {}};
    result.rgba.reserve(image.pixels.size() * 4);
    for (const uint32_t pixel : image.pixels) {
        result.rgba.insert(result.rgba.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8),
                                               uint8_t(pixel), uint8_t{255}});
    }
    return result;
}
