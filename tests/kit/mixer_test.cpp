// The mixed output: endless repetition, master volume ramps, stop and replay, shutting down on
// every exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "kit_flow.h"
#include "machine/kit/music.h"
#include "machine/machine.h"

namespace {

// Every test writes its fixture under this name in the scratch directory, and the flow bodies load
// it by the same name.
const char* const moduleName = "MUSIC.S3M";
// Bodies are plain function pointers without arguments, so each test sets this before running
// playFor.
double playSeconds = 0;

MusicModule* startPlaying() {
    musicSetDefaults();
    musicInit();
    MusicModule* module = musicLoadModule(moduleName, s3mPlayer, nullptr);
    musicPlayModule(module, 0);
    return module;
}

void playFor() {
    startPlaying();
    advanceSeconds(playSeconds);
    musicClose();
}

// Each test gets its own scratch directory through the member, and useModule copies a fixture into
// it under moduleName.
class KitMixer : public ::testing::Test {
protected:
    void useModule(const char* fixtureName) {
        writeFile(moduleName, readFile(s3mTestData() / fixtureName));
    }
    ScratchDirectory scratch_;
};

TEST_F(KitMixer, KeepsPlayingPastTheEndOfTheSong) {
    useModule("stereo.s3m");  // a song of 5.8 seconds
    playSeconds = 25;
    const FlowRun run = runKitFlow(playFor);
    ASSERT_EQ(run.status, 0);
    // One second of 44100 Hz stereo is 88200 samples; more than 24 such seconds must exist, and
    // the last one must still be loud.
    const size_t lastSecond = 44100 * 2;
    ASSERT_GT(run.audio.size(), lastSecond * 24);
    EXPECT_GT(peakOf(std::span(run.audio).last(lastSecond)), 500);
}

// Written inside lowerVolumeTwice while the flow runs, then read by the test after runKitFlow
// returns.
size_t volumeChangeFrames[2] = {};
uint8_t volumeAfterInit = 0;
int tooLoudResult = 0;

void lowerVolumeTwice() {
    startPlaying();
    deviceGetMasterVolume(&volumeAfterInit);
    // 65 is one above the 64 found after init; the test expects 22 back, and since output matches
    // the reference up to the first lowering, this request leaves the volume unchanged.
    tooLoudResult = deviceSetMasterVolume(65);
    advanceSeconds(1);
    volumeChangeFrames[0] = mixedFrames();
    deviceSetMasterVolume(32);
    advanceSeconds(1);
    volumeChangeFrames[1] = mixedFrames();
    deviceSetMasterVolume(0);
    advanceSeconds(1);
    musicClose();
}

// The gain that took `reference` to `scaled`, frame by frame over [begin, end), must move from
// `from` to `to` gradually: never more than one volume step (1/64) between frames, so no click.
void expectGradualGain(std::span<const int16_t> reference, std::span<const int16_t> scaled,
                       size_t begin, size_t end, double from, double to) {
    double previousGain = from;
    size_t previousFrame = begin;
    // Each frame is read on its louder channel, because a larger source gives a finer ratio.
    for (size_t frame = begin; frame < end; ++frame) {
        const size_t louder =
            std::abs(reference[frame * 2]) > std::abs(reference[frame * 2 + 1]) ? 0 : 1;
        const int16_t source = reference[frame * 2 + louder];
        // Samples below 1000 are skipped because rounding makes their ratio too noisy to use.
        if (std::abs(source) < 1000) continue;  // too quiet to read the gain from
        const double gain = static_cast<double>(scaled[frame * 2 + louder]) / source;
        EXPECT_GE(gain, std::min(from, to) - 0.002) << frame;
        EXPECT_LE(gain, std::max(from, to) + 0.002) << frame;
        const double allowed =
            static_cast<double>(std::max<size_t>(frame - previousFrame, 1)) / 64 + 0.002;
        EXPECT_LE(std::abs(gain - previousGain), allowed) << "a click at frame " << frame;
        previousGain = gain;
        previousFrame = frame;
    }
    EXPECT_NEAR(previousGain, to, 0.01) << "the ramp ends at the new volume";
}

TEST_F(KitMixer, MasterVolumeRampsToExactGains) {
    useModule("mm2flash.s3m");
    playSeconds = 3;
    const FlowRun reference = runKitFlow(playFor);
    const FlowRun lowered = runKitFlow(lowerVolumeTwice);
    ASSERT_EQ(lowered.status, 0);
    EXPECT_EQ(volumeAfterInit, 64);
    EXPECT_EQ(tooLoudResult, 22);
    ASSERT_EQ(reference.audio.size(), lowered.audio.size());

    const std::span<const int16_t> full = reference.audio;
    const std::span<const int16_t> scaled = lowered.audio;
    const size_t halfAt = volumeChangeFrames[0];
    const size_t silentAt = volumeChangeFrames[1];
    // 441 frames at 44100 Hz are 10 ms.
    const size_t rampLimit = 441;  // 10 ms: the ramp takes about 5
    ASSERT_GT(silentAt, halfAt + rampLimit);

    // Up to the first volume change, both flows have made the same calls, so their samples must
    // match exactly.
    EXPECT_TRUE(std::equal(full.begin(), full.begin() + halfAt * 2, scaled.begin()))
        << "the same calls give the same samples";
    expectGradualGain(full, scaled, halfAt, halfAt + rampLimit, 1.0, 0.5);
    for (size_t i = (halfAt + rampLimit) * 2; i < silentAt * 2; ++i) {
        // The shift rounds toward negative infinity, so -3 must become -2.
        ASSERT_EQ(scaled[i], full[i] >> 1) << "volume 32 halves exactly, sample " << i;
    }
    expectGradualGain(full, scaled, silentAt, silentAt + rampLimit, 0.5, 0.0);
    // After the second ramp has settled at volume 0, every sample must be zero.
    EXPECT_EQ(peakOf(scaled.subspan((silentAt + rampLimit) * 2)), 0);
}

size_t stopFrame = 0;
size_t replayFrame = 0;
size_t freeFrame = 0;

void stopAndReplay() {
    MusicModule* module = startPlaying();
    advanceSeconds(1);
    stopFrame = mixedFrames();
    musicStopModule(module);
    advanceSeconds(0.5);
    replayFrame = mixedFrames();
    musicPlayModule(module, 0);
    advanceSeconds(1);
    freeFrame = mixedFrames();
    musicFreeModule(module);
    advanceSeconds(0.2);
    musicClose();
}

TEST_F(KitMixer, StopSilencesAndPlayStartsOver) {
    useModule("stereo.s3m");
    const FlowRun run = runKitFlow(stopAndReplay);
    ASSERT_EQ(run.status, 0);
    const std::span<const int16_t> audio = run.audio;
    // From the stop until the replay, the output must be silent.
    EXPECT_EQ(peakOf(audio.subspan(stopFrame * 2, (replayFrame - stopFrame) * 2)), 0);
    // The first 100 ms of the replay may still carry the library's fade of the stopped voices.
    const size_t from = 4410;
    const size_t to = 40000;
    ASSERT_GT(audio.size(), (replayFrame + to) * 2);
    // Frames 4410 to 40000 of the first play must equal the same offsets after replayFrame, so
    // play starts over from position 0 instead of resuming. 40000 frames are about 0.91 s, inside
    // the one second played.
    EXPECT_TRUE(std::equal(audio.begin() + from * 2, audio.begin() + to * 2,
                           audio.begin() + (replayFrame + from) * 2));
    // The compared stretch must be loud, so the equality above is not just two silences.
    EXPECT_GT(peakOf(audio.subspan(from * 2, (to - from) * 2)), 500);
    EXPECT_EQ(peakOf(audio.subspan(freeFrame * 2)), 0);
}

void exitWhilePlaying() {
    startPlaying();
    advanceSeconds(0.5);
    // Exits with the kit still open; the flow must report status 5.
    exitProgram(5);
}

TEST_F(KitMixer, AnExitAnywhereShutsTheKitDown) {
    useModule("stereo.s3m");
    const FlowRun exited = runKitFlow(exitWhilePlaying);
    EXPECT_EQ(exited.status, 5);
    EXPECT_GT(peakOf(exited.audio), 500);
    // A kit left open would refuse to start again.
    playSeconds = 0.5;
    // This second flow can start the kit only if the exit above closed it.
    const FlowRun next = runKitFlow(playFor);
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.err, "");
}

}  // namespace
