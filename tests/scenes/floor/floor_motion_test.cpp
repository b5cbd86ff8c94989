#include "scenes/floor/floor_motion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const FloorTables& tables() {
    static const std::unique_ptr<FloorTables> built = [] {
        auto made = std::make_unique<FloorTables>();
        buildFloorTables(*made);
        return made;
    }();
    return *built;
}

FloorMotion advancedOnce(FloorMotion motion) {
    advanceFloorMotion(motion, tables());
    return motion;
}

}  // namespace

TEST(FloorMotion, EachTickTurnsBobsAndSwaysWithItsOwnWrap) {
    struct Case {
        uint16_t turn, bob, sway;
        uint16_t turnAfter, bobAfter, swayAfter;
    };
    for (Case c : {Case{0, 0, 0, 3, 1, 1}, Case{2046, 720, 2047, 1, 1, 0},
                   Case{2045, 719, 100, 0, 720, 101}}) {
        FloorMotion motion;
        motion.turn = c.turn;
        motion.bob = c.bob;
        motion.sway = c.sway;
        const FloorMotion after = advancedOnce(motion);
        EXPECT_EQ(after.turn, c.turnAfter) << c.turn;
        EXPECT_EQ(after.bob, c.bobAfter) << c.bob;
        EXPECT_EQ(after.sway, c.swayAfter) << c.sway;
        EXPECT_EQ(after.elapsedTicks, 1);
    }
}

TEST(FloorMotion, DepthDriftRunsDownInSevenBitsFrom254) {
    FloorMotion motion;
    std::vector<int> drift;
    for (int tick = 0; tick < 65; ++tick) {
        advanceFloorMotion(motion, tables());
        drift.push_back(motion.depthDrift);
    }
    EXPECT_EQ(std::vector<int>(drift.begin(), drift.begin() + 3),
              (std::vector<int>{124, 122, 120}));
    EXPECT_EQ(drift[62], 0);
    EXPECT_EQ(drift[63], 126);
    EXPECT_EQ(drift[64], 124);  // 64 ticks a round
}

// The drift across takes the low byte of the sine at the new sway: -511 is 1, 511 is 255.
TEST(FloorMotion, SideDriftIsTheLowByteOfTheSineAfterTheSwayMoved) {
    struct Case {
        uint16_t sway;
        uint8_t sideDrift;
    };
    for (Case c : {Case{511, 1}, Case{1535, 255}, Case{0, 255}, Case{2047, 0}}) {
        FloorMotion motion;
        motion.sway = c.sway;
        EXPECT_EQ(advancedOnce(motion).sideDrift, c.sideDrift) << c.sway;
    }
}

TEST(FloorMotion, RepeatsOverItsPeriods) {
    FloorMotion motion;
    std::vector<FloorMotion> states;
    for (int tick = 0; tick < 2048 * 2; ++tick) {
        advanceFloorMotion(motion, tables());
        states.push_back(motion);
    }
    for (size_t i = 0; i + 2048 < states.size(); ++i) {
        ASSERT_EQ(states[i].turn, states[i + 2048].turn) << i;
        ASSERT_EQ(states[i].sway, states[i + 2048].sway) << i;
        ASSERT_EQ(states[i].sideDrift, states[i + 2048].sideDrift) << i;
    }
    for (size_t i = 0; i + 720 < states.size(); ++i) ASSERT_EQ(states[i].bob, states[i + 720].bob);
    // A full turn: 2048 / 3 ticks is about 683.
    EXPECT_EQ(states[681].turn, 2046);
    EXPECT_EQ(states[682].turn, 1);
}
