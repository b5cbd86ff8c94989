// The floor's sine tables: 2048 steps a turn for the view, 1440 half-degree steps for the eye's
// height. Fixed point with 9 fraction bits (512 is 1) for the turn, 1000 for the height.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int turnSteps = 2048;
inline constexpr int heightSteps = 1440;

struct FloorTables {
    std::array<int32_t, turnSteps> sineTable;
    std::array<int32_t, turnSteps> cosineTable;
    std::array<int16_t, heightSteps> heightTable;
};

void buildFloorTables(FloorTables& tables);
