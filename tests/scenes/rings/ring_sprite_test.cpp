/*
 * Checks one call of moveRingSprite per case. Each case seeds the show's random generator, moves a
 * copy of a sprite record, compares position, half extents and velocity with the expected values,
 * then counts the generator values the move consumed. Falling sprites move by their velocity and
 * come back above the screen with a new size and column once past the bottom. Bouncing ones turn
 * at columns 20 and 300 and at rows 20 and 180, taking a new speed, and get a sideways kick when
 * they land straight down.
 */
#include "scenes/rings/ring_sprite.h"

#include <gtest/gtest.h>

#include "show/random.h"
#include "support/flow_run.h"

namespace {

// Seeds whose next value of R(3) is known: 1000 gives 1, 1010 gives 2 (so turn speeds 3 and 4).
constexpr uint32_t seedTurnThree = 1000;
constexpr uint32_t seedTurnFour = 1010;

// Sets the picture size to 64 by 64, which no move may change.
RingSprite sprite(int16_t x, int16_t y, int16_t halfWidth, int16_t halfHeight, int16_t vx,
                  int16_t vy, uint8_t bouncing) {
    RingSprite s;
    s.x = x;
    s.y = y;
    s.halfWidth = halfWidth;
    s.halfHeight = halfHeight;
    s.vx = vx;
    s.vy = vy;
    s.bouncing = bouncing;
    s.width = 64;
    s.height = 64;
    return s;
}

// draws is the number of generator values the move took, measured afterwards by drawsTaken.
struct MoveCase {
    const char* name;
    uint32_t seed;
    RingSprite before;
    int16_t x, y, halfWidth, halfHeight, vx, vy;  // after the move
    int draws;                                    // generator values taken
};

// Reads the value the move left next, reseeds, and counts draws until that value comes up again: a
// move that took 3 values leaves the 4th next, which is found after 3 draws; -1 when it is not
// found within 8.
int drawsTaken(uint32_t seed) {
    const int32_t next = nextRandom();
    seedRandom(seed);
    for (int draws = 0; draws < 8; ++draws) {
        if (nextRandom() == next) return draws;
    }
    return -1;
}

}  // namespace

TEST(RingSprite, MovesAndTurnsAsTheRulesSay) {
    // Worked bouncing cases: 318 + 3 = 321 puts the left edge at 301, so vx becomes -4 and x 317.
    // 2 - 3 = -1 puts the right edge at 19, so vx becomes 3 and x returns to 2. 195 + 6 = 201 puts
    // the top edge at 191, so vy becomes -4 and y 197.
    const MoveCase cases[] = {
        {"falling", 1, sprite(50, 100, 20, 15, 3, 7, 0), 50, 107, 20, 15, 3, 7, 0},
        {"falling, top edge on the last row", 1, sprite(50, 200, 20, 8, 0, 7, 0), 50, 207, 20, 8, 0,
         7, 0},
        // Seed 1000: halfWidth R(30) + 10 = 27, halfHeight 22, x R(320) = 56.
        {"falling past the bottom comes back above", 1000, sprite(50, 200, 20, 8, 0, 8, 0), 56, -22,
         27, 22, 0, 8, 3},
        {"bouncing", 1, sprite(150, 100, 20, 20, -3, 4, 1), 147, 104, 20, 20, -3, 4, 0},
        {"bouncing past column 300 turns and moves again", seedTurnFour,
         sprite(318, 100, 20, 20, 3, 4, 1), 317, 104, 20, 20, -4, 4, 1},
        {"bouncing, left edge on column 300", 1, sprite(317, 100, 20, 20, 3, 4, 1), 320, 104, 20,
         20, 3, 4, 0},
        {"bouncing past column 20 turns", seedTurnThree, sprite(2, 100, 20, 20, -3, 4, 1), 2, 104,
         20, 20, 3, 4, 1},
        {"bouncing past row 180 turns, no kick when moving sideways", seedTurnFour,
         sprite(150, 195, 20, 10, -2, 6, 1), 148, 197, 20, 10, -2, -4, 1},
        {"bouncing, top edge on row 180", 1, sprite(150, 184, 20, 10, -2, 6, 1), 148, 190, 20, 10,
         -2, 6, 0},
        {"bouncing past row 20 turns", seedTurnThree, sprite(150, 5, 20, 10, 2, -6, 1), 152, 2, 20,
         10, 2, 3, 1},
        // Straight down onto the bottom: a = R(3), b = R(2), vx = a x b + 2, or when that is 2,
        // -(R(3) + 2); then vy. The kick moves the sprite sideways only from the next frame.
        {"kick a0 b0: left 3", 1, sprite(150, 195, 20, 10, 0, 6, 1), 150, 199, 20, 10, -3, -2, 4},
        {"kick a0 b1: left 4", 3, sprite(150, 195, 20, 10, 0, 6, 1), 150, 198, 20, 10, -4, -3, 4},
        {"kick a0 b1: left 2", 4, sprite(150, 195, 20, 10, 0, 6, 1), 150, 199, 20, 10, -2, -2, 4},
        {"kick a1 b1: right 3", 32, sprite(150, 195, 20, 10, 0, 6, 1), 150, 198, 20, 10, 3, -3, 3},
        {"kick a2 b1: right 4", 64, sprite(150, 195, 20, 10, 0, 6, 1), 150, 199, 20, 10, 4, -2, 3},
    };
    // The random generator belongs to a run of the show.
    runFlow([&] {
        // Reseeding before each move keeps the cases independent of their order.
        for (const MoveCase& c : cases) {
            RingSprite s = c.before;
            seedRandom(c.seed);
            moveRingSprite(s);
            EXPECT_EQ(drawsTaken(c.seed), c.draws) << c.name;
            EXPECT_EQ(s.x, c.x) << c.name;
            EXPECT_EQ(s.y, c.y) << c.name;
            EXPECT_EQ(s.halfWidth, c.halfWidth) << c.name;
            EXPECT_EQ(s.halfHeight, c.halfHeight) << c.name;
            EXPECT_EQ(s.vx, c.vx) << c.name;
            EXPECT_EQ(s.vy, c.vy) << c.name;
            // No move changes the phase flag or the picture size.
            EXPECT_EQ(s.bouncing, c.before.bouncing) << c.name;
            EXPECT_EQ(s.width, 64) << c.name;
        }
    });
}
