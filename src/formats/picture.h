// A picture in the show's palette-indexed form: what a .vek file holds.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/palette.h"

struct Picture {
    uint16_t width = 0;
    uint16_t height = 0;
    Palette palette{};
    std::vector<uint8_t> pixels;  // row-major, top row first, one palette index a pixel
};
