// The exploding picture: the 115x49 picture already on the Screen flies apart into one particle a
// pixel, each on a straight line at its own random speed, until every particle has left the
// screen. Called as prepareExplosion, runExplosion, releaseExplosion.
#pragma once

#include <cstdint>

#include "show/pictures.h"

// Obtains the six particle arrays and gives each particle its home and its velocity, six values
// of the program's generator a particle. 0 on success; 1 when an array cannot be obtained, and
// then runExplosion must not be called.
uint8_t prepareExplosion();
// Flies the particles of `pixels` (read as 115 bytes a row; zeros past the block) from the
// picture's top-left corner at (x, y) on the Screen, one pass a frame-clock tick, until all are
// off the screen or 320 passes are done.
void runExplosion(const PixelBlock& pixels, int16_t x, int16_t y);
// Releases whatever arrays prepareExplosion obtained; harmless when there are none.
void releaseExplosion();
