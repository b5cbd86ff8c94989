#include "machine/machine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "support/temp_dir.h"
#include "machine/blocks.h"
#include "machine/files.h"
#include "hosts/headless/headless_host.h"

namespace {

int hookCalls = 0;
void countHook() {
    ++hookCalls;
}

}  // namespace

TEST(RetraceSchedule, KeepsExactTimeOverHoursWithoutDrift) {
    struct Case {
        VideoMode mode;
        __int128 dots;
        __int128 clock;
    };
    for (Case c : {Case{VideoMode::chunky320x200, 800 * 449, 25'175'000},
                   Case{VideoMode::planar640x480, 800 * 525, 25'175'000},
                   Case{VideoMode::text80x25, 900 * 449, 28'322'000}}) {
        for (uint64_t index : {0ull, 1ull, 69ull, 1'000'000ull, 50'000'000ull}) {
            const __int128 exact = (__int128(index) + 1) * c.dots * 1'000'000'000 / c.clock;
            EXPECT_EQ(retraceTime(c.mode, index), static_cast<Nanos>(exact)) << index;
        }
    }
    EXPECT_EQ(frameLengthUnits(VideoMode::chunky320x200), 17024);
    EXPECT_EQ(frameLengthUnits(VideoMode::planar640x480), 19906);
}

TEST(KeyBuffer, KeepsSixteenPressesInOrderAndDropsTheRest) {
    KeyBuffer buffer;
    for (uint8_t i = 0; i < 17; ++i) EXPECT_EQ(pushKey(buffer, {i, uint8_t('a' + i)}), i < 16);
    KeyPress key;
    for (uint8_t i = 0; i < 16; ++i) {
        ASSERT_TRUE(popKey(buffer, key));
        EXPECT_EQ(key.scanCode, i);
    }
    EXPECT_FALSE(popKey(buffer, key));
    ASSERT_TRUE(pushKey(buffer, {40, 'x'}));  // the ring wraps
    ASSERT_TRUE(popKey(buffer, key));
    EXPECT_EQ(key.character, 'x');
}

TEST(DataFiles, MatchNamesWithoutRegardToCase) {
    TempDir dir;
    TempDir::write("Texture.VEK", {1, 2, 3});
    for (const char* name : {"Texture.VEK", "texture.vek", "TEXTURE.VEK"}) {
        std::FILE* file = openDataFile(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(std::fgetc(file), 1);
        std::fclose(file);
    }
    errno = 0;
    EXPECT_EQ(openDataFile("textures.vek"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(Blocks, AreZeroFilledAndFailOnRequest) {
    failBlockRequest(2);
    Block first = obtainBlock(100);
    Block second = obtainBlock(100);
    Block third = obtainBlock(100);
    ASSERT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(first[99], 0);
    EXPECT_FALSE(obtainBlock(0));
    EXPECT_EQ(blocksInUse(), 2u);
    first.reset();
    third.reset();
    EXPECT_EQ(blocksInUse(), 0u);
}

TEST(ExitProgram, UnwindsTheMainFlowReleasingBlocksAndShuttingDownOnce) {
    hookCalls = 0;
    HeadlessHost host({});
    const int status = runMainFlow(host, [] {
        addShutdownHook(countHook);
        addShutdownHook(countHook);
        Block held = obtainBlock(64000);
        exitProgram(7);
    });
    EXPECT_EQ(status, 7);
    EXPECT_EQ(blocksInUse(), 0u);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(runMainFlow(host, [] {}), 0);
    EXPECT_EQ(hookCalls, 1);  // hooks belong to the run that added them
}

TEST(ScriptedKeys, ArriveOnceTheirTickHasCome) {
    static std::vector<uint32_t> ticksAtKey;
    ticksAtKey.clear();
    HeadlessOptions options;
    options.keys = {{0, 10, {0x1C, 13}}, {3, 0, {0x39, ' '}}};
    HeadlessHost host(options);
    runMainFlow(host, [] {
        readKey();
        ticksAtKey.push_back(static_cast<uint32_t>(machine().retracesLatched));
    });
    EXPECT_EQ(ticksAtKey, std::vector<uint32_t>{10});
}
