#include "scenes/floor/floor_rows.h"

void projectFloorRows(const FloorTables& tables, const FloorMotion& motion, FloorRows& rows) {
    const int32_t cosine = tables.cosineTable[motion.turn];
    const int32_t sine = tables.sineTable[motion.turn];
    // From -500 at the lowest eye to -10490 at the highest: depths come out negative with it.
    const int32_t eyeHeight = 10 * tables.heightTable[motion.bob] - 500;
    for (int r = firstRowDistance; r <= lastRowDistance; ++r) {
        // `/` truncates toward zero, as the original's integer division did.
        const int32_t depth = eyeHeight / r + 1;
        // The row spans sides 1 - D to D - 1 at depth D: a 90 degree field of view. Turned with
        // 9-bit fixed-point sines; `>>` rounds negative ends down, where a division would move
        // them up by a texel.
        FloorRow& row = rows[r - firstRowDistance];
        row.depthLeft = ((depth * cosine - (1 - depth) * sine) >> 9) + motion.depthDrift;
        row.sideLeft = (((1 - depth) * cosine + depth * sine) >> 9) + motion.sideDrift;
        row.depthRight = ((depth * cosine - (depth - 1) * sine) >> 9) + motion.depthDrift;
        row.sideRight = (((depth - 1) * cosine + depth * sine) >> 9) + motion.sideDrift;
    }
}

void drawFloorRows(const FloorRows& rows, const FloorTexture& texture, Screen& screen) {
    for (int r = firstRowDistance; r <= lastRowDistance; ++r) {
        const FloorRow& row = rows[r - firstRowDistance];
        const int band = floorBand(r);
        // 16-bit coordinates with 8 fraction bits, wrapping freely: only bits 8 to 14 choose
        // the texel. The steps are truncated toward zero in 32 bits, then kept to 16.
        const uint16_t du = static_cast<uint16_t>((row.depthRight - row.depthLeft) * 256 / 320);
        const uint16_t dv = static_cast<uint16_t>((row.sideRight - row.sideLeft) * 256 / 320);
        uint16_t u = static_cast<uint16_t>((row.depthLeft & 0xFF) << 8);
        // The column comes from the negated side; stepping the negation itself saves a negation
        // a pixel and wraps the same way modulo 65536.
        uint16_t negV = static_cast<uint16_t>(-((row.sideLeft & 0xFF) << 8));
        uint8_t* out = screen.data() + (horizonRow + r) * screenWidth;
        for (int x = 0; x < screenWidth; ++x) {
            // Texel row from bits 8..14 of u straight into bits 7..13 of the index.
            const uint8_t texel = texture[((u >> 1) & 0x3F80) | ((negV >> 8) & 0x7F)];
            // Texel 0 is black in every band; any other shifts into its band's colours.
            out[x] = texel == 0 ? 0 : static_cast<uint8_t>(band + texel);
            u = static_cast<uint16_t>(u + du);
            negV = static_cast<uint16_t>(negV - dv);
        }
    }
}
