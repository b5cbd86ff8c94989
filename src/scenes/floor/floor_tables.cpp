#include "scenes/floor/floor_tables.h"

#include <cmath>

void buildFloorTables(FloorTables& tables) {
    // pi came from 4 atan(-1) in single precision: the sign flips the sine, and the rounding to
    // -3.14159274 is why the peaks are +-511 and -999 rather than 512 and 1000. Kept, because the
    // motion was tuned with these values.
    const double p = static_cast<float>(4.0 * std::atan(-1.0));
    for (int i = 0; i < turnSteps; ++i) {
        const double angle = i * p / 1024.0;
        tables.sineTable[i] = static_cast<int32_t>(512.0 * std::sin(angle));
        tables.cosineTable[i] = static_cast<int32_t>(512.0 * std::cos(angle));
    }
    for (int i = 0; i < heightSteps; ++i) {
        tables.heightTable[i] = static_cast<int16_t>(1000.0 * std::sin(i * p / 720.0));
    }
}
