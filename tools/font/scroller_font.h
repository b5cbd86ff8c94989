// The end scroller's font: the printable codes its text uses, from a bitmap font of the system.
#pragma once

#include <cstdint>
#include <string>

#include "formats/dff.h"

// The scroller's text uses the codes from the space (20h) to "z" (7Ah).
inline constexpr uint16_t scrollerFirstCode = 0x20;
inline constexpr uint16_t scrollerLastCode = 0x7A;

// The glyphs of the scroller's codes, trimmed to their ink plus one column, in planeCount
// identical planes. Throws std::runtime_error or std::invalid_argument on a font it cannot use.
DffFont buildScrollerFont(const std::string& bitmapFontPath, uint16_t planeCount);
