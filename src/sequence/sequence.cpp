#include "sequence/sequence.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "machine/frame_timer.h"
#include "machine/kit/music.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "scenes/explode/explosion.h"
#include "scenes/floor/floor_scene.h"
#include "scenes/rings/rings_scene.h"
#include "scenes/torus/torus_scene.h"
#include "scenes/warp/warp_scene.h"
#include "scenes/scroller/end_scroller.h"
#include "sequence/music_fades.h"
#include "show/frame_clock.h"
#include "show/palette.h"
#include "show/pictures.h"
#include "show/random.h"

namespace {

struct ShowState {
    Palette targetPalette{};
    Palette shownPalette{};
    uint16_t width = 0;
    uint16_t height = 0;
};

void checkTimer(int error) {
    if (error != 0) musicError(error);
}

PixelBlock loadShowPicture(const char* name, ShowState& show, PictureUse use = PictureUse::placed) {
    return ::loadShowPicture(name, show.width, show.height, show.targetPalette, use);
}

// Black palettes, uploaded at the next tick, and a cleared screen: what comes next is drawn
// unseen.
void blackOut(ShowState& show) {
    show.targetPalette.fill(0);
    show.shownPalette.fill(0);
    setPalette(show.targetPalette);
    clearScreen();
}

void showFullScreenPicture(const char* name, uint32_t holdTicks, ShowState& show,
                           MusicModule* startMusic = nullptr) {
    blackOut(show);
    PixelBlock pixels = loadShowPicture(name, show, PictureUse::fullScreen);
    copyToScreen(pixels);
    if (startMusic != nullptr) musicPlayModule(startMusic, 0);
    fadeIn(show.shownPalette, show.targetPalette);
    pixels = {};
    waitFrames(holdTicks);
    fadeOut(show.targetPalette);
}

void showBurstAndTitle(ShowState& show) {
    markScene("burst logo");
    blackOut(show);
    PixelBlock burst = loadShowPicture("blowfrk.vek", show);
    blitPicture(100, 100, show.width, show.height, burst);
    fadeIn(show.shownPalette, show.targetPalette);
    waitFrames(140);
    // Without its arrays the burst is skipped and the picture stays until the title replaces it.
    markScene("burst");
    if (prepareExplosion() == 0) runExplosion(burst, 100, 100);
    releaseExplosion();

    markScene("title");
    blackOut(show);
    PixelBlock title = loadShowPicture("titfrk.vek", show);
    blitPicture(0, 80, show.width, show.height, title);
    fadeIn(show.shownPalette, show.targetPalette);
    burst = {};
    title = {};
    waitFrames(280);
    fadeOut(show.targetPalette);
}

}  // namespace

void runShow() {
    ShowState show;
    resetFrameCount();
    seedRandom(1);  // what a freshly started program holds: the burst is the same on every run

    markScene("sound set-up");
    musicSetDefaults();
    musicConfigure();  // cancelling keeps the defaults: the show goes on either way

    uint16_t frameLengthMode12h = 0;
    uint16_t frameLengthMode13h = 0;
    setVideoMode(VideoMode::planar640x480);
    checkTimer(timerMeasureFrame(&frameLengthMode12h));
    setVideoMode(VideoMode::chunky320x200);
    checkTimer(timerMeasureFrame(&frameLengthMode13h));

    musicInit();
    MusicModule* music = musicLoadModule("FRELK1.S3M", s3mPlayer, nullptr);
    checkTimer(timerStartFrameSync(frameLengthMode13h, frameTick, nullptr, nullptr));

    // The music starts with the first fade-in.
    markScene("presents");
    showFullScreenPicture("ppre.vek", 280, show, music);
    showBurstAndTitle(show);
    markScene("rings");
    runRingsScene();
    markScene("warp");
    runWarpScene();
    markScene("floor");
    runFloorScene();
    markScene("abomination");
    showFullScreenPicture("abom.vek", 280, show);

    setVideoMode(VideoMode::chunky320x200);
    markScene("torus");
    runTorusScene();
    markScene("music switch");
    // Black hold: the target palette is all zeros by now, so this uploads black for 64 ticks.
    fadeOut(show.targetPalette);

    fadeOutMusic();
    musicStopModule(music);
    musicFreeModule(music);
    timerStopFrameSync();

    setVideoMode(VideoMode::planar640x480);
    checkTimer(timerStartFrameSync(frameLengthMode12h, frameTick, nullptr, nullptr));
    restoreMusicVolume();
    music = musicLoadModule("FRELK2.S3M", s3mPlayer, nullptr);
    musicPlayModule(music, 0);
    markScene("credits");
    runEndScroller();

    // The timer keeps the mode 12h frame length over mode 13h: one tick every second retrace.
    setVideoMode(VideoMode::chunky320x200);
    markScene("closing");
    showFullScreenPicture("c96ad.vek", 210, show);

    fadeOutMusic();
    setVideoMode(VideoMode::text80x25);
    timerStopFrameSync();
    musicStopModule(music);
    musicFreeModule(music);
    musicClose();
    writeStdout("Frelkfest... Stick it in ya head\n");
}
