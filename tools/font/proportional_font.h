// Turns a fixed-cell bitmap font into the scroller's proportional .dff font.
#pragma once

#include <cstdint>
#include <string>

#include "font/bitmap_font.h"
#include "formats/dff.h"

// Each glyph is trimmed to the columns and rows of its ink, and one blank column is kept after
// the ink so letters set side by side do not touch; a glyph without ink (the space) keeps half the
// cell as its width and covers no row. Every plane carries the same bits, so the glyphs show in
// colour (2^planeCount - 1) on a 16-colour screen. Throws std::invalid_argument for cells taller
// than a text line or a plane count outside 1..4.
DffFont makeProportionalFont(const CellFont& cells, uint16_t planeCount, std::string description);
