#include "scenes/torus/torus_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "machine/blocks.h"
#include "prepared_torus.h"
#include "scenes/torus/face_order.h"
#include "scenes/torus/gouraud_fill.h"
#include "support/scene_run.h"
#include "support/temp_dir.h"
#include "support/vek_bytes.h"

namespace {

constexpr size_t topGreen = 254 * 3 + 1;  // green of the ramp's last entry, 63 when fully up

// The green of the ramp's last entry at each ticked frame of a run of the scene; its n-th block
// request fails when failing is n.
struct TorusRun {
    SceneRun scene;
    std::vector<uint8_t> green;
    size_t blocksAfter = 0;
};

TorusRun runTorus(std::vector<ScriptedKey> keys = {}, uint32_t failing = 0) {
    TorusRun run;
    run.scene = runScene(
        [failing] {
            failBlockRequest(failing);
            runTorusScene();
        },
        std::move(keys),
        [&run](const Display& display, uint32_t) { run.green.push_back(display.dac[topGreen]); });
    run.blocksAfter = run.scene.blocksLeft;
    return run;
}

// What the DAC shows tick by tick in a whole run: the black upload, then two ticks for each fade
// pass (the frame wait, then the upload) and one for each of the 361 steady passes.
std::vector<uint8_t> expectedGreen() {
    std::vector<uint8_t> green = {0};
    uint8_t level = 0;
    for (int pass = 0; pass < 40; ++pass) {
        green.push_back(level);
        level = static_cast<uint8_t>(std::min(level + 2, 63));
        green.push_back(level);
    }
    green.insert(green.end(), 361, level);
    for (int pass = 0; pass < 32; ++pass) {
        green.push_back(level);
        level = static_cast<uint8_t>(std::max(level - 2, 0));
        green.push_back(level);
    }
    return green;
}

int litPixels(const Screen& screen) {
    return static_cast<int>(
        std::count_if(screen.begin(), screen.end(), [](uint8_t p) { return p != 0; }));
}

void writeOverlay(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
    TempDir::write("WOO.VEK",
                   vekBytes(width, height, static_cast<uint16_t>(pixels.size()), 9, pixels));
}

// The frame the scene must show first: the torus at angle 0, faces in their starting order.
Screen frameAtAngleZero() {
    PreparedTorus torus;
    torus.pose({});
    cullFaces(torus.work, torus.workFaces);
    projectVertices(torus.work);
    FaceOrder order;
    resetFaceOrder(order, torus.workFaces);
    sortFaces(order, 0, torusFaceCount - 1);
    Screen screen{};
    RowTables rows{};
    drawFaces(order, torus.work, rows, screen);
    return screen;
}

}  // namespace

TEST(TorusScene, FadesInRunsFourHundredStepsFadesOutAndReleasesEverything) {
    TempDir dir;
    writeOverlay(48, 9, std::vector<uint8_t>(48 * 9, 255));
    const TorusRun run = runTorus();
    EXPECT_EQ(run.scene.status, 0);
    // Passes 1..40 fade in, 41..401 are steady, the pass that makes step 401 starts the
    // fade-out, and 32 passes later the scene ends.
    EXPECT_EQ(run.green, expectedGreen());
    EXPECT_EQ(run.scene.endTick - run.scene.startTick, 1u + 40 * 2 + 361 + 32 * 2);
    EXPECT_EQ(run.scene.dac, Palette{});
    EXPECT_GT(litPixels(run.scene.screen), 5000) << "the last frame is still in display memory";
    EXPECT_EQ(run.scene.keysWaiting, 0);
    EXPECT_EQ(run.blocksAfter, 0u);
}

TEST(TorusScene, AKeyEndsTheSceneAtTheEndOfThePassWithTheTorusStillUp) {
    TempDir dir;
    writeOverlay(48, 9, std::vector<uint8_t>(48 * 9, 255));
    const TorusRun run = runTorus({keyAtTick(200), keyAtTick(200)});
    EXPECT_EQ(run.scene.status, 0);
    ASSERT_GE(run.green.size(), 200u);
    EXPECT_LE(run.green.size(), 202u);
    EXPECT_EQ(run.scene.dac[topGreen], 63);
    EXPECT_GT(litPixels(run.scene.screen), 5000);
    EXPECT_EQ(run.scene.keysWaiting, 1) << "only one key is consumed";
}

TEST(TorusScene, AKeyWaitingAtTheStartStillGetsOneFrameAtAngleZero) {
    TempDir dir;  // no overlay picture: the scene goes on without one
    const TorusRun run = runTorus({keyAtTick(0)});
    EXPECT_EQ(run.scene.status, 0);
    EXPECT_EQ(run.green, (std::vector<uint8_t>{0, 0, 2}));
    EXPECT_EQ(run.scene.keysWaiting, 0);
    EXPECT_TRUE(run.scene.screen == frameAtAngleZero());
    EXPECT_GT(litPixels(run.scene.screen), 3000);
}

TEST(TorusScene, LaysTheOverlayOverTheTopEdgeWithColourZeroTransparent) {
    TempDir dir;
    std::vector<uint8_t> pixels(48 * 9, 255);
    pixels[0] = 0;
    pixels[48 * 9 - 1] = 0;
    writeOverlay(48, 9, pixels);
    const TorusRun run = runTorus({keyAtTick(0)});
    const auto at = [&](int x, int y) { return run.scene.screen[y * screenWidth + x]; };
    EXPECT_EQ(at(135, 1), 0);
    EXPECT_EQ(at(136, 1), 255);
    EXPECT_EQ(at(182, 1), 255);
    EXPECT_EQ(at(135, 9), 255);
    EXPECT_EQ(at(182, 9), 0);
    EXPECT_EQ(at(134, 1), 0);
    EXPECT_EQ(at(183, 5), 0);
    EXPECT_EQ(at(150, 0), 0);
    EXPECT_EQ(at(150, 10), 0);
}

// The tag is read 48 pixels a row whatever the file says, and only as far as its pixels go.
TEST(TorusScene, ReadsTheOverlayAsFortyEightWideAndOnlyAsFarAsItGoes) {
    TempDir dir;
    std::vector<uint8_t> pixels(100, 0);
    for (size_t i = 0; i < pixels.size(); i += 48) pixels[i] = 7;  // column 0 of rows 0, 1, 2
    writeOverlay(10, 10, pixels);
    const TorusRun run = runTorus({keyAtTick(0)});
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(run.scene.screen[(1 + row) * screenWidth + 135], row < 3 ? 7 : 0) << row;
    }
    EXPECT_EQ(run.scene.screen[1 * screenWidth + 145], 0);
}

TEST(TorusScene, EndsWithTheReasonAndStatus255WhenMemoryRunsOut) {
    TempDir dir;
    writeOverlay(48, 9, std::vector<uint8_t>(48 * 9, 255));
    // Requests 1..8 are the tables and palettes, 9 the overlay's pixels, 10 the back buffer.
    for (uint32_t failing : {1u, 2u, 5u, 8u, 10u}) {
        const TorusRun run = runTorus({}, failing);
        EXPECT_EQ(run.scene.status, 255) << failing;
        EXPECT_EQ(run.scene.err, ": Cannot allocate memory\n") << failing;
        EXPECT_EQ(run.blocksAfter, 0u) << failing;
    }
    // Without memory for the overlay the scene runs without it.
    const TorusRun run = runTorus({}, 9);
    EXPECT_EQ(run.scene.status, 0);
    EXPECT_EQ(run.green.size(), expectedGreen().size());
}
