// Drawing one ring sprite, stretched over its box, into the scene's back buffer.
#pragma once

#include <cstdint>

#include "scenes/rings/ring_maps.h"
#include "scenes/rings/ring_sprite.h"

// What the sprites are drawn with: the back buffer (one Screen, 64000 bytes) and the two maps,
// rebuilt for each sprite.
struct RingCanvas {
    uint8_t* backBuffer = nullptr;
    ScreenMap columnMap{};
    ScreenMap rowMap{};
};

// Draws the sprite's picture over its box, pixel value 0 transparent: clipped at the screen
// edges while falling, squashed into the visible part of the box while bouncing. Screen row 199
// and column 319 are never drawn: the clamped bottom and right edges are exclusive.
void drawRingSprite(const RingSprite& sprite, RingCanvas& canvas);
