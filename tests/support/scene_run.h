// Runs one scene on a fresh headless machine, as the show enters it: mode 13h, the frame clock
// ticking once a retrace. The screen starts filled with a marker, so what a scene leaves alone
// shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "machine/frame_timer.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "show/frame_clock.h"

inline constexpr uint8_t untouchedMarker = 0xA5;

struct SceneRun {
    int status = 0;
    std::string err;
    uint32_t startTick = 0;  // the clock when the scene was entered
    uint32_t endTick = 0;    // and when it returned
    Screen screen{};         // the display as the scene left it
    Palette dac{};
    int keysWaiting = 0;
};

namespace scene_run_detail {
inline void (*scene)() = nullptr;
inline SceneRun* run = nullptr;
}  // namespace scene_run_detail

// `onTickFrame` sees every frame that follows a tick, with the tick's number.
inline SceneRun runScene(void (*scene)(), std::vector<ScriptedKey> keys = {},
                         std::function<void(const Display&, uint32_t)> onTickFrame = {}) {
    SceneRun run;
    scene_run_detail::scene = scene;
    scene_run_detail::run = &run;
    HeadlessOptions options;
    options.keys = std::move(keys);
    options.onTickFrame = std::move(onTickFrame);
    HeadlessHost host(options);
    resetFrameCount();
    run.status = runMainFlow(host, [] {
        setVideoMode(VideoMode::chunky320x200);
        timerStartFrameSync(frameLengthUnits(VideoMode::chunky320x200), frameTick, nullptr,
                            nullptr);
        screenMemory().fill(untouchedMarker);
        scene_run_detail::run->startTick = frameCount();
        scene_run_detail::scene();
        scene_run_detail::run->endTick = frameCount();
    });
    run.err = host.err();
    run.screen = machine().display.chunky;
    run.dac = machine().display.dac;
    run.keysWaiting = machine().keys.count;
    return run;
}

// A key press that arrives with the given tick.
inline ScriptedKey keyAtTick(uint32_t tick) {
    return ScriptedKey{tick, 0, KeyPress{0x39, ' '}};
}
