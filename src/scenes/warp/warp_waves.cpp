#include "scenes/warp/warp_waves.h"

#include <algorithm>
#include <cmath>

namespace {

// Floating point only here, at scene start; the conversion truncates toward zero. A huge width or
// height wraps in 16 bits, which the texel masks do not notice.
int16_t truncateToWave(double value) {
    return static_cast<int16_t>(static_cast<int32_t>(value));
}

}  // namespace

void buildWarpWaves(WarpWaves& waves, uint16_t width, uint16_t height) {
    const double pi = 4.0 * std::atan(1.0);
    for (int i = 0; i < waveEntries; ++i) {
        const double angle = i * pi / 180.0;
        waves.heightWave[i] = truncateToWave((std::sin(angle) / 2.0 + 1.0) * height / 1.5);
        waves.widthWave[widthWaveZero + i] =
            truncateToWave((std::cos(angle) / 2.0 + 1.0) * width / 1.5);
        waves.bendWave[i] = truncateToWave(std::sin(angle) * 100.0);
    }
    std::copy_n(waves.widthWave.begin() + widthWaveZero, widthWaveZero, waves.widthWave.begin());
}
