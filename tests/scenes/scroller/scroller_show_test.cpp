// The end scroller in the whole show, seen through the per-tick digest of what is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "hosts/headless/frame_digest.h"
#include "hosts/headless/headless_host.h"
#include "hosts/scanout.h"
#include "machine/machine.h"
#include "sequence/sequence.h"

namespace {

struct TickFrame {
    uint32_t tick;
    VideoMode mode;
    uint64_t picture;  // the digest's hash of the shown indices
    uint64_t retrace;
};

struct ShowRun {
    int status = -1;
    std::vector<TickFrame> frames;
    std::vector<TickFrame> roll;  // the mode-12h frames
};

// The show on the generated data, with the capture runner's Enter keys for the sound set-up and
// a scene key if asked for.
ShowRun runShowWith(std::optional<uint32_t> keyTick = std::nullopt) {
    ShowRun run;
    auto frame = std::make_unique<IndexedFrame>();
    HeadlessOptions host;
    for (uint64_t retrace : {35, 70, 105}) host.keys.push_back({0, retrace, KeyPress{0x1C, 13}});
    if (keyTick) host.keys.push_back({*keyTick, 0, KeyPress{0x39, ' '}});
    host.onTickFrame = [&](const Display& display, uint32_t tick) {
        scanOut(display, *frame);
        const uint64_t picture =
            fnv1a64(frame->indices.data(), size_t(frame->width) * frame->height);
        run.frames.push_back({tick, display.mode, picture, machine().retracesLatched});
        if (display.mode == VideoMode::planar640x480) run.roll.push_back(run.frames.back());
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(FRELK_DATA_DIR);
    HeadlessHost headless(std::move(host));
    run.status = runMainFlow(headless, runShow);
    std::filesystem::current_path(previous);
    return run;
}

uint64_t blackPlanarPicture() {
    const std::vector<uint8_t> black(640 * 480, 0);
    return fnv1a64(black.data(), black.size());
}

TEST(ScrollerInTheShow, PausesThenRollsAllRowsAtTheModeTwelveRateAndEndsBlack) {
    const ShowRun run = runShowWith();
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.roll.size(), 61u + 233u * 32u);
    const uint64_t black = blackPlanarPicture();
    for (size_t i = 0; i < 61; ++i) EXPECT_EQ(run.roll[i].picture, black) << "pause frame " << i;
    EXPECT_EQ(run.roll.back().picture, black);
    // One tick a mode-12h retrace, in one unbroken run of ticks.
    for (size_t i = 1; i < run.roll.size(); ++i) {
        ASSERT_EQ(run.roll[i].retrace - run.roll[i - 1].retrace, 1u) << i;
        ASSERT_EQ(run.roll[i].tick, run.roll[i - 1].tick + 1) << i;
    }
    EXPECT_EQ(run.frames.back().mode, VideoMode::chunky320x200);

    // A frame differs from the one before wherever a row of ink enters or leaves.
    size_t changes = 0;
    for (size_t i = 62; i < run.roll.size(); ++i)
        changes += run.roll[i].picture != run.roll[i - 1].picture;
    EXPECT_GT(changes, 5000u);

    // A key ends the roll right after the row of its frame, which shows as it did without it.
    // The pause's first tick is the roll's first: frame n comes 60 + n ticks after it.
    const uint32_t keyTick = run.roll.front().tick + 60 + 1000;
    const ShowRun keyed = runShowWith(keyTick);
    EXPECT_EQ(keyed.status, 0);
    ASSERT_EQ(keyed.roll.size(), 61u + 1000u);
    EXPECT_EQ(keyed.roll.back().tick, keyTick);
    EXPECT_EQ(keyed.roll.back().picture, run.roll[61 + 999].picture);
    EXPECT_EQ(keyed.frames.back().mode, VideoMode::chunky320x200);
}

}  // namespace
