#include "scenes/floor/floor_motion.h"

// The order matters: sideDrift reads sway after it has moved.
void advanceFloorMotion(FloorMotion& motion, const FloorTables& tables) {
    motion.bob += 1;
    if (motion.bob > 720) motion.bob -= 720;
    motion.depthDrift = static_cast<uint8_t>((motion.depthDrift - 2) & 127);
    motion.sway = static_cast<uint16_t>((motion.sway + 1) & (turnSteps - 1));
    ++motion.elapsedTicks;
    // Two's complement low byte: a negative sine drifts the other way round the 256 sides.
    motion.sideDrift = static_cast<uint8_t>(tables.sineTable[motion.sway]);
    motion.turn = static_cast<uint16_t>((motion.turn + 3) & (turnSteps - 1));
}
