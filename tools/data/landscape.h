// Fractal mountains: ridge lines by midpoint displacement and the rock below them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/canvas.h"

// A ridge line: every halving of the span halves the random offset too, the self-similar
// roughness of real mountains. Scaled so its highest point is at peakRow and its lowest at
// valleyRow; one row a column, width columns.
std::vector<int> ridgeLine(uint32_t seed, int width, int peakRow, int valleyRow);

struct RockColours {
    Rgb rock;  // just under the ridge
    Rgb rim;   // the light along the ridge and on slopes facing right
    Rgb foot;  // at bottomRow
};

// Rock from the ridge down to bottomRow (exclusive), lit at its edge by the glow behind it;
// just below the ridge, slopes that face right catch a little more light.
void drawRange(Canvas& image, std::span<const int> ridge, int bottomRow,
               const RockColours& colours);
