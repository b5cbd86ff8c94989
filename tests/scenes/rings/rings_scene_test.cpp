#include "scenes/rings/rings_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "machine/blocks.h"
#include "machine/keyboard.h"
#include "scenes/rings/ring_sprite.h"
#include "support/scene_run.h"
#include "support/temp_dir.h"
#include "support/vek_bytes.h"

namespace {

constexpr uint8_t shownLevel = 63;  // every component of frelk4.vek's palette

// Three square pictures of different sizes and palettes; only frelk4.vek's palette is shown.
void writeRingPictures() {
    TempDir::write("frelk2.vek", vekBytes(8, 8, 64, 10, std::vector<uint8_t>(64, 2)));
    TempDir::write("FRELK3.VEK", vekBytes(6, 6, 36, 20, std::vector<uint8_t>(36, 3)));
    TempDir::write("frelk4.vek", vekBytes(4, 4, 16, shownLevel, std::vector<uint8_t>(16, 4)));
}

// What each tick showed, by its tick counted from the scene's start.
struct Seen {
    uint8_t red = 0;  // DAC entry 1, red
    uint8_t bouncing[ringSpriteCount] = {};
    int16_t vx[ringSpriteCount] = {};
    int16_t vy[ringSpriteCount] = {};
};

struct RingsRun {
    int status = 0;
    std::string err;
    uint32_t ticks = 0;  // the scene's length
    std::map<uint32_t, Seen> seen;
    bool keyLeft = true;
    size_t blocksLeft = 0;
    RingSprite first;  // sprite 0 when the scene returned
};

RingsRun runRings(std::vector<ScriptedKey> keys = {}, std::time_t timeOfDay = 0,
                  uint32_t failingBlock = 0) {
    RingsRun run;
    uint32_t start = 0;
    HeadlessOptions options;
    options.keys = std::move(keys);
    options.timeOfDay = timeOfDay;
    options.onTickFrame = [&run, &start](const Display& display, uint32_t tick) {
        Seen& seen = run.seen[tick - start];
        seen.red = display.dac[3];
        for (int i = 0; i < ringSpriteCount; ++i) {
            seen.bouncing[i] = ringSprites()[i].bouncing;
            seen.vx[i] = ringSprites()[i].vx;
            seen.vy[i] = ringSprites()[i].vy;
        }
    };
    const FlowEnd end = runSceneFlow(
        [&] {
            failBlockRequest(failingBlock);
            start = frameCount();
            runRingsScene();
            run.ticks = frameCount() - start;
            run.keyLeft = keyPressed();
            run.first = ringSprites()[0];
        },
        options);
    run.status = end.status;
    run.err = end.err;
    run.blocksLeft = end.blocksLeft;
    return run;
}

ScriptedKey keyAt(uint32_t tick) {
    return {tick, 0, KeyPress{scan::space, ' '}};
}

}  // namespace

// The palette upload takes tick 1; each frame then waits one tick. Falling to elapsed tick 980,
// bouncing (5000..5979) to tick 1960, falling again (10000..10209) to tick 2170, whose frame arms
// the fade; 32 frames of two ticks each fade by 2, and the frame after the last ends the scene.
TEST(RingsScene, FallsBouncesFallsAgainAndFadesOnTheTicksTheRulesGive) {
    TempDir dir;
    writeRingPictures();
    const RingsRun run = runRings();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.ticks, 2235u);
    EXPECT_FALSE(run.keyLeft);
    EXPECT_EQ(run.blocksLeft, 0u);

    // A frame is drawn before the switch its tick brings, so the records a tick shows are those
    // the previous tick's switch left.
    for (uint32_t tick = 1; tick <= run.ticks; ++tick) {
        const Seen& seen = run.seen.at(tick);
        const uint8_t bouncing = tick > 980 && tick <= 1960;
        for (int i = 0; i < ringSpriteCount; ++i) {
            ASSERT_EQ(seen.bouncing[i], bouncing) << "tick " << tick << " sprite " << i;
            if (tick > 1960) {
                ASSERT_EQ(seen.vx[i], 0) << "tick " << tick << " sprite " << i;
                ASSERT_EQ(seen.vy[i], i / 3 + 5) << "tick " << tick << " sprite " << i;
            } else if (tick <= 980) {
                ASSERT_EQ(seen.vy[i], i / 2 + 2) << "tick " << tick << " sprite " << i;
            }
        }
    }

    std::vector<uint8_t> red;
    for (uint32_t tick = 1; tick <= run.ticks; ++tick) red.push_back(run.seen.at(tick).red);
    std::vector<uint8_t> expected(2171, shownLevel);
    for (int step = 1; step <= 32; ++step) {
        const uint8_t level = static_cast<uint8_t>(std::max(shownLevel - 2 * step, 0));
        expected.insert(expected.end(), {level, level});
    }
    EXPECT_EQ(red, expected);
}

TEST(RingsScene, AKeyEndsTheSceneInEveryPhaseAndIsTaken) {
    TempDir dir;
    writeRingPictures();
    struct Case {
        const char* phase;
        uint32_t keyTick;
        uint32_t endTick;
        uint8_t red;  // the palette as the key left it
    };
    for (const Case& c :
         {Case{"pending before the scene", 0, 2, shownLevel}, Case{"falling", 500, 500, shownLevel},
          Case{"bouncing", 1500, 1500, shownLevel}, Case{"falling again", 2000, 2000, shownLevel},
          // Fade step 15 lands on tick 2200; a key on the frame's own tick
          // waits for the frame's palette step before it is seen.
          Case{"fading, with a palette step", 2200, 2200, 63 - 30},
          Case{"fading, between steps", 2201, 2202, 63 - 32}}) {
        const RingsRun run = runRings({keyAt(c.keyTick)});
        EXPECT_EQ(run.status, 0) << c.phase;
        EXPECT_EQ(run.ticks, c.endTick) << c.phase;
        EXPECT_FALSE(run.keyLeft) << c.phase;
        EXPECT_EQ(run.blocksLeft, 0u) << c.phase;
        ASSERT_FALSE(run.seen.empty()) << c.phase;
        EXPECT_EQ(run.seen.rbegin()->second.red, c.red) << c.phase;
    }
}

// Worked from the generator: seeded with 820454400, R(30) + 10 gives 22, then 30; R(320) 130;
// R(200) 177; R(3) 1 (frelk3.vek). Seeded with 12345: 24, 32, 106, 143, 1.
TEST(RingsScene, SeedsTheGeneratorWithTheTimeOfDay) {
    TempDir dir;
    writeRingPictures();
    struct Case {
        std::time_t timeOfDay;
        int16_t halfWidth, halfHeight, x, y;
    };
    for (const Case& c : {Case{820454400, 22, 30, 130, 177}, Case{12345, 24, 32, 106, 143}}) {
        const RingsRun run = runRings({keyAt(0)}, c.timeOfDay);  // one frame: one move of 2 rows
        EXPECT_EQ(run.first.halfWidth, c.halfWidth) << c.timeOfDay;
        EXPECT_EQ(run.first.halfHeight, c.halfHeight) << c.timeOfDay;
        EXPECT_EQ(run.first.x, c.x) << c.timeOfDay;
        EXPECT_EQ(run.first.y, c.y + 2) << c.timeOfDay;
        EXPECT_EQ(run.first.width, 6) << c.timeOfDay;
    }
}

TEST(RingsScene, WithoutItsBackBufferTheProgramEndsWithStatus255) {
    TempDir dir;
    writeRingPictures();
    const RingsRun run = runRings({}, 0, 1);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, "");
}

TEST(RingsScene, AMissingRingPictureEndsTheProgramWithTheSystemReason) {
    for (const char* name : {"frelk2.vek", "FRELK3.VEK", "frelk4.vek"}) {
        TempDir dir;
        writeRingPictures();
        std::filesystem::remove(name);
        const RingsRun run = runRings();
        EXPECT_EQ(run.status, 255) << name;
        EXPECT_EQ(run.err, ": No such file or directory\n") << name;
        EXPECT_EQ(run.blocksLeft, 0u) << name;
    }
}

TEST(RingsScene, DamagedRingPicturesPlayWithoutReadingPastTheirPixels) {
    TempDir dir;
    writeRingPictures();
    // Shorter than stated (the rest reads as transparent), no columns, and 40000 columns, which
    // the 16-bit sprite records cannot hold.
    TempDir::write("frelk2.vek", vekBytes(8, 8, 10, 10, std::vector<uint8_t>(10, 2)));
    TempDir::write("FRELK3.VEK", vekBytes(0, 6, 6, 20, std::vector<uint8_t>(6, 3)));
    TempDir::write("frelk4.vek", vekBytes(40000, 1, 40000, 63, std::vector<uint8_t>(40000, 4)));
    const RingsRun run = runRings({keyAt(1200)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.ticks, 1200u);
    EXPECT_EQ(run.blocksLeft, 0u);
}
