// The twenty ring sprites of the bouncing rings scene and how each moves in a frame.
#pragma once

#include <array>
#include <cstdint>

struct RingSprite {
    const uint8_t* pixels = nullptr;  // the sprite's picture; valid only while the scene runs
    int16_t x = 0;                    // centre column
    int16_t y = 0;                    // centre row
    int16_t halfWidth = 0;            // the box spans x - halfWidth .. x + halfWidth
    int16_t halfHeight = 0;           // and y - halfHeight .. y + halfHeight
    int16_t width = 0;                // the picture's own size, stretched over the box
    int16_t height = 0;
    int16_t vy = 0;        // rows a frame, positive downward
    int16_t vx = 0;        // columns a frame, positive rightward
    uint8_t bouncing = 0;  // 0 falling: clipped at the edges; 1 bouncing: squashed against them
};

inline constexpr int ringSpriteCount = 20;
using RingSprites = std::array<RingSprite, ringSpriteCount>;

// The records live for the whole run, all zero at its start, and keep their last values after
// the scene: the first bounce relies on vx still being 0 from the start.
RingSprites& ringSprites();

// One frame's move. A falling sprite drops at its own speed and comes back above the screen with
// a new size and column once it has passed the bottom. A bouncing sprite turns, at a new random
// speed of 2 to 4, once its box has left the screen but for a strip of 20 pixels at an edge.
void moveRingSprite(RingSprite& sprite);
