#include "scenes/rings/rings_scene.h"

#include <algorithm>

#include "machine/display.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "scenes/rings/ring_drawing.h"
#include "scenes/rings/ring_sprite.h"
#include "show/frame_clock.h"
#include "show/palette.h"
#include "show/pictures.h"
#include "show/random.h"

namespace {

struct RingPicture {
    PixelBlock pixels;
    uint16_t width = 0;
    uint16_t height = 0;
};

// Ticks of the frame clock since the scene began, loading included. Each phase switch jumps the
// count ahead to the phase's round start (5000, 10000), so one count orders all the thresholds.
struct RingsClock {
    int32_t elapsedTicks = 0;
    uint32_t lastFrame = 0;
    int32_t fadeStep = 0;
};

constexpr int32_t fallingEnd = 980;
constexpr int32_t bouncingStart = 5000;
constexpr int32_t bouncingEnd = 5980;
constexpr int32_t fallingAgainStart = 10000;
constexpr int32_t fadeStart = 10210;
// fadeStep 1 arms the fade; each step after it lowers every component by 2, so 32 steps take
// any 6-bit component to 0 and the frame after the step that makes it 33 ends the scene.
constexpr int32_t fadeDone = 33;
constexpr uint8_t fadeAmount = 2;

void createSprites(RingSprites& sprites, const RingPicture (&pictures)[3]) {
    for (int i = 0; i < ringSpriteCount; ++i) {
        RingSprite& sprite = sprites[i];
        sprite.halfWidth = static_cast<int16_t>(randomBelow(30) + 10);
        sprite.halfHeight = static_cast<int16_t>(randomBelow(30) + 10);
        sprite.x = static_cast<int16_t>(randomBelow(320));
        sprite.y = static_cast<int16_t>(randomBelow(200));
        sprite.bouncing = 0;
        sprite.vy = static_cast<int16_t>(i / 2 + 2);
        const RingPicture& picture = pictures[randomBelow(3)];
        sprite.pixels = picture.pixels.data();
        // 16-bit signed, as the records hold them; a picture wider than 32767 becomes negative
        // here and is then not drawn.
        sprite.width = static_cast<int16_t>(picture.width);
        sprite.height = static_cast<int16_t>(picture.height);
    }
}

// At most one switch a frame; vx is left as it is when the bouncing starts.
void switchPhase(RingsClock& clock, RingSprites& sprites) {
    if (clock.elapsedTicks >= fallingEnd && clock.elapsedTicks < bouncingStart) {
        clock.elapsedTicks = bouncingStart;
        for (int i = 0; i < ringSpriteCount; ++i) {
            sprites[i].vy = static_cast<int16_t>(i / 3 + 5);
            sprites[i].bouncing = 1;
        }
    } else if (clock.elapsedTicks >= bouncingEnd && clock.elapsedTicks < fallingAgainStart) {
        clock.elapsedTicks = fallingAgainStart;
        for (int i = 0; i < ringSpriteCount; ++i) {
            sprites[i].vy = static_cast<int16_t>(i / 3 + 5);
            sprites[i].bouncing = 0;
            sprites[i].vx = 0;
        }
    }
}

// One fade step a frame once the fade is armed; true when the scene is over.
bool fadeFrame(RingsClock& clock, Palette& palette) {
    if (clock.elapsedTicks >= fadeStart && clock.fadeStep == 0) {
        clock.fadeStep = 1;
    } else if (clock.elapsedTicks >= fadeStart && clock.fadeStep < fadeDone) {
        darkenPalette(palette, fadeAmount);
        setPalette(palette);
        ++clock.fadeStep;
    } else if (clock.fadeStep >= fadeDone) {
        return true;
    }
    return false;
}

}  // namespace

void runRingsScene() {
    RingsClock clock;
    clock.lastFrame = frameCount();

    PixelBlock backBuffer{obtainBlock(screenBytes), screenBytes};  // arrives cleared
    if (!backBuffer) exitProgram(255);
    clearScreen();
    seedRandom(static_cast<uint32_t>(timeOfDay()));

    // All three palettes land in one buffer: the scene shows the last one read.
    static constexpr const char* names[3] = {"frelk2.vek", "frelk3.vek", "frelk4.vek"};
    Palette palette{};
    RingPicture pictures[3];
    for (int i = 0; i < 3; ++i) {
        pictures[i].pixels =
            loadShowPicture(names[i], pictures[i].width, pictures[i].height, palette);
    }
    setPalette(palette);

    RingSprites& sprites = ringSprites();
    createSprites(sprites, pictures);
    RingCanvas canvas{backBuffer.bytes.get()};

    for (;;) {
        // Each sprite is drawn where it stood before this frame's move; later ones on top.
        for (RingSprite& sprite : sprites) {
            drawRingSprite(sprite, canvas);
            moveRingSprite(sprite);
        }
        waitNextFrame();
        copyToScreen(backBuffer);
        std::fill_n(canvas.backBuffer, screenBytes, 0);

        const uint32_t now = frameCount();
        clock.elapsedTicks += static_cast<int32_t>(now - clock.lastFrame);
        clock.lastFrame = now;
        switchPhase(clock, sprites);
        if (fadeFrame(clock, palette)) return;
        if (keyPressed()) {
            readKey();
            return;
        }
    }
}
