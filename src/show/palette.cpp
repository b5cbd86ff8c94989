#include "show/palette.h"

#include <cstddef>

#include "platform/vga.h"
#include "show/frame_clock.h"

namespace {

constexpr int fadeSteps = 64;

}  // namespace

void setPalette(const Palette& palette) {
    waitNextFrame();
    loadDac(0, palette.data(), 256);
}

void fadeIn(Palette& shown, const Palette& target) {
    for (int step = 0; step < fadeSteps; ++step) {
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] < target[i]) ++shown[i];
        }
        setPalette(shown);
    }
}

void fadeOut(Palette& palette) {
    for (int step = 0; step < fadeSteps; ++step) {
        for (uint8_t& component : palette) {
            if (component > 0) --component;
        }
        setPalette(palette);
    }
}
