// The perspective floor, one screen row at a time: each row below the horizon lies at one depth,
// so its texture coordinates run in a straight line from its left end to its right end.
#pragma once

#include <array>
#include <cstdint>

#include "machine/display.h"
#include "scenes/floor/floor_motion.h"
#include "scenes/floor/floor_tables.h"

inline constexpr int horizonRow = 50;
// Row distances below the horizon that are drawn: screen rows 52 to 198.
inline constexpr int firstRowDistance = 2;
inline constexpr int lastRowDistance = 148;
inline constexpr int floorRowCount = lastRowDistance - firstRowDistance + 1;

inline constexpr int floorTextureSide = 128;
// Rows and columns are masked to 0..127, so only this much of the picture is ever read.
using FloorTexture = std::array<uint8_t, floorTextureSide * floorTextureSide>;

// Texture-space ends of one screen row. The low 7 bits of depth pick the texel row; those of the
// negated side pick the column.
struct FloorRow {
    int32_t depthLeft;
    int32_t depthRight;
    int32_t sideLeft;
    int32_t sideRight;
};

// Indexed by row distance minus firstRowDistance.
using FloorRows = std::array<FloorRow, floorRowCount>;

void projectFloorRows(const FloorTables& tables, const FloorMotion& motion, FloorRows& rows);

// Colour range of a row: 13 bands of 12 rows, 180 at the horizon down to 0 at the bottom.
inline int floorBand(int rowDistance) {
    return 180 - 15 * (rowDistance / 12);
}

void drawFloorRows(const FloorRows& rows, const FloorTexture& texture, Screen& screen);
