#include "scenes/warp/warp_fade.h"

namespace {

constexpr int32_t fadeInSteps = 64;
// The counter jumps to 401 in the pass that sees the time is up; that pass only draws.
constexpr int32_t fadeOutArmed = 400;
constexpr int32_t fadeOutFirst = 401;
constexpr int32_t fadeOutDone = 433;

}  // namespace

WarpPass decideWarpPass(int32_t& fadeStep, int32_t elapsedTicks) {
    WarpPass pass = WarpPass::draw;
    if (fadeStep < fadeInSteps) {
        pass = WarpPass::fadeIn;
        ++fadeStep;
    }
    const bool timeUp = elapsedTicks >= warpTicks;
    if (timeUp && fadeStep < fadeOutArmed) {
        fadeStep = fadeOutFirst;
    } else if (timeUp && fadeStep < fadeOutDone) {
        pass = WarpPass::fadeOut;
        ++fadeStep;
    } else if (fadeStep >= fadeOutDone) {
        pass = WarpPass::leave;
    }
    return pass;
}
