#include "scenes/warp/warp_frame.h"

#include <array>

namespace {

// 16-bit phases in 0..360; the quirk of the two different wraps is kept: wavePhase restarts at 0
// and can sit at 360 itself, bendPhase keeps its overshoot.
constexpr int16_t phaseTurn = 360;

// Row and column of the texel are masked here, so sums that wrap never leave the texture.
inline uint16_t texelOffset(int row, int column) {
    constexpr int mask = warpTextureSide - 1;
    return static_cast<uint16_t>((row & mask) * warpTextureSide + (column & mask));
}

}  // namespace

void advanceWarpPhases(WarpPhases& phases) {
    phases.wavePhase += 5;
    if (phases.wavePhase > phaseTurn) phases.wavePhase = 0;
    phases.bendPhase += 7;
    if (phases.bendPhase > phaseTurn) phases.bendPhase -= phaseTurn;
}

// Two passes a row. The first works out the three texel offsets of every pixel in 16-bit lanes:
// only bits 0 to 6 of each sum reach the texel (the shifts and 63 masks look at nothing else), so
// sums that wrap in 16 bits give the offsets the original's 16-bit sums gave, and the loop is plain
// adds, shifts and masks the compiler runs eight pixels at a time. The second looks the texels up
// and picks the first that is not 0. The original fetched the lower layers only through the top
// layer's holes; all three offsets lie in the 4 KiB texture, and taking every texel lets the choice
// be made without a branch, which a texture's scattered holes would keep mispredicting.
void drawWarpFrame(const WarpWaves& waves, const WarpTexture& texture, WarpPhases phases,
                   Screen& screen) {
    constexpr int windowWidth = warpWindowRight - warpWindowLeft;
    const int phase = phases.bendPhase + phases.wavePhase;
    const int16_t* widthWave = waves.widthWave.data() + widthWaveZero + warpWindowLeft;
    std::array<uint16_t, windowWidth> top;
    std::array<uint16_t, windowWidth> middle;
    std::array<uint16_t, windowWidth> bottom;
    for (int y = warpWindowTop; y < warpWindowBottom; ++y) {
        // The texture's v axis runs 20 rows ahead of the screen's.
        const uint16_t v = static_cast<uint16_t>(y + 20);
        // Indexed by x, so that A and B are a plain walk along each table.
        const int16_t* heightRow = waves.heightWave.data() + phase + y + warpWindowLeft;
        const int16_t* bentRow = waves.widthWave.data() + widthWaveZero + phase +
                                 waves.bendWave[phases.bendPhase + y] + warpWindowLeft;
        for (int i = 0; i < windowWidth; ++i) {
            const uint16_t x = static_cast<uint16_t>(warpWindowLeft + i);
            const uint16_t a = static_cast<uint16_t>(heightRow[i]);
            const uint16_t b = static_cast<uint16_t>(bentRow[i]);
            const uint16_t c = static_cast<uint16_t>(widthWave[i]);
            // Top layer: one texel every two pixels.
            top[i] = texelOffset((v + a) >> 1, (x + b) >> 1);
            middle[i] = texelOffset((v + c) << 1, (x + a) << 1);
            // Bottom layer: turned a quarter, the texel row follows the screen column.
            bottom[i] = texelOffset((x + c) << 1, (v + b) << 2);
        }
        uint8_t* out = screen.data() + y * screenWidth + warpWindowLeft;
        for (int i = 0; i < windowWidth; ++i) {
            // A texel shows through only where the one above it is 0: masks, not branches.
            const uint8_t upper = texture[top[i]];
            const uint8_t centre = texture[middle[i]];
            const uint8_t lower = centre | (texture[bottom[i]] & -(centre == 0));
            out[i] = upper | (lower & -(upper == 0));
        }
    }
}
