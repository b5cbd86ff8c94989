// The end scroller's font file, made from a bitmap font of the system's font packages.
#pragma once

#include <cstdint>
#include <vector>

// nf5.dff: Terminus Bold 16x32 (Debian package xfonts-terminus), made proportional, one plane.
// Throws std::runtime_error naming the package when the font is missing.
std::vector<uint8_t> encodeScrollerFont();
