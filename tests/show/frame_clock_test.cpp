/*
 * Tests the frame clock, palette uploads and music fades by running small main flows on a headless
 * machine and recording what each ticked frame showed. `run` clears the shared `observed` record
 * and installs a per-tick callback that logs the latched retrace count and DAC byte 3. It then
 * runs the flow and copies the mixed audio into `currentAudio`. Flows are captureless lambdas
 * passed as function pointers, so each case's inputs reach them through statics such as `current`,
 * and their results come back through `observed`. Tests read these globals only after `run`
 * returns.
 */
#include "show/frame_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "machine/frame_timer.h"
#include "machine/kit/music.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "sequence/music_fades.h"
#include "show/palette.h"
#include "support/flow_run.h"

namespace {

// What the main flows below observe; they are plain functions, so they report through these.
struct Observed {
    std::vector<uint64_t> tickRetraces;  // retrace count at each ticked frame
    std::vector<uint8_t> tickDac;        // DAC component 3 (entry 1, red) at each ticked frame
    std::vector<Nanos> times;
    std::vector<uint32_t> counts;
    uint16_t length12 = 0;
    uint16_t length13 = 0;
};
// Cleared at the start of each run; flows cannot capture, so they write here.
Observed observed;

// Copied out of the run's host before `run` returns, because the host is destroyed with the local
// FlowEnd.
std::vector<int16_t> currentAudio;

// The tick period is the frame length of `lengthOf`, which may differ from the mode on screen; a
// failed ASSERT returns only from this helper.
void startTimer(VideoMode lengthOf) {
    ASSERT_EQ(timerStartFrameSync(frameLengthUnits(lengthOf), frameTick, nullptr, nullptr), 0);
}

// Returns the flow's status, which is 0 when it simply returned; keepAudio makes the host retain
// the mixed samples that are read afterwards.
int run(void (*mainFlow)(), std::vector<ScriptedKey> keys = {}) {
    observed = {};
    HeadlessOptions options;
    options.keys = std::move(keys);
    options.keepAudio = true;
    // Runs once per ticked frame; the frame number argument is unused because the vectors keep the
    // order.
    options.onTickFrame = [](const Display& display, uint32_t) {
        observed.tickRetraces.push_back(machine().retracesLatched);
        observed.tickDac.push_back(display.dac[3]);
    };
    const FlowEnd end = runFlow(mainFlow, std::move(options));
    currentAudio = end.host->audio();
    return end.status;
}

// Differences between neighbouring retrace counts, for example {4, 6, 8} gives {2, 2}; fewer than
// two entries give an empty result.
std::vector<uint64_t> gaps(const std::vector<uint64_t>& retraces) {
    std::vector<uint64_t> result;
    for (size_t i = 1; i < retraces.size(); ++i) result.push_back(retraces[i] - retraces[i - 1]);
    return result;
}

}  // namespace

// With the clock timed to a longer frame than the mode shown, ticks skip a retrace: 13h shown with
// the 12h length gives a gap of 2.
TEST(FrameClock, TicksOncePerRetraceOfTheTimedModeAndEverySecondWithALongerLength) {
    struct Case {
        VideoMode shown;
        VideoMode lengthOf;
        uint64_t gap;
    };
    // Static so the captureless flow lambda can read the case in progress.
    static Case current;
    for (Case c : {Case{VideoMode::chunky320x200, VideoMode::chunky320x200, 1},
                   Case{VideoMode::planar640x480, VideoMode::planar640x480, 1},
                   Case{VideoMode::chunky320x200, VideoMode::planar640x480, 2}}) {
        current = c;
        run([] {
            setVideoMode(current.shown);
            startTimer(current.lengthOf);
            waitFrames(20);
        });
        ASSERT_EQ(observed.tickRetraces.size(), 20u);
        // Twenty ticks leave nineteen gaps, and every gap must equal the case's expected spacing.
        EXPECT_EQ(gaps(observed.tickRetraces), std::vector<uint64_t>(19, c.gap));
    }
}

TEST(FrameClock, MeasuresTheFrameLengthOfEachMode) {
    run([] {
        setVideoMode(VideoMode::planar640x480);
        timerMeasureFrame(&observed.length12);
        setVideoMode(VideoMode::chunky320x200);
        timerMeasureFrame(&observed.length13);
    });
    // The 12h length is the larger of the two, which is why 13h shown at the 12h length ticks
    // every second retrace.
    EXPECT_EQ(observed.length12, 19906);
    EXPECT_EQ(observed.length13, 17024);
}

TEST(FrameClock, WaitsEndOnTheTickTheyAwait) {
    run([] {
        setVideoMode(VideoMode::chunky320x200);
        startTimer(VideoMode::chunky320x200);
        waitNextFrame();
        observed.times.push_back(headlessHost().now());
        observed.counts.push_back(frameCount());
        waitFrames(0);  // returns at once
        observed.times.push_back(headlessHost().now());
        waitNextFrame();  // just after a tick: a whole frame
        observed.times.push_back(headlessHost().now());
        observed.counts.push_back(frameCount());
        timerStopFrameSync();
        for (int i = 0; i < 5; ++i) waitVerticalRetrace();
        observed.counts.push_back(frameCount());  // no ticks while stopped
    });
    ASSERT_EQ(observed.times.size(), 3u);
    EXPECT_EQ(observed.times[1], observed.times[0]);
    // One whole frame passes at the 13h length, within one nanosecond for rounding.
    EXPECT_NEAR(double(observed.times[2] - observed.times[0]), 14268123.0, 1.0);
    // The first wait ends on tick 1 and the second on tick 2; stopping the timer keeps the count
    // at 2 across five retraces.
    EXPECT_EQ(observed.counts, (std::vector<uint32_t>{1, 2, 2}));
}

TEST(FrameClock, AWaitWithTheTimerStoppedIsReportedInsteadOfHanging) {
    // The flow waits without ever starting the timer, so no tick can come and the host ends the
    // run with its stuck status.
    EXPECT_EQ(run([] { waitNextFrame(); }), HeadlessHost::stuckStatus);
}

// Every recorded tick frame shows red 21 in entry 1, so the upload is visible from the first tick
// on.
TEST(Palette, AnUploadShowsInTheFrameRightAfterItsTick) {
    run([] {
        setVideoMode(VideoMode::chunky320x200);
        startTimer(VideoMode::chunky320x200);
        Palette palette;
        palette.fill(21);
        setPalette(palette);
        waitNextFrame();
    });
    // BIOS default entry 1 is blue (red 0) until the first tick's frame shows the upload.
    EXPECT_EQ(observed.tickDac, (std::vector<uint8_t>{21, 21}));
}

TEST(Palette, FadesTakeSixtyFourTicksAndNeverOvershoot) {
    static Palette shown;
    static Palette target;
    run([] {
        setVideoMode(VideoMode::chunky320x200);
        startTimer(VideoMode::chunky320x200);
        shown.fill(0);
        // Components cycle through 0..63 by index.
        for (size_t i = 0; i < target.size(); ++i) target[i] = static_cast<uint8_t>(i % 64);
        // Component 3 is entry 1's red, the value that DAC byte 3 records; it is set to the top so
        // the fade runs its full height.
        target[3] = 63;
        const uint32_t start = frameCount();
        fadeIn(shown, target);
        observed.counts.push_back(frameCount() - start);
        fadeOut(shown);
        Palette black{};
        fadeOut(black);
        // Counted from the same start, 64 ticks of fade-in plus 64 ticks each for two fade-outs
        // make 192.
        observed.counts.push_back(frameCount() - start);
    });
    EXPECT_EQ(shown, Palette{});
    EXPECT_EQ(observed.counts, (std::vector<uint32_t>{64, 192}));
    ASSERT_EQ(observed.tickDac.size(), 192u);
    for (uint32_t tick = 1; tick <= 64; ++tick) {
        // Fade-in reaches 1 at tick 1 and 62 at tick 62, then stops at 63 on ticks 63 and 64;
        // fade-out gives 62 at tick 1 and 0 from tick 63 on.
        EXPECT_EQ(observed.tickDac[tick - 1], tick < 63 ? tick : 63) << tick;
        EXPECT_EQ(observed.tickDac[63 + tick], tick < 63 ? 63 - tick : 0) << tick;
        EXPECT_EQ(observed.tickDac[127 + tick], 0) << tick;  // black fade: still 64 uploads
    }
}

// The scenes fade in part of the palette with the same step as the show's fade-in.
TEST(Palette, AFadeInStepRaisesOnlyComponentsBelowTheirTargetWithinItsRange) {
    Palette shown{};
    Palette target{};
    const uint8_t before[] = {0, 5, 10, 63, 0};
    const uint8_t goal[] = {3, 5, 4, 63, 9};
    const uint8_t after[] = {0, 5, 10, 63, 1};  // component 599 is outside the step's range
    std::copy(std::begin(before), std::end(before), shown.begin() + 599);
    std::copy(std::begin(goal), std::end(goal), target.begin() + 599);
    // Component 600 equals its goal and 601 is above it, so neither moves; 602 is already 63, and
    // 603 rises from 0 by one toward 9.
    raisePalette(shown, target, 600, 604);
    EXPECT_TRUE(std::equal(std::begin(after), std::end(after), shown.begin() + 599));
}

// The module is loaded from the shared test data and has played for 70 frames before the fade
// begins.
TEST(MusicVolume, FadeOutTakes128TicksFromFullVolumeAndEndsInSilence) {
    static uint8_t volumeAfter;
    static size_t fadeStart, fadeEnd, waitEnd;
    run([] {
        musicSetDefaults();
        musicInit();
        MusicModule* module =
            musicLoadModule(FRELK_SHARED_TESTDATA "/s3m/mm2flash.s3m", s3mPlayer, nullptr);
        setVideoMode(VideoMode::chunky320x200);
        startTimer(VideoMode::chunky320x200);
        musicPlayModule(module, 0);
        waitFrames(70);
        // Audio sample counts taken at fade start, fade end and after ten quiet frames bound the
        // regions checked below.
        fadeStart = headlessHost().audio().size();
        const uint32_t start = frameCount();
        fadeOutMusic();
        observed.counts.push_back(frameCount() - start);
        fadeEnd = headlessHost().audio().size();
        waitFrames(10);
        waitEnd = headlessHost().audio().size();
        const uint32_t second = frameCount();
        fadeOutMusic();  // already silent: no step, no wait
        observed.counts.push_back(frameCount() - second);
        deviceGetMasterVolume(&volumeAfter);
        restoreMusicVolume();
        // Only the reading taken after restoreMusicVolume is kept, and it must be 64.
        deviceGetMasterVolume(&volumeAfter);
        musicStopModule(module);
        musicFreeModule(module);
        musicClose();
    });
    // The fade takes 128 ticks from full volume; a second fade finds nothing to lower and returns
    // on the same tick.
    EXPECT_EQ(observed.counts, (std::vector<uint32_t>{128, 0}));
    EXPECT_EQ(volumeAfter, 64);
    const std::vector<int16_t>& audio = currentAudio;
    ASSERT_LT(fadeEnd, waitEnd);
    int peakBefore = 0;
    for (size_t i = 0; i < fadeStart; ++i)
        peakBefore = std::max(peakBefore, std::abs(int{audio[i]}));
    // A peak above 1000 before the fade shows the music was actually audible.
    EXPECT_GT(peakBefore, 1000);
    // Every sample mixed between the fade's end and the ten-frame wait must be exact silence.
    for (size_t i = fadeEnd; i < waitEnd; ++i) ASSERT_EQ(audio[i], 0) << i;
}
