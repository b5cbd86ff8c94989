#include "scenes/warp/warp_fade.h"

#include <gtest/gtest.h>

TEST(WarpFade, EachPassStepsTheStateMachine) {
    struct Case {
        int32_t fadeStep;
        int32_t elapsedTicks;
        WarpPass pass;
        int32_t after;
    };
    const Case cases[] = {
        {0, 0, WarpPass::fadeIn, 1},
        {63, 700, WarpPass::fadeIn, 64},
        {64, 1049, WarpPass::draw, 64},
        // Time is up: this pass only arms the fade-out.
        {64, 1050, WarpPass::draw, 401},
        {401, 1051, WarpPass::fadeOut, 402},
        {432, 1082, WarpPass::fadeOut, 433},
        {433, 1083, WarpPass::leave, 433},
        // A machine so slow that time is up during the fade-in: its last step, then the fade-out.
        {20, 1050, WarpPass::fadeIn, 401},
    };
    for (const Case& c : cases) {
        int32_t fadeStep = c.fadeStep;
        EXPECT_EQ(decideWarpPass(fadeStep, c.elapsedTicks), c.pass) << c.fadeStep;
        EXPECT_EQ(fadeStep, c.after) << c.fadeStep;
    }
}
