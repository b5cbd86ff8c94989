// The floor's fade state, kept in one counter: 0..63 floor fading in (the logo is already up),
// 64 showing, 401..432 everything fading out, 433 done.
#pragma once

#include <cstdint>

enum class FloorPaletteStep : uint8_t {
    none,
    fadeIn,   // raise the floor's entries of the shown palette one step
    fadeOut,  // lower the whole floor palette by 3
};

struct FloorPass {
    FloorPaletteStep paletteStep = FloorPaletteStep::none;
    bool leave = false;  // after the palette step, end without drawing
};

inline constexpr int32_t floorTicks = 1650;

// Decides one pass of the frame loop from the ticks the scene has run, advancing `fadeStep`.
// The fade-out starts from the full floor palette even when the fade-in had not finished.
FloorPass decideFloorPass(int32_t& fadeStep, int32_t elapsedTicks);
