#include "scenes/warp/warp_scene.h"

#include <algorithm>
#include <cstring>

#include "machine/keyboard.h"
#include "machine/vga.h"
#include "scenes/warp/warp_fade.h"
#include "scenes/warp/warp_frame.h"
#include "scenes/warp/warp_waves.h"
#include "show/frame_clock.h"
#include "show/palette.h"
#include "show/pictures.h"

void runWarpScene() {
    // The scene's length counts from here, loading and table building included.
    uint32_t lastFrame = frameCount();

    uint16_t width = 0;
    uint16_t height = 0;
    Palette texturePalette{};
    WarpTexture texture{};
    {
        const PixelBlock pixels = loadShowPicture("texture.VEK", width, height, texturePalette);
        // A picture with fewer than 64x64 bytes reads as holes where it has none.
        std::memcpy(texture.data(), pixels.data(), std::min<size_t>(pixels.size, texture.size()));
    }
    clearScreen();
    Palette shownPalette{};
    setPalette(shownPalette);

    WarpWaves waves;
    buildWarpWaves(waves, width, height);
    WarpPhases phases;
    int32_t fadeStep = 0;
    int32_t elapsedTicks = 0;

    while (!keyPressed()) {
        const WarpPass pass = decideWarpPass(fadeStep, elapsedTicks);
        if (pass == WarpPass::leave) break;
        if (pass == WarpPass::fadeIn) {
            raisePalette(shownPalette, texturePalette);
            setPalette(shownPalette);
        } else if (pass == WarpPass::fadeOut) {
            darkenPalette(texturePalette, 2);
            setPalette(texturePalette);
        }
        advanceWarpPhases(phases);
        // The motion moves once a drawn frame. Drawn back to back, as the original did on a 386,
        // today's machines would turn it into a blur: at most one frame a tick. A palette step
        // has already waited for its tick.
        if (pass == WarpPass::draw && frameCount() == lastFrame) waitNextFrame();
        drawWarpFrame(waves, texture, phases, screenMemory());

        const uint32_t now = frameCount();
        elapsedTicks += static_cast<int32_t>(now - lastFrame);
        lastFrame = now;
    }
    if (keyPressed()) readKey();
}
