// Sharp scaling of a displayed frame to its 4:3 picture: nearest neighbour up to the largest whole
// factor that fits, then linear filtering to the final size. Pixels stay crisp and every source
// pixel gets the same width, without the blur of plain linear scaling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/png.h"

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row-major
};

// The same picture, opaque, as the PNG writer takes it.
RgbaImage rgbaImage(const RgbImage& image);

// Precomputed sampling positions for one source size and one target size, so that scaling a
// stream of frames allocates nothing and does no division per pixel.
struct SharpScaler {
    struct Tap {
        int32_t first;    // source index of the left (upper) neighbour
        int32_t second;   // source index of the right (lower) neighbour
        uint32_t weight;  // of the second, 0..256
    };
    int sourceWidth = 0;
    int sourceHeight = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    std::vector<Tap> columns;
    std::vector<Tap> rows;
    bool columnsWhole = false;   // every column is a copy of one source column
    std::vector<uint32_t> line;  // one source-wide row, blended between two source rows
};

void prepareSharpScaler(SharpScaler& scaler, int sourceWidth, int sourceHeight, int targetWidth,
                        int targetHeight);
// `source` is sourceWidth x sourceHeight 0xRRGGBB; `target` gets targetWidth x targetHeight, its
// rows `targetStride` pixels apart (at least targetWidth: a picture inside a larger surface).
void scaleSharp(SharpScaler& scaler, const uint32_t* source, uint32_t* target, size_t targetStride);
void scaleSharp(SharpScaler& scaler, const uint32_t* source, uint32_t* target);

// One-off form: scales `source` to the size `target` already states.
void scaleSharp(const RgbImage& source, RgbImage& target);
