// The warp's fade state, kept in one counter: 0..63 fading in, 64 showing, 401..432 fading out,
// 433 done.
#pragma once

#include <cstdint>

enum class WarpPass : uint8_t {
    draw,     // no palette change
    fadeIn,   // raise the shown palette one step toward the texture's, then draw
    fadeOut,  // lower the texture's palette by 2, then draw
    leave,    // the fade-out is over: end without drawing
};

inline constexpr int32_t warpTicks = 1050;

// Decides one pass of the frame loop from the ticks the scene has run, advancing `fadeStep`.
// The fade-out starts from the full texture palette even when the fade-in had not finished.
WarpPass decideWarpPass(int32_t& fadeStep, int32_t elapsedTicks);
