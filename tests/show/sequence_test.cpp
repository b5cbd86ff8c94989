#include "show/sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "../support/vek_bytes.h"
#include "platform/blocks.h"
#include "platform/headless/headless_host.h"
#include "platform/machine.h"

namespace {

constexpr const char* showPictures[] = {"ppre.vek", "blowfrk.vek", "titfrk.vek", "abom.vek",
                                        "c96ad.vek"};

// Pictures whose every palette component is 63, so each fade step changes what the DAC shows,
// and a real module under both music names.
void writeShowData() {
    for (const char* name : {"ppre.vek", "abom.vek", "c96ad.vek"}) {
        TempDir::write(name, vekBytes(320, 200, 64000, 63, std::vector<uint8_t>(64000, 1)));
    }
    TempDir::write("blowfrk.vek", vekBytes(115, 49, 115 * 49, 63, std::vector<uint8_t>(115 * 49, 1)));
    TempDir::write("titfrk.vek", vekBytes(320, 120, 38400, 63, std::vector<uint8_t>(38400, 1)));
    for (const char* name : {"FRELK1.S3M", "FRELK2.S3M"}) {
        std::filesystem::copy_file(FRELK_SHARED_TESTDATA "/s3m/stereo.s3m", name);
    }
}

struct ShowRun {
    int status = 0;
    std::string out;
    std::string err;
    std::vector<uint8_t> red;      // red of DAC entry 1 in each ticked frame
    std::vector<VideoMode> modes;  // display mode of each ticked frame
    std::vector<uint64_t> retraces;
    VideoMode finalMode = VideoMode::chunky320x200;
};

ShowRun runWithSetupKeys(std::vector<KeyPress> setupKeys) {
    ShowRun run;
    HeadlessOptions options;
    for (size_t i = 0; i < setupKeys.size(); ++i) options.keys.push_back({0, 35 * (i + 1), setupKeys[i]});
    options.onTickFrame = [&run](const Display& display, uint32_t) {
        run.red.push_back(display.dac[3]);
        run.modes.push_back(display.mode);
        run.retraces.push_back(machine().retracesLatched);
    };
    HeadlessHost host(options);
    run.status = runMainFlow(host, runShow);
    run.out = host.out();
    run.err = host.err();
    run.finalMode = machine().display.mode;
    return run;
}

const KeyPress enter{0x1C, 13};
const KeyPress escape{0x01, 27};

// The red component the show uploads at each tick, phase by phase.
std::vector<uint8_t> expectedRedTimeline() {
    std::vector<uint8_t> red;
    auto black = [&] { red.push_back(0); };
    auto fadeIn = [&] {
        for (int step = 1; step <= 64; ++step) red.push_back(static_cast<uint8_t>(std::min(step, 63)));
    };
    auto hold = [&](int ticks, uint8_t level) { red.insert(red.end(), ticks, level); };
    auto fadeOut = [&] {
        for (int step = 1; step <= 64; ++step) red.push_back(static_cast<uint8_t>(std::max(63 - step, 0)));
    };
    black(), fadeIn(), hold(280, 63), fadeOut();  // ppre
    black(), fadeIn(), hold(140, 63);             // blowfrk
    black(), fadeIn(), hold(280, 63), fadeOut();  // titfrk
    black(), fadeIn(), hold(280, 63), fadeOut();  // abom
    hold(64, 0);                                  // black hold
    hold(128, 0);                                 // first music fade
    black(), fadeIn(), hold(210, 63), fadeOut();  // c96ad
    hold(128, 0);                                 // last music fade
    return red;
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
    EXPECT_EQ(run.red, expectedRedTimeline());
    EXPECT_EQ(run.modes, std::vector<VideoMode>(run.red.size(), VideoMode::chunky320x200));

    // Before the music switch a tick falls on every retrace; during the closing picture the
    // timer keeps the mode 12h length, so on every second one.
    const size_t closing = run.retraces.size() - (1 + 64 + 210 + 64 + 128);
    ASSERT_GT(closing, 2u);
    EXPECT_EQ(run.retraces[closing - 1] - run.retraces[closing - 2], 1u);
    for (size_t i = closing + 1; i < run.retraces.size(); ++i) {
        ASSERT_EQ(run.retraces[i] - run.retraces[i - 1], 2u) << i;
    }
}

TEST(ShowSequence, CancellingTheSoundSetUpDoesNotStopTheShow) {
    TempDir dir;
    writeShowData();
    ShowRun run = runWithSetupKeys({escape});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Frelkfest... Stick it in ya head\n");
}

TEST(ShowSequence, AMissingPictureEndsTheShowWithTheSystemReason) {
    for (const char* picture : showPictures) {
        TempDir dir;
        writeShowData();
        std::filesystem::remove(picture);
        ShowRun run = runWithSetupKeys({enter, enter, enter});
        EXPECT_EQ(run.status, 255) << picture;
        EXPECT_EQ(run.err, ": No such file or directory\n") << picture;
        EXPECT_EQ(run.out, "") << picture;
        EXPECT_EQ(blocksInUse(), 0u) << picture;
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
            std::filesystem::resize_file(c.module, std::filesystem::file_size(c.module) / 2);
        }
        ShowRun run = runWithSetupKeys({enter, enter, enter});
        EXPECT_EQ(run.status, 1) << c.module << " " << problem;
        EXPECT_EQ(run.err, c.message) << c.module << " " << problem;
        EXPECT_EQ(run.finalMode, VideoMode::text80x25);
        EXPECT_EQ(run.out, "");
    }
}
