/*
 * Draws one RingSprite into the canvas back buffer. It maps every screen row and column in the
 * sprite's box to a picture row or column, then copies each nonzero picture pixel through both
 * maps.
 */
#include "scenes/rings/ring_drawing.h"

#include <algorithm>

#include "machine/display.h"

void drawRingSprite(const RingSprite& sprite, RingCanvas& canvas) {
    // The maps stay inside 0..width-1 and 0..height-1, which the picture's block holds; a
    // picture with no rows or columns (or too large for the 16-bit fields) has nothing to show.
    if (sprite.pixels == nullptr || sprite.width <= 0 || sprite.height <= 0) return;

    // Entries that the map builders leave untouched stay unmapped, so an earlier sprite's box
    // never leaks into this one.
    canvas.columnMap.fill(unmapped);
    canvas.rowMap.fill(unmapped);
    int16_t top = static_cast<int16_t>(sprite.y - sprite.halfHeight);
    int16_t bottom = static_cast<int16_t>(sprite.y + sprite.halfHeight);
    int16_t left = static_cast<int16_t>(sprite.x - sprite.halfWidth);
    int16_t right = static_cast<int16_t>(sprite.x + sprite.halfWidth);
    const auto buildMap = sprite.bouncing ? buildSquashedMap : buildClippedMap;
    // Only the clipped map can return false, when the box lies wholly off the screen; then nothing
    // is drawn.
    if (!buildMap(canvas.rowMap, top, bottom, sprite.height, 0, screenHeight)) return;
    if (!buildMap(canvas.columnMap, left, right, sprite.width, 0, screenWidth)) return;

    // The loops then walk only on-screen positions, and any unmapped ones among them are skipped.
    top = std::clamp<int16_t>(top, 0, screenHeight - 1);
    bottom = std::clamp<int16_t>(bottom, 0, screenHeight - 1);
    left = std::clamp<int16_t>(left, 0, screenWidth - 1);
    right = std::clamp<int16_t>(right, 0, screenWidth - 1);
    for (int row = top; row < bottom; ++row) {
        const int16_t pictureRow = canvas.rowMap[row];
        if (pictureRow == unmapped) continue;
        // The offset is taken in 32 bits because picture row times width can pass the 16-bit
        // range.
        const uint8_t* source = sprite.pixels + int32_t{pictureRow} * sprite.width;
        uint8_t* target = canvas.backBuffer + row * screenWidth;
        for (int column = left; column < right; ++column) {
            const int16_t pictureColumn = canvas.columnMap[column];
            if (pictureColumn == unmapped) continue;
            const uint8_t colour = source[pictureColumn];
            if (colour != 0) target[column] = colour;
        }
    }
}
