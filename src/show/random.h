// The program's one pseudo-random generator: a 32-bit linear congruential state that starts at 1
// and is seeded once, by the bouncing rings scene, with the time of day. The burst runs before
// that seed, so it flies apart the same way on every run.
#pragma once

#include <cstdint>

// Sets the state: 1 is the state a freshly started program has.
void seedRandom(uint32_t seed);
// The next value, 0 to 32767: bits 16 to 30 of state x 22695477 + 1.
int32_t nextRandom();
// The next value scaled to 0 to n - 1 as r x n / 32768 in 32-bit arithmetic.
int32_t randomBelow(int32_t n);
