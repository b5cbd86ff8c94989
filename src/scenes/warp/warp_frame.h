// One frame of the warp: three layers of the 64x64 texture, each offset by the sine waves, drawn
// into the 280x180 window in the middle of the screen. Texel 0 is transparent.
#pragma once

#include <array>
#include <cstdint>

#include "machine/display.h"
#include "scenes/warp/warp_waves.h"

inline constexpr int warpTextureSide = 64;
// Rows and columns are masked to 0..63, so only this much of the picture is ever read.
using WarpTexture = std::array<uint8_t, warpTextureSide * warpTextureSide>;

inline constexpr int warpWindowLeft = 20;
inline constexpr int warpWindowRight = 300;  // exclusive
inline constexpr int warpWindowTop = 10;
inline constexpr int warpWindowBottom = 190;  // exclusive

struct WarpPhases {
    int16_t bendPhase = 2;
    int16_t wavePhase = 3;
};

// Once a drawn frame: the motion follows the frames drawn, not the clock.
void advanceWarpPhases(WarpPhases& phases);

// Writes the window only; the border keeps whatever the screen had.
void drawWarpFrame(const WarpWaves& waves, const WarpTexture& texture, WarpPhases phases,
                   Screen& screen);
