/*
 * Builds the torus palette and drives its fade. stepTorusFade changes one palette per pass
 * according to fadeStep, and torusFadeDone, called after each pass, moves fadeStep into the
 * fade-out and reports the end.
 */
#include "scenes/torus/torus_fade.h"

#include "show/palette.h"

namespace {

constexpr int white = 255;

}  // namespace

void buildTorusPalette(Palette& palette) {
    for (int n = 0; n < white; ++n) {
        palette[3 * n] = static_cast<uint8_t>(n / 8);
        palette[3 * n + 1] = static_cast<uint8_t>(n / 4);
        palette[3 * n + 2] = static_cast<uint8_t>(n / 8);
    }
    for (int c = 0; c < 3; ++c) palette[3 * white + c] = 63;
}

// Two single steps rather than one of 2, so that a component one short of its goal stops there.
const Palette* stepTorusFade(int32_t& fadeStep, Palette& shownPalette, Palette& targetPalette) {
    if (fadeStep < fadeInPasses) {
        raisePalette(shownPalette, targetPalette);
        raisePalette(shownPalette, targetPalette);
        ++fadeStep;
        return &shownPalette;
    }
    if (fadeStep >= fadeOutFirst) {
        darkenPalette(targetPalette, 2);
        ++fadeStep;
        return &targetPalette;
    }
    return nullptr;
}

bool torusFadeDone(int32_t& fadeStep, int32_t stepCount) {
    if (stepCount <= torusRunSteps) return false;
    if (fadeStep < fadeOutFirst) {
        fadeStep = fadeOutFirst;
        return false;
    }
    // The fade-out passes are 401..432, 32 of them at 2 each, so 64 steps cover the 0..63
    // component range and the last upload is black.
    return fadeStep > fadeOutLast;
}
