#include "scenes/rings/ring_sprite.h"

#include "machine/machine.h"
#include "show/random.h"

namespace {

int16_t add16(int16_t a, int16_t b) {
    return static_cast<int16_t>(a + b);
}

int16_t randomSize() {
    return static_cast<int16_t>(randomBelow(30) + 10);
}
int16_t randomTurnSpeed() {
    return static_cast<int16_t>(randomBelow(3) + 2);
}

void moveFalling(RingSprite& sprite) {
    sprite.y = add16(sprite.y, sprite.vy);
    if (sprite.y - sprite.halfHeight > 199) {
        sprite.halfWidth = randomSize();
        sprite.halfHeight = randomSize();
        sprite.y = static_cast<int16_t>(-sprite.halfHeight);  // bottom edge on row 0, unseen
        sprite.x = static_cast<int16_t>(randomBelow(320));
    }
}

// A sprite that drops onto the bottom without any sideways speed gets a kick: 3 or 4 to the
// right one time in six each, otherwise 2 to 4 to the left.
int16_t sidewaysKick() {
    const int32_t a = randomBelow(3);
    const int32_t b = randomBelow(2);
    const int32_t kick = a * b + 2;
    return kick == 2 ? static_cast<int16_t>(-randomTurnSpeed()) : static_cast<int16_t>(kick);
}

void moveBouncing(RingSprite& sprite) {
    sprite.y = add16(sprite.y, sprite.vy);
    sprite.x = add16(sprite.x, sprite.vx);
    // A turn takes effect in the same frame: the sprite moves twice on that axis.
    if (sprite.x - sprite.halfWidth > 300) {
        sprite.vx = static_cast<int16_t>(-randomTurnSpeed());
        sprite.x = add16(sprite.x, sprite.vx);
    } else if (sprite.x + sprite.halfWidth < 20) {
        sprite.vx = randomTurnSpeed();
        sprite.x = add16(sprite.x, sprite.vx);
    }
    if (sprite.y - sprite.halfHeight > 180) {
        if (sprite.vx == 0) sprite.vx = sidewaysKick();
        sprite.vy = static_cast<int16_t>(-randomTurnSpeed());
        sprite.y = add16(sprite.y, sprite.vy);
    } else if (sprite.y + sprite.halfHeight < 20) {
        sprite.vy = randomTurnSpeed();
        sprite.y = add16(sprite.y, sprite.vy);
    }
}

}  // namespace

RingSprites& ringSprites() {
    return runLocal<RingSprites>();
}

void moveRingSprite(RingSprite& sprite) {
    if (sprite.bouncing) {
        moveBouncing(sprite);
    } else {
        moveFalling(sprite);
    }
}
