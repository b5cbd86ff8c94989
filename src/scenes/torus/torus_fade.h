// The torus scene's colours and its fade state: a green ramp built by the scene, raised from
// black two components a pass while the torus turns, held, and lowered to black again once the
// animation has run its course.
#pragma once

#include <cstdint>

#include "machine/display.h"

// fadeStep: 0..39 fading in, 40 steady, 401..432 fading out, 433 done.
inline constexpr int32_t fadeInPasses = 40;
inline constexpr int32_t fadeOutFirst = 401;
inline constexpr int32_t fadeOutLast = 432;
// The fade-out starts once the animation has made more steps than this.
inline constexpr int32_t torusRunSteps = 400;

// Entry n of 0..254 is (n/8, n/4, n/8), black to (31, 63, 31); entry 255 is white.
void buildTorusPalette(Palette& palette);

// The pass's palette step: raises shownPalette toward targetPalette while fading in, or lowers
// targetPalette toward black while fading out, by up to 2 a component, and advances fadeStep.
// Returns the palette to upload, or nullptr when the pass leaves the colours alone.
const Palette* stepTorusFade(int32_t& fadeStep, Palette& shownPalette, Palette& targetPalette);

// The end-of-pass rule: starts the fade-out once stepCount has passed torusRunSteps (cutting a
// fade-in short), and returns true after the last fade-out pass.
bool torusFadeDone(int32_t& fadeStep, int32_t stepCount);
