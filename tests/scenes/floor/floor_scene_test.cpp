#include "scenes/floor/floor_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "machine/blocks.h"
#include "scenes/floor/floor_rows.h"
#include "support/scene_run.h"
#include "support/temp_dir.h"
#include "support/vek_bytes.h"

namespace {

constexpr uint16_t logoWidth = 320;
constexpr uint16_t logoHeight = 40;

// Texels 0..19 in a fixed scatter: band + texel stays below the logo's 200.
std::vector<uint8_t> floorTexels(size_t count) {
    std::vector<uint8_t> texels(count);
    uint32_t seed = 11;
    for (uint8_t& texel : texels) {
        seed = seed * 1103515245u + 12345u;
        texel = static_cast<uint8_t>((seed >> 16) % 20);
    }
    return texels;
}

uint8_t logoPixel(int x, int y) {
    return static_cast<uint8_t>(200 + (x + y) % 56);
}

// Every palette component 63 in both pictures, so the fades show in any entry.
void writePictures(uint16_t floorSide = floorTextureSide) {
    const uint16_t size = static_cast<uint16_t>(floorSide * floorSide);
    TempDir::write("floormap.vek", vekBytes(floorSide, floorSide, size, 63, floorTexels(size)));
    std::vector<uint8_t> logo;
    for (int y = 0; y < logoHeight; ++y) {
        for (int x = 0; x < logoWidth; ++x) logo.push_back(logoPixel(x, y));
    }
    TempDir::write("floorlog.vek",
                   vekBytes(logoWidth, logoHeight, logoWidth * logoHeight, 63, logo));
}

// The floor as the scene should draw it once the motion has advanced `ticks` times.
class ExpectedFloor {
public:
    explicit ExpectedFloor(uint16_t floorSide = floorTextureSide) {
        buildFloorTables(*tables_);
        const std::vector<uint8_t> texels = floorTexels(size_t{floorSide} * floorSide);
        std::copy(texels.begin(), texels.end(), texture_->begin());
    }
    const Screen& after(uint32_t ticks) {
        while (advanced_ < ticks) {
            advanceFloorMotion(motion_, *tables_);
            ++advanced_;
        }
        projectFloorRows(*tables_, motion_, *rows_);
        drawFloorRows(*rows_, *texture_, *screen_);
        return *screen_;
    }

private:
    std::unique_ptr<FloorTables> tables_ = std::make_unique<FloorTables>();
    std::unique_ptr<FloorTexture> texture_ = std::make_unique<FloorTexture>();
    std::unique_ptr<FloorRows> rows_ = std::make_unique<FloorRows>();
    std::unique_ptr<Screen> screen_ = std::make_unique<Screen>();
    FloorMotion motion_;
    uint32_t advanced_ = 0;
};

constexpr int floorTop = (horizonRow + firstRowDistance) * screenWidth;
constexpr int floorEnd = (horizonRow + lastRowDistance + 1) * screenWidth;

bool floorMatches(const Screen& shown, const Screen& expected) {
    return std::equal(shown.begin() + floorTop, shown.begin() + floorEnd,
                      expected.begin() + floorTop);
}

// Rows 0 to 51 hold the logo and black; nothing else is ever drawn there, nor in row 199.
bool logoAndBottomIntact(const Screen& screen) {
    for (int y = 0; y < horizonRow + firstRowDistance; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (screen[y * screenWidth + x] != (y < logoHeight ? logoPixel(x, y) : 0)) return false;
        }
    }
    return std::all_of(screen.begin() + floorEnd, screen.end(), [](uint8_t p) { return p == 0; });
}

// DAC levels of a floor entry and a logo entry at tick i of an undisturbed run: black, the logo's
// 64 steps, the floor's 64 steps with the first pass at tick 66, the fade-out armed at tick 1651
// and its 32 steps of 3.
struct Levels {
    uint8_t floor;
    uint8_t logo;
};
Levels expectedLevels(uint32_t i) {
    const auto up = [](uint32_t step) {
        return static_cast<uint8_t>(std::min<uint32_t>(step, 63));
    };
    if (i <= 65) return {0, up(i - 1)};
    if (i <= 1651) return {up(i - 65), 63};
    const uint8_t down = static_cast<uint8_t>(std::max(63 - 3 * static_cast<int>(i - 1651), 0));
    return {down, down};
}

}  // namespace

// The scene's clock starts one tick back, so the frame shown at tick i (from the second pass on)
// has the motion of i ticks; the first pass draws the starting state.
TEST(FloorScene, LogoFirstThenTheMovingFloorThenEverythingFadesOut) {
    TempDir dir;
    writePictures();
    ExpectedFloor expected;
    std::vector<Levels> levels;
    int badFrames = 0;
    int badLogo = 0;
    const SceneRun run = runScene(runFloorScene, {}, [&](const Display& display, uint32_t tick) {
        levels.push_back({display.dac[3], display.dac[600]});
        // Tick 1683 brings the last fade-out step, whose pass ends without drawing.
        const uint32_t motionTicks = tick == 66 ? 0 : std::min(tick, 1682u);
        if (tick >= 66 && !floorMatches(display.chunky, expected.after(motionTicks))) ++badFrames;
        if (tick >= 2 && !logoAndBottomIntact(display.chunky)) ++badLogo;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.startTick, 0u);
    EXPECT_EQ(run.endTick, 1683u);
    ASSERT_EQ(levels.size(), 1683u);
    for (uint32_t i = 1; i <= levels.size(); ++i) {
        ASSERT_EQ(levels[i - 1].floor, expectedLevels(i).floor) << "tick " << i;
        ASSERT_EQ(levels[i - 1].logo, expectedLevels(i).logo) << "tick " << i;
    }
    EXPECT_EQ(badFrames, 0);
    EXPECT_EQ(badLogo, 0);
    // The pass of the 32nd fade-out step draws nothing: the last frame is the one of tick 1682.
    EXPECT_TRUE(floorMatches(run.screen, expected.after(1682)));
    EXPECT_EQ(run.dac, Palette{});
    EXPECT_EQ(run.blocksLeft, 0u);
}

// A key is first looked at after the logo's fade-in; then before every pass.
TEST(FloorScene, AKeyEndsTheSceneBeforeTheNextPassAndIsConsumed) {
    struct Case {
        uint32_t keyTick;
        uint32_t endTick;
        Levels levels;
    };
    for (Case c : {Case{0, 65, {0, 63}}, Case{30, 65, {0, 63}}, Case{100, 100, {35, 63}},
                   Case{1000, 1000, {63, 63}}, Case{1660, 1660, {36, 36}}}) {
        TempDir dir;
        writePictures();
        ExpectedFloor expected;
        const SceneRun run = runScene(runFloorScene, {keyAtTick(c.keyTick)});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.endTick, c.endTick) << c.keyTick;
        EXPECT_EQ(run.dac[3], c.levels.floor) << c.keyTick;
        EXPECT_EQ(run.dac[600], c.levels.logo) << c.keyTick;
        EXPECT_EQ(run.keysWaiting, 0) << c.keyTick;
        EXPECT_TRUE(logoAndBottomIntact(run.screen)) << c.keyTick;
        if (c.endTick == 65) {
            // No pass ran: the logo in full and black below it.
            EXPECT_TRUE(std::all_of(run.screen.begin() + floorTop, run.screen.end(),
                                    [](uint8_t p) { return p == 0; }));
        } else {
            EXPECT_TRUE(floorMatches(run.screen, expected.after(c.endTick))) << c.keyTick;
        }
    }
}

// Both pictures are loaded before either is tested, so a failing floor picture still costs the
// logo's block; when both fail, the floor's reason is the one given.
TEST(FloorScene, FailuresEndTheProgramWithStatus255AfterBothPicturesAreLoaded) {
    struct Case {
        const char* name;
        const char* missing;
        uint32_t failingBlock;
        uint32_t requests;
        const char* err;
    };
    for (Case c : {Case{"tables", nullptr, 1, 1, ": Cannot allocate memory\n"},
                   Case{"floor block", nullptr, 2, 3, ": Cannot allocate memory\n"},
                   Case{"logo block", nullptr, 3, 3, ": Cannot allocate memory\n"},
                   Case{"floor file", "floormap.vek", 0, 2, ": No such file or directory\n"},
                   Case{"logo file", "floorlog.vek", 0, 2, ": No such file or directory\n"},
                   Case{"floor file, then the logo block", "floormap.vek", 2, 2,
                        ": No such file or directory\n"}}) {
        TempDir dir;
        writePictures();
        if (c.missing != nullptr) std::filesystem::remove(c.missing);
        const SceneRun run = runScene([&] {
            failBlockRequest(c.failingBlock);
            runFloorScene();
        });
        EXPECT_EQ(run.status, 255) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.blockRequests, c.requests) << c.name;
        EXPECT_EQ(run.blocksLeft, 0u) << c.name;
    }
}

// A 16x16 floor picture: its 256 bytes are texels 0..255 of the first two rows; the rest reads 0.
TEST(FloorScene, ASmallFloorPictureReadsAsZerosPastItsData) {
    TempDir dir;
    writePictures(16);
    ExpectedFloor expected(16);
    const SceneRun run = runScene(runFloorScene, {keyAtTick(70)});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(floorMatches(run.screen, expected.after(70)));
}
