/*
 * Keeps one run-local linear congruential state and draws 15-bit values and scaled ranges from it.
 */
#include "show/random.h"

#include "machine/machine.h"

namespace {

// What a freshly started program holds.
struct RandomState {
    uint32_t state = 1;
};

}  // namespace

void seedRandom(uint32_t seed) {
    runLocal<RandomState>().state = seed;
}

int32_t nextRandom() {
    uint32_t& state = runLocal<RandomState>().state;
    state = state * 22695477u + 1u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

int32_t randomBelow(int32_t n) {
    // For n = 10, r = 32767 gives 327670 / 32768 = 9.
    return nextRandom() * n / 32768;
}
