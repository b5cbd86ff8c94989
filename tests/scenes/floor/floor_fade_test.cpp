#include "scenes/floor/floor_fade.h"

#include <gtest/gtest.h>

TEST(FloorFade, EachPassStepsTheStateMachine) {
    using enum FloorPaletteStep;
    struct Case {
        int32_t fadeStep;
        int32_t elapsedTicks;
        FloorPaletteStep step;
        bool leave;
        int32_t after;
    };
    const Case cases[] = {
        {0, 67, fadeIn, false, 1},
        {63, 130, fadeIn, false, 64},
        {64, 1650, none, false, 64},
        // Past 1650 ticks: this pass arms the fade-out and still draws.
        {64, 1651, none, false, 401},
        {401, 1652, fadeOut, false, 402},
        {431, 1682, fadeOut, false, 432},
        // The 32nd step, then the end without drawing.
        {432, 1683, fadeOut, true, 433},
        // A machine so slow that time is up during the fade-in: its last step, then the fade-out.
        {20, 1700, fadeIn, false, 401},
    };
    for (const Case& c : cases) {
        int32_t fadeStep = c.fadeStep;
        const FloorPass pass = decideFloorPass(fadeStep, c.elapsedTicks);
        EXPECT_EQ(pass.paletteStep, c.step) << c.fadeStep;
        EXPECT_EQ(pass.leave, c.leave) << c.fadeStep;
        EXPECT_EQ(fadeStep, c.after) << c.fadeStep;
    }
}
