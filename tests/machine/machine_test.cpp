/*
 * Checks the machine layer's run model and devices: exact retrace times, the 16-key ring,
 * case-blind data file opening, blocks with an injected failure, and how a flow ends. runFlow runs
 * a function as the main flow and reports its status, block requests and blocks left. exitProgram,
 * shutdown hooks and runLocal objects all belong to that one run.
 */
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/blocks.h"
#include "machine/files.h"
#include "support/flow_run.h"
#include "support/temp_dir.h"

namespace {

// Counts countHook calls. As a static it outlives each run, so the exit test zeroes it first.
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
            // The exact time at which frame index+1 ends: frames x dots x 1e9 / pixel clock. It is
            // computed in 128 bits because 50,000,001 x 359,200 x 1e9 is about 1.8e22, beyond 64
            // bits. Frame 0 in mode 13h ends after about 14.27 ms.
            const __int128 exact = (__int128(index) + 1) * c.dots * 1'000'000'000 / c.clock;
            EXPECT_EQ(retraceTime(c.mode, index), static_cast<Nanos>(exact)) << index;
        }
    }
    EXPECT_EQ(frameLengthUnits(VideoMode::chunky320x200), 17024);
    EXPECT_EQ(frameLengthUnits(VideoMode::planar640x480), 19906);
}

TEST(KeyBuffer, KeepsSixteenPressesInOrderAndDropsTheRest) {
    KeyBuffer buffer;
    // Pushes keys 0 to 16: the first sixteen are accepted and the seventeenth returns false.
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
    // errno is cleared first, so the check shows that openDataFile itself set ENOENT.
    errno = 0;
    EXPECT_EQ(openDataFile("textures.vek"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(Blocks, AreZeroFilledAndFailOnRequestCountedInEachRun) {
    for (int run = 0; run < 2; ++run) {
        const FlowEnd end = runFlow([] {
            // Within this run the second request fails. The count restarts in each run, so the
            // second pass fails the same request.
            failBlockRequest(2);
            Block first = obtainBlock(100);
            Block second = obtainBlock(100);
            Block third = obtainBlock(100);
            ASSERT_TRUE(first);
            EXPECT_FALSE(second);
            EXPECT_TRUE(third);
            EXPECT_EQ(first[99], 0);
            // A zero-byte request yields no block but still counts, making four requests in all.
            EXPECT_FALSE(obtainBlock(0));
            EXPECT_EQ(blocksInUse(), 2u);
            first.reset();
            third.reset();
            EXPECT_EQ(blocksInUse(), 0u);
        });
        EXPECT_EQ(end.blockRequests, 4u);
        EXPECT_EQ(end.blocksLeft, 0u);
    }
}

TEST(ExitProgram, UnwindsTheMainFlowReleasingBlocksAndShuttingDownOnce) {
    hookCalls = 0;
    const FlowEnd end = runFlow([] {
        addShutdownHook(countHook);
        // The same hook added twice still runs only once when the program exits.
        addShutdownHook(countHook);
        Block held = obtainBlock(64000);
        // exitProgram unwinds out of the flow, and the held 64000-byte block is released on the
        // way, leaving none.
        exitProgram(7);
    });
    EXPECT_EQ(end.status, 7);
    EXPECT_EQ(end.blocksLeft, 0u);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(runFlow([] {}).status, 0);
    EXPECT_EQ(hookCalls, 1);  // hooks belong to the run that added them
}

// What a run owns starts fresh in every run and is gone, last made first, when it ends, however
// it ends: after the shutdown hooks, before the run's end is reported.
TEST(RunLocals, AreFreshInEachRunAndDestroyedLastMadeFirstWhenItEnds) {
    // Static so the captureless destructor and hook can reach it. First and Second are distinct
    // types, so runLocal gives one object for each.
    static std::vector<std::string> events;
    struct Logged {
        std::string name;
        int value = 0;
        ~Logged() { events.push_back("destroy " + name); }
    };
    struct First : Logged {};
    struct Second : Logged {};
    events.clear();
    for (const bool exits : {false, true}) {
        const FlowEnd end = runFlow([exits] {
            EXPECT_EQ(runLocal<First>().value, 0);
            runLocal<First>().name = "first";
            runLocal<Second>().name = "second";
            runLocal<First>().value = 5;
            EXPECT_EQ(runLocal<First>().value, 5);
            addShutdownHook(
                [] { events.push_back("hook sees " + std::to_string(runLocal<First>().value)); });
            if (exits) exitProgram(3);
        });
        events.push_back("ended with " + std::to_string(end.status));
    }
    const std::vector<std::string> once = {"hook sees 5", "destroy second", "destroy first"};
    EXPECT_EQ(events, (std::vector<std::string>{once[0], once[1], once[2], "ended with 0", once[0],
                                                once[1], once[2], "ended with 3"}));
}

TEST(ScriptedKeys, ArriveOnceTheirTickHasCome) {
    // Static so the captureless flow can record into it.
    static std::vector<uint32_t> ticksAtKey;
    ticksAtKey.clear();
    HeadlessOptions options;
    options.keys = {{0, 10, {0x1C, 13}}, {3, 0, {0x39, ' '}}};
    HeadlessHost host(options);
    runMainFlow(host, [] {
        // readKey waits for a scripted key, and the retrace count when it returns must be 10.
        readKey();
        ticksAtKey.push_back(static_cast<uint32_t>(machine().retracesLatched));
    });
    EXPECT_EQ(ticksAtKey, std::vector<uint32_t>{10});
}
