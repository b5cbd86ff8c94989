#include "scenes/floor/floor_scene.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "machine/blocks.h"
#include "machine/keyboard.h"
#include "machine/vga.h"
#include "scenes/floor/floor_fade.h"
#include "scenes/floor/floor_motion.h"
#include "scenes/floor/floor_rows.h"
#include "scenes/floor/floor_tables.h"
#include "show/failure.h"
#include "show/frame_clock.h"
#include "show/palette.h"
#include "show/pictures.h"

namespace {

// Everything the scene computes from, in one block for its run.
struct FloorWork {
    FloorTables tables;
    FloorRows rows;
    FloorTexture texture;
};

// Entries 200 to 255 belong to the logo; the floor's bands stay below them.
constexpr size_t logoFirstComponent = 200 * 3;

void fadeInLogo(Palette& shownPalette, const Palette& floorPalette) {
    for (int step = 0; step < 64; ++step) {
        raisePalette(shownPalette, floorPalette, logoFirstComponent);
        setPalette(shownPalette);
    }
}

}  // namespace

void runFloorScene() {
    // One tick before now: the first time update moves the floor on by one more tick than has
    // passed, as the original did.
    uint32_t lastFrame = frameCount() - 1;

    const Block workBlock = obtainBlock(sizeof(FloorWork));
    if (!workBlock) endWithError(ENOMEM);
    FloorWork& work = *new (workBlock.get()) FloorWork{};
    buildFloorTables(work.tables);

    Palette floorPalette{};
    Palette shownPalette{};
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t logoWidth = 0;
    uint16_t logoHeight = 0;
    {
        // Both pictures are loaded before either is tested, and the floor's failure is the one
        // reported when both fail. Like every picture of the show, one that cannot be loaded
        // ends the program with its reason.
        const PixelBlock floorPixels = loadPicture("floormap.vek", width, height, floorPalette);
        const int floorError = errno;
        const PixelBlock logo = loadPicture("floorlog.vek", logoWidth, logoHeight, shownPalette);
        const int logoError = errno;
        if (!floorPixels) endWithError(floorError);
        if (!logo) endWithError(logoError);
        // A floor picture of fewer than 128x128 bytes reads as texel 0 past its data.
        std::memcpy(work.texture.data(), floorPixels.data(),
                    std::min<size_t>(floorPixels.size, work.texture.size()));

        std::copy(shownPalette.begin() + logoFirstComponent, shownPalette.end(),
                  floorPalette.begin() + logoFirstComponent);
        shownPalette.fill(0);
        clearScreen();
        setPalette(shownPalette);
        blitPicture(0, 0, logoWidth, logoHeight, logo);
    }
    fadeInLogo(shownPalette, floorPalette);

    FloorMotion motion;
    int32_t fadeStep = 0;
    while (!keyPressed()) {
        const FloorPass pass = decideFloorPass(fadeStep, motion.elapsedTicks);
        if (pass.paletteStep == FloorPaletteStep::fadeIn) {
            raisePalette(shownPalette, floorPalette, 0, logoFirstComponent);
            setPalette(shownPalette);
        } else if (pass.paletteStep == FloorPaletteStep::fadeOut) {
            darkenPalette(floorPalette, 3);
            setPalette(floorPalette);
        }
        if (pass.leave) break;
        // The motion follows the clock, so drawing twice within a tick would show the same
        // frame again: at most one frame a tick. A palette step has already waited for its tick.
        if (pass.paletteStep == FloorPaletteStep::none && frameCount() == lastFrame) {
            waitNextFrame();
        }
        projectFloorRows(work.tables, motion, work.rows);
        drawFloorRows(work.rows, work.texture, screenMemory());

        // One read of the clock: a tick that came between two reads would be lost.
        const uint32_t now = frameCount();
        for (uint32_t ticks = now - lastFrame; ticks != 0; --ticks) {
            advanceFloorMotion(motion, work.tables);
        }
        lastFrame = now;
    }
    if (keyPressed()) readKey();
}
