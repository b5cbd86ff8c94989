// The 8x16 text-mode font of code page 437, rendered at build time from the system's Unifont.
#pragma once

#include <array>
#include <cstdint>

// Glyph g, scan line r at g * 16 + r; bit 7 is the leftmost of the eight columns. The ninth column
// of a text cell is not stored: the attribute controller makes it up (see scanout.cpp).
const std::array<uint8_t, 256 * 16>& textFont();
