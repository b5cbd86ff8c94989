// Palettes laid out as smooth ramps, the way the show's artists built them: entry 0 black, then
// runs of entries blending through a few colours, so fades and glows have shades to land on.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "data/canvas.h"
#include "formats/picture.h"

struct Ramp {
    int count;               // palette entries
    std::vector<Rgb> stops;  // spread evenly from the first entry to the last
};

// The ramps fill entries 1..255 in order; throws std::invalid_argument unless they add up to 255.
Palette buildPalette(std::span<const Ramp> ramps);
Palette buildPalette(std::initializer_list<Ramp> ramps);
