// Sharp scaling of a displayed frame to its 4:3 picture: nearest neighbour up to the largest whole
// factor that fits, then linear filtering to the final size. Pixels stay crisp and every source
// pixel gets the same width, without the blur of plain linear scaling.
#pragma once

#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row-major
};

void scaleSharp(const RgbImage& source, RgbImage& target);
