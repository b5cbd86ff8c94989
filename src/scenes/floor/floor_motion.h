// The floor's animation state. It moves once a tick of the frame clock, however many frames are
// drawn: a slow machine skips states instead of slowing down.
#pragma once

#include <cstdint>

#include "scenes/floor/floor_tables.h"

struct FloorMotion {
    uint16_t turn = 0;         // view angle, 0..2047
    uint16_t bob = 0;          // eye height phase, 1..720 after the first tick
    uint16_t sway = 0;         // side drift phase, 0..2047
    uint8_t depthDrift = 254;  // texels along the view, 0..127 after the first tick
    uint8_t sideDrift = 0;     // texels across it
    int32_t elapsedTicks = 0;
};

void advanceFloorMotion(FloorMotion& motion, const FloorTables& tables);
