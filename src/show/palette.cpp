/*
 * Uploads whole 256-entry palettes one tick apart, and builds 64-step fades from single-step raise
 * and darken passes.
 */
#include "show/palette.h"

#include <cstddef>

#include "machine/vga.h"
#include "show/frame_clock.h"

namespace {

constexpr int fadeSteps = 64;

}  // namespace

void setPalette(const Palette& palette) {
    // Waiting first puts each upload between frames, so a 64-step fade takes 64 ticks.
    waitNextFrame();
    loadDac(0, palette.data(), 256);
}

void fadeIn(Palette& shown, const Palette& target) {
    for (int step = 0; step < fadeSteps; ++step) {
        raisePalette(shown, target);
        setPalette(shown);
    }
}

void fadeOut(Palette& palette) {
    for (int step = 0; step < fadeSteps; ++step) {
        darkenPalette(palette, 1);
        setPalette(palette);
    }
}

void raisePalette(Palette& shown, const Palette& target, size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) {
        if (shown[i] < target[i]) ++shown[i];
    }
}

void darkenPalette(Palette& palette, uint8_t amount) {
    for (uint8_t& component : palette) {
        // Clamps at 0: a component of 1 darkened by 2 becomes 0, not 255.
        component = component > amount ? static_cast<uint8_t>(component - amount) : 0;
    }
}
