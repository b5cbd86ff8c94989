#include "scenes/warp/warp_frame.h"

namespace {

// 16-bit phases in 0..360; the quirk of the two different wraps is kept: wavePhase restarts at 0
// and can sit at 360 itself, bendPhase keeps its overshoot.
constexpr int16_t phaseTurn = 360;

// Row and column of the texel are masked here, so sums that wrap never leave the texture.
inline int texelAt(int row, int column) {
    return (row & (warpTextureSide - 1)) * warpTextureSide + (column & (warpTextureSide - 1));
}

}  // namespace

void advanceWarpPhases(WarpPhases& phases) {
    phases.wavePhase += 5;
    if (phases.wavePhase > phaseTurn) phases.wavePhase = 0;
    phases.bendPhase += 7;
    if (phases.bendPhase > phaseTurn) phases.bendPhase -= phaseTurn;
}

// The sums are taken in int: their bits 0 to 6 are those of the original 16-bit sums, and the
// shifts and the 63 masks look at nothing else.
void drawWarpFrame(const WarpWaves& waves, const WarpTexture& texture, WarpPhases phases,
                   Screen& screen) {
    const int phase = phases.bendPhase + phases.wavePhase;
    const int16_t* widthWave = waves.widthWave.data() + widthWaveZero;
    for (int y = warpWindowTop; y < warpWindowBottom; ++y) {
        // The texture's v axis runs 20 rows ahead of the screen's.
        const int v = y + 20;
        // Indexed by x, so that A and B are a plain walk along each table.
        const int16_t* heightRow = waves.heightWave.data() + phase + y;
        const int16_t* bentRow = widthWave + phase + waves.bendWave[phases.bendPhase + y];
        uint8_t* out = screen.data() + y * screenWidth;
        for (int x = warpWindowLeft; x < warpWindowRight; ++x) {
            const int a = heightRow[x];
            const int b = bentRow[x];
            // Top layer: one texel every two pixels. The lower layers are fetched only through
            // its holes.
            uint8_t texel = texture[texelAt((v + a) >> 1, (x + b) >> 1)];
            if (texel == 0) {
                const int c = widthWave[x];
                texel = texture[texelAt((v + c) << 1, (x + a) << 1)];
                // Bottom layer: turned a quarter, the texel row follows the screen column.
                if (texel == 0) texel = texture[texelAt((x + c) << 1, (v + b) << 2)];
            }
            out[x] = texel;
        }
    }
}
