// The three sine tables that bend the warp's texture, one entry a degree over four turns.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int waveEntries = 1440;
// The bent look-up into widthWave reaches below index 0 when the bend swings the bottom rows at
// the window's left edge far enough left: down to -15, first in the 364th frame (bendPhase 30,
// wavePhase 0), over every phase pair the scene can reach. A period of lead-in entries makes
// those reads wrap modulo 360, the way the wave itself repeats. widthWave index i lives at
// widthWave[widthWaveZero + i].
inline constexpr int widthWaveZero = 360;

struct WarpWaves {
    std::array<int16_t, waveEntries> heightWave;
    std::array<int16_t, widthWaveZero + waveEntries> widthWave;
    std::array<int16_t, waveEntries> bendWave;
};

// The texture's width and height scale the two offset waves; the bend is always +-100.
void buildWarpWaves(WarpWaves& waves, uint16_t width, uint16_t height);
