// A picture in the show's palette-indexed form: what a .vek file holds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// 256 entries of R, G, B, each 0..63 as the VGA DAC takes them.
using Palette = std::array<uint8_t, 768>;

struct Picture {
    uint16_t width = 0;
    uint16_t height = 0;
    Palette palette{};
    std::vector<uint8_t> pixels;  // row-major, top row first, one palette index a pixel
};
