#include "scenes/floor/floor_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>

// The single-precision pi (-3.14159274) puts the peaks at +-511 and -999, but cosineTable[0] at
// 512; the negative pi turns the sine over.
TEST(FloorTables, StartAndPeakWithTheRoundedNegativePi) {
    auto tables = std::make_unique<FloorTables>();
    buildFloorTables(*tables);
    struct Case {
        int index;
        int32_t sine;
        int32_t cosine;
    };
    for (Case c : {Case{0, 0, 512}, Case{512, -511, 0}, Case{1024, 0, -511}, Case{1536, 511, 0}}) {
        EXPECT_EQ(tables->sineTable[c.index], c.sine) << c.index;
        EXPECT_EQ(tables->cosineTable[c.index], c.cosine) << c.index;
    }
    EXPECT_EQ(tables->heightTable[0], 0);
    EXPECT_EQ(tables->heightTable[360], -999);
    EXPECT_EQ(tables->heightTable[720], 0);
    // Only entries 0 to 720 are read: from 0 down to -999 and back.
    const auto read = std::span(tables->heightTable).first(721);
    EXPECT_EQ(*std::min_element(read.begin(), read.end()), -999);
    EXPECT_EQ(*std::max_element(read.begin(), read.end()), 0);
}
