#include "scenes/explode/explosion.h"

#include <algorithm>
#include <new>

#include "machine/machine.h"
#include "machine/vga.h"
#include "show/frame_clock.h"
#include "show/random.h"

namespace {

constexpr int gridColumns = 115;
constexpr int gridRows = 49;
constexpr int particleCount = gridColumns * gridRows;
constexpr int maxPasses = 320;
// Positions and velocities are in 1/64 pixel.
constexpr int subpixels = 64;

// One particle array: a block of particleCount signed 16-bit values.
struct ParticleArray {
    Block block;
    int16_t* values = nullptr;
};

// The run's, from prepareExplosion to releaseExplosion.
struct Particles {
    ParticleArray homeX, homeY, posX, posY, velX, velY;
};

bool obtainArray(ParticleArray& array) {
    array.block = obtainBlock(particleCount * sizeof(int16_t));
    if (!array.block) return false;
    // The block arrives zero-filled; this only starts the 16-bit values' lifetimes in it.
    array.values = new (array.block.get()) int16_t[particleCount]{};
    return true;
}

// 64 x (0..14) + (32..95) sixty-fourths of a pixel a pass, either sign: never 0. The three
// values are taken in this order, one statement each, so the burst is the same on every compiler.
int16_t randomVelocity() {
    const int32_t whole = randomBelow(15);
    const int32_t part = randomBelow(64);
    const int32_t velocity = subpixels * whole + part + 32;
    return static_cast<int16_t>(randomBelow(2) == 0 ? -velocity : velocity);
}

bool onScreen(int column, int row) {
    return column >= 0 && column < screenWidth && row >= 0 && row < screenHeight;
}

// One pass over all particles in index order; returns how many are off the screen. Each
// particle erases and redraws before the next moves, so a later particle may erase a pixel an
// earlier one has just drawn: kept on purpose, it is part of how the burst looks.
int makePass(const PixelBlock& pixels, int x, int y, Screen& screen) {
    Particles& particles = runLocal<Particles>();
    int16_t* posX = particles.posX.values;
    int16_t* posY = particles.posY.values;
    const int16_t* velX = particles.velX.values;
    const int16_t* velY = particles.velY.values;
    const uint32_t colours = std::min<uint32_t>(pixels.size, particleCount);
    int offScreen = 0;
    for (int n = 0; n < particleCount; ++n) {
        // Division truncates toward zero: offsets from -63 to +63 all land on column (row) 0.
        int column = x + posX[n] / subpixels;
        int row = y + posY[n] / subpixels;
        if (!onScreen(column, row)) {
            ++offScreen;  // a particle that has left stops for good
            continue;
        }
        screen[row * screenWidth + column] = 0;
        posX[n] = static_cast<int16_t>(posX[n] + velX[n]);
        posY[n] = static_cast<int16_t>(posY[n] + velY[n]);
        column = x + posX[n] / subpixels;
        row = y + posY[n] / subpixels;
        if (onScreen(column, row)) {
            screen[row * screenWidth + column] = uint32_t(n) < colours ? pixels.data()[n] : 0;
        } else {
            ++offScreen;
        }
    }
    return offScreen;
}

}  // namespace

uint8_t prepareExplosion() {
    // Blocks held across the burst are released on every way out of the program, even when the
    // run ends in the middle of it.
    addShutdownHook(releaseExplosion);
    Particles& particles = runLocal<Particles>();
    for (ParticleArray* array : {&particles.homeX, &particles.homeY, &particles.posX,
                                 &particles.posY, &particles.velX, &particles.velY}) {
        if (!obtainArray(*array)) return 1;
    }
    for (int row = 0; row < gridRows; ++row) {
        for (int column = 0; column < gridColumns; ++column) {
            const int n = row * gridColumns + column;
            particles.homeX.values[n] = static_cast<int16_t>(column * subpixels);
            particles.homeY.values[n] = static_cast<int16_t>(row * subpixels);
            particles.velX.values[n] = randomVelocity();
            particles.velY.values[n] = randomVelocity();
        }
    }
    return 0;
}

void runExplosion(const PixelBlock& pixels, int16_t x, int16_t y) {
    Particles& particles = runLocal<Particles>();
    std::copy_n(particles.homeX.values, particleCount, particles.posX.values);
    std::copy_n(particles.homeY.values, particleCount, particles.posY.values);
    Screen& screen = screenMemory();
    // One pass a tick. On a 386 a pass took about a frame and the passes simply followed one
    // another; today they would all be over within one frame and the burst never seen.
    for (int pass = 0; pass < maxPasses; ++pass) {
        waitNextFrame();
        if (makePass(pixels, x, y, screen) == particleCount) break;
    }
}

void releaseExplosion() {
    removeShutdownHook(releaseExplosion);
    Particles& particles = runLocal<Particles>();
    for (ParticleArray* array : {&particles.velX, &particles.velY, &particles.homeX,
                                 &particles.homeY, &particles.posX, &particles.posY}) {
        *array = {};
    }
}
