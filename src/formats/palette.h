// The VGA palette as the show's files and its display hold it.
#pragma once

#include <array>
#include <cstdint>

// 256 entries of R, G, B, each 0..63 as the VGA DAC takes them.
using Palette = std::array<uint8_t, 768>;
