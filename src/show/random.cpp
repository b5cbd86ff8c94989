#include "show/random.h"

namespace {

uint32_t state = 1;

}  // namespace

void seedRandom(uint32_t seed) {
    state = seed;
}

int32_t nextRandom() {
    state = state * 22695477u + 1u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

int32_t randomBelow(int32_t n) {
    return nextRandom() * n / 32768;
}
