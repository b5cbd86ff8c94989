// The credits text that the end scroller rolls, in the encoding of text_renderer.h.
#pragma once

#include <cstdint>
#include <span>

// 233 lines, each ended by 00 FF; the last sixteen are empty, so the screen has scrolled black
// when the text ends.
std::span<const uint8_t> scrollerText();
