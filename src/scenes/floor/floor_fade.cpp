#include "scenes/floor/floor_fade.h"

namespace {

constexpr int32_t fadeInSteps = 64;
// The counter jumps to 401 in the pass that sees the time is up; the fade-out begins with the
// next pass.
constexpr int32_t fadeOutArmed = 400;
constexpr int32_t fadeOutFirst = 401;
constexpr int32_t fadeOutDone = 433;

}  // namespace

FloorPass decideFloorPass(int32_t& fadeStep, int32_t elapsedTicks) {
    FloorPass pass;
    if (fadeStep < fadeInSteps) {
        pass.paletteStep = FloorPaletteStep::fadeIn;
        ++fadeStep;
    } else if (fadeStep > fadeOutArmed && fadeStep < fadeOutDone) {
        pass.paletteStep = FloorPaletteStep::fadeOut;
        ++fadeStep;
    }
    const bool timeUp = elapsedTicks > floorTicks;
    if (timeUp && fadeStep < fadeOutArmed) {
        fadeStep = fadeOutFirst;
    } else if (timeUp && fadeStep >= fadeOutDone) {
        pass.leave = true;
    }
    return pass;
}
