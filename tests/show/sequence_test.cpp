/*
 * Runs the whole show through runShow on a headless machine in a temporary folder that holds the
 * generated data and pictures whose every palette component is 63. Each ticked frame's DAC red,
 * display mode and latched retrace count are recorded, then compared with a Timeline of black,
 * fades and holds at the start and end of the show. Further cases remove a picture or damage a
 * music module, and check the status, messages and final mode each failure leaves.
 */
#include "sequence/sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/flow_run.h"
#include "support/temp_dir.h"
#include "support/vek_bytes.h"

namespace {

// Every picture the show loads; the missing-picture test removes each one in turn.
constexpr const char* showPictures[] = {"ppre.vek", "blowfrk.vek", "titfrk.vek", "abom.vek",
                                        "c96ad.vek"};

// The show's generated data, with still pictures whose every palette component is 63, so each
// fade step changes what the DAC shows.
void writeShowData() {
    // Copies each file of the data folder into the working folder, where the show and the relative
    // writes below expect it.
    for (const auto& entry : std::filesystem::directory_iterator(FRELK_DATA_DIR)) {
        std::filesystem::copy_file(entry.path(), entry.path().filename());
    }
    for (const char* name : {"ppre.vek", "abom.vek", "c96ad.vek"}) {
        TempDir::write(name, vekBytes(320, 200, 64000, 63, std::vector<uint8_t>(64000, 1)));
    }
    // 115 * 49 pixels, all of them entry 1, like the other pictures.
    TempDir::write("blowfrk.vek",
                   vekBytes(115, 49, 115 * 49, 63, std::vector<uint8_t>(115 * 49, 1)));
    TempDir::write("titfrk.vek", vekBytes(320, 120, 38400, 63, std::vector<uint8_t>(38400, 1)));
}

struct ShowRun {
    int status = 0;
    std::string out;
    std::string err;
    std::vector<uint8_t> red;      // red of DAC entry 1 in each ticked frame
    std::vector<VideoMode> modes;  // display mode of each ticked frame
    std::vector<uint64_t> retraces;
    VideoMode finalMode = VideoMode::chunky320x200;
    size_t blocksLeft = 0;
};

// Each setup key is scripted 35 later than the one before it (35, 70, 105 in the second field), so
// the set-up screens receive them in order.
ShowRun runWithSetupKeys(std::vector<KeyPress> setupKeys) {
    ShowRun run;
    HeadlessOptions options;
    for (size_t i = 0; i < setupKeys.size(); ++i)
        options.keys.push_back({0, 35 * (i + 1), setupKeys[i]});
    // Captures `run` by reference, which holds because runFlow ends before this function returns.
    options.onTickFrame = [&run](const Display& display, uint32_t) {
        run.red.push_back(display.dac[3]);
        run.modes.push_back(display.mode);
        run.retraces.push_back(machine().retracesLatched);
    };
    const FlowEnd end = runFlow(runShow, std::move(options));
    run.status = end.status;
    run.out = end.out;
    run.err = end.err;
    run.finalMode = end.display->mode;
    run.blocksLeft = end.blocksLeft;
    return run;
}

const KeyPress enter{0x1C, 13};
const KeyPress escape{0x01, 27};

// The red component the show uploads at each tick while still pictures and fades run.
struct Timeline {
    std::vector<uint8_t> red;
    void black() { red.push_back(0); }
    void fadeIn() {
        // Step 64 stays at 63, matching the fade tested in the frame clock tests.
        for (int step = 1; step <= 64; ++step)
            red.push_back(static_cast<uint8_t>(std::min(step, 63)));
    }
    void hold(int ticks, uint8_t level) { red.insert(red.end(), ticks, level); }
    void fadeOut() {
        for (int step = 1; step <= 64; ++step)
            red.push_back(static_cast<uint8_t>(std::max(63 - step, 0)));
    }
};

// Clamps both ends to the vector: with 100 entries, first 90 and count 20 give entries 90..99.
std::vector<uint8_t> slice(const std::vector<uint8_t>& all, size_t first, size_t count) {
    return {all.begin() + std::min(first, all.size()),
            all.begin() + std::min(first + count, all.size())};
}

}  // namespace

TEST(ShowSequence, PlaysEveryPhaseForItsTicksAndEndsWithTheClosingLine) {
    TempDir dir;
    writeShowData();
    ShowRun run = runWithSetupKeys({enter, enter, enter});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Frelkfest... Stick it in ya head\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.finalMode, VideoMode::text80x25);

    // From the start: "ppre.vek" (black, fade-in, hold, fade-out), then "blowfrk.vek" up to the
    // burst.
    Timeline opening;
    // 1 + 64 + 280 + 64 ticks for the first picture, then 1 + 64 + 140 ticks for the second.
    opening.black(), opening.fadeIn(), opening.hold(280, 63), opening.fadeOut();
    opening.black(), opening.fadeIn(), opening.hold(140, 63);
    EXPECT_EQ(slice(run.red, 0, opening.red.size()), opening.red);

    // At the end: "c96ad.vek" and the last music fade, every tick on every second retrace.
    Timeline closing;
    // After the picture's fade-out, 128 black ticks cover the last music fade.
    closing.black(), closing.fadeIn(), closing.hold(210, 63), closing.fadeOut(),
        closing.hold(128, 0);
    ASSERT_GT(run.red.size(), opening.red.size() + closing.red.size());
    const size_t closingStart = run.red.size() - closing.red.size();
    EXPECT_EQ(slice(run.red, closingStart, closing.red.size()), closing.red);
    // Reading retraces[i - 1] is valid because the earlier ASSERT makes closingStart at least 1.
    for (size_t i = closingStart; i < run.retraces.size(); ++i) {
        ASSERT_EQ(run.modes[i], VideoMode::chunky320x200) << i;
        // 13h on screen with the clock at a longer length gives a gap of 2 retraces per tick.
        ASSERT_EQ(run.retraces[i] - run.retraces[i - 1], 2u) << i;
    }

    // Before the end scroller's first tick in mode 12h: the black hold and the first music fade,
    // 64 + 128 ticks of black in mode 13h, each on its own retrace.
    const size_t scroller =
        std::find(run.modes.begin(), run.modes.end(), VideoMode::planar640x480) - run.modes.begin();
    ASSERT_LT(scroller, closingStart);
    // Above 192 so that the window starts at index 1 or later, which keeps retraces[i - 1] in
    // range.
    ASSERT_GT(scroller, 192u);
    EXPECT_EQ(slice(run.red, scroller - 192, 192), std::vector<uint8_t>(192, 0));
    for (size_t i = scroller - 192; i < scroller; ++i) {
        ASSERT_EQ(run.modes[i], VideoMode::chunky320x200) << i;
        // Here the clock runs at the 13h length, one tick per retrace.
        ASSERT_EQ(run.retraces[i] - run.retraces[i - 1], 1u) << i;
    }
}

TEST(ShowSequence, CancellingTheSoundSetUpDoesNotStopTheShow) {
    TempDir dir;
    writeShowData();
    // Escape cancels the sound set-up at its first screen, so the run proceeds without the other
    // setup keys.
    ShowRun run = runWithSetupKeys({escape});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Frelkfest... Stick it in ya head\n");
}

TEST(ShowSequence, AMissingPictureEndsTheShowWithTheSystemReason) {
    for (const char* picture : showPictures) {
        TempDir dir;
        writeShowData();
        // A fresh folder per picture, so only this one file is gone.
        std::filesystem::remove(picture);
        ShowRun run = runWithSetupKeys({enter, enter, enter});
        EXPECT_EQ(run.status, 255) << picture;
        EXPECT_EQ(run.err, ": No such file or directory\n") << picture;
        EXPECT_EQ(run.out, "") << picture;
        // The failure still releases every block the run took.
        EXPECT_EQ(run.blocksLeft, 0u) << picture;
    }
}

TEST(ShowSequence, AModuleTheKitCannotPlayEndsTheShowInTextMode) {
    struct Case {
        const char* module;
        const char* problem;
        const char* message;
    };
    for (Case c : {Case{"FRELK1.S3M", "missing", "MIDAS Error: File does not exist\n"},
                   Case{"FRELK2.S3M", "missing", "MIDAS Error: File does not exist\n"},
                   Case{"FRELK1.S3M", "not a module", "MIDAS Error: Invalid module file\n"},
                   Case{"FRELK2.S3M", "truncated", "MIDAS Error: Unexpected end of file\n"}}) {
        TempDir dir;
        writeShowData();
        const std::string problem = c.problem;
        if (problem == "missing") {
            std::filesystem::remove(c.module);
        } else if (problem == "not a module") {
            std::filesystem::remove(c.module);
            std::filesystem::copy_file("ppre.vek", c.module);
        } else {
            // Halving the size leaves a module that ends early.
            std::filesystem::resize_file(c.module, std::filesystem::file_size(c.module) / 2);
        }
        ShowRun run = runWithSetupKeys({enter, enter, enter});
        // Status 1 and the kit's message, with the screen put back in text mode and nothing
        // printed on standard output.
        EXPECT_EQ(run.status, 1) << c.module << " " << problem;
        EXPECT_EQ(run.err, c.message) << c.module << " " << problem;
        EXPECT_EQ(run.finalMode, VideoMode::text80x25);
        EXPECT_EQ(run.out, "");
    }
}
