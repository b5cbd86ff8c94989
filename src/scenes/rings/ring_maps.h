// Screen-to-picture maps for one sprite: entry k is the picture column (or row) shown at screen
// column (or row) k, so stretching a sprite costs one table build an axis and one lookup a pixel.
#pragma once

#include <array>
#include <cstdint>

// 320 entries: a column map uses all of them, a row map the first 200.
using ScreenMap = std::array<int16_t, 320>;

// An entry that shows nothing.
inline constexpr int16_t unmapped = -16000;

// Stretches picture positions 0 up to `size` over the span start..end, cut off outside the
// visible range low..high - 1. False when none of the span is visible. A falling sprite is drawn
// this way: clipped at the screen edges.
bool buildClippedMap(ScreenMap& map, int16_t start, int16_t end, int16_t size, int16_t low,
                     int16_t high);
// Limits the span to low..high first and squeezes the whole picture into what is left: a bouncing
// sprite squashes against the screen edge instead of leaving it. Always true.
bool buildSquashedMap(ScreenMap& map, int16_t start, int16_t end, int16_t size, int16_t low,
                      int16_t high);
