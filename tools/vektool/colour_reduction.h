// Reducing a picture's colours to the few the palette has room for: median cut over a histogram
// of 6-bit colours, the DAC's own precision, then a few rounds of moving each colour to the mean
// of the pixels it stands for. Deterministic: the same histogram always gives the same colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A colour as the DAC takes it: three components of 0..63.
struct Colour6 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    bool operator==(const Colour6&) const = default;
};

struct ColourCount {
    Colour6 colour;
    uint32_t count = 0;
};

// The eye's weights: green differences show most, blue least.
inline int colourDistance(int dr, int dg, int db) {
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// At most maxColours colours standing for the histogram's pixels; every colour of a histogram
// with no more than maxColours entries comes back unchanged, in the histogram's order.
std::vector<Colour6> reduceColours(const std::vector<ColourCount>& histogram, size_t maxColours);
