#include "scenes/floor/floor_rows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Floor {
    std::unique_ptr<FloorTables> tables = std::make_unique<FloorTables>();
    std::unique_ptr<FloorRows> rows = std::make_unique<FloorRows>();
    std::unique_ptr<FloorTexture> texture = std::make_unique<FloorTexture>();
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();

    Floor() {
        buildFloorTables(*tables);
        screen->fill(0xA5);
    }
    void draw(const FloorMotion& motion) {
        projectFloorRows(*tables, motion, *rows);
        drawFloorRows(*rows, *texture, *screen);
    }
    uint8_t at(int x, int y) const { return (*screen)[y * screenWidth + x]; }
};

}  // namespace

// Row distance 2 (screen row 52) of the first frame: D = -249, both ends at depth 5 (-249 + 254),
// sides 250 to -250, du 0 and dv -400. The first pixel reads texel row 5, column 6; the column
// moves on by 400/256 a pixel to 120 at the last.
TEST(FloorRows, TheFirstFramesTopRowWalksTexelRow5FromColumn6To120) {
    Floor floor;
    // Row 5 holds its column number; every other row holds 200, which no pixel here may show.
    floor.texture->fill(200);
    for (int column = 0; column < floorTextureSide; ++column) {
        (*floor.texture)[5 * floorTextureSide + column] = static_cast<uint8_t>(column);
    }
    floor.draw(FloorMotion{});
    const FloorRow& row = (*floor.rows)[0];
    EXPECT_EQ(row.depthLeft, 5);
    EXPECT_EQ(row.depthRight, 5);
    EXPECT_EQ(row.sideLeft, 250);
    EXPECT_EQ(row.sideRight, -250);
    EXPECT_EQ(floor.at(0, 52), 180 + 6);
    EXPECT_EQ(floor.at(319, 52), (180 + 120) % 256);
    for (int x = 0; x < screenWidth; ++x) {
        const int column = ((((400 * x - 64000) % 65536 + 65536) % 65536) >> 8) & 127;
        ASSERT_EQ(floor.at(x, 52), column == 0 ? 0 : (180 + column) % 256) << x;
    }
}

TEST(FloorRows, ThirteenBandsOf12RowsFrom180AtTheHorizonTo0) {
    struct Case {
        int rowDistance;
        int band;
    };
    for (Case c : {Case{2, 180}, Case{11, 180}, Case{12, 165}, Case{23, 165}, Case{24, 150},
                   Case{143, 15}, Case{144, 0}, Case{148, 0}}) {
        EXPECT_EQ(floorBand(c.rowDistance), c.band) << c.rowDistance;
    }
}

// A uniform texture shows each band's colour: texel 0 is black in every band, and a texel that
// takes the sum past 255 wraps.
TEST(FloorRows, EachRowShiftsItsTexelsIntoItsBandAndLeavesTheRestOfTheScreenAlone) {
    struct Case {
        uint8_t texel;
        int rowDistance;
        uint8_t pixel;
    };
    for (Case c : {Case{0, 2, 0}, Case{0, 148, 0}, Case{7, 2, 187}, Case{7, 60, 112},
                   Case{7, 148, 7}, Case{100, 2, 24}}) {
        Floor floor;
        floor.texture->fill(c.texel);
        floor.draw(FloorMotion{});
        const int y = horizonRow + c.rowDistance;
        for (int x = 0; x < screenWidth; ++x) ASSERT_EQ(floor.at(x, y), c.pixel) << x << "," << y;
    }
    Floor floor;
    floor.texture->fill(1);
    floor.draw(FloorMotion{});
    for (int x = 0; x < screenWidth; ++x) {
        for (int y : {0, 51, 199}) ASSERT_EQ(floor.at(x, y), 0xA5) << x << "," << y;
    }
}

// At the eye's highest (bob 360: h = -10490) the nearest row still gets a depth within 16 bits.
TEST(FloorRows, ProjectsTheHighestEyeAndATurnedView) {
    Floor floor;
    FloorMotion motion;
    motion.bob = 360;
    motion.turn = 512;  // a quarter turn: C = 0, S = -511
    motion.depthDrift = 0;
    motion.sideDrift = 0;
    projectFloorRows(*floor.tables, motion, *floor.rows);
    // r = 2: D = -10490 / 2 + 1 = -5244. depthLeft = (0 - 5245 * -511) >> 9 = 5234 (floored),
    // sideLeft = (-5244 * -511) >> 9 = 5233, depthRight = (0 - -5245 * -511) >> 9 = -5235,
    // sideRight = 5233.
    const FloorRow& row = (*floor.rows)[0];
    EXPECT_EQ(row.depthLeft, 5234);
    EXPECT_EQ(row.sideLeft, 5233);
    EXPECT_EQ(row.depthRight, -5235);
    EXPECT_EQ(row.sideRight, 5233);
}
