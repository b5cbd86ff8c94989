// Runs one scene on a fresh headless machine, as the show enters it: mode 13h, the frame clock
// ticking once a retrace. The screen starts filled with a marker, so what a scene leaves alone
// shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/flow_run.h"

inline constexpr uint8_t untouchedMarker = 0xA5;

struct SceneRun {
    int status = 0;
    std::string err;
    uint32_t startTick = 0;  // the clock when the scene was entered
    uint32_t endTick = 0;    // and when it returned
    Screen screen{};         // the display as the scene left it
    Palette dac{};
    int keysWaiting = 0;
    size_t blocksLeft = 0;
    uint32_t blockRequests = 0;
};

// `onTickFrame` sees every frame that follows a tick, with the tick's number.
inline SceneRun runScene(const std::function<void()>& scene, std::vector<ScriptedKey> keys = {},
                         std::function<void(const Display&, uint32_t)> onTickFrame = {}) {
    SceneRun run;
    HeadlessOptions options;
    options.keys = std::move(keys);
    options.onTickFrame = std::move(onTickFrame);
    const FlowEnd end = runFlow(
        [&] {
            enterScene();
            screenMemory().fill(untouchedMarker);
            run.startTick = frameCount();
            scene();
            run.endTick = frameCount();
        },
        std::move(options));
    run.status = end.status;
    run.err = end.err;
    run.screen = end.display->chunky;
    run.dac = end.display->dac;
    run.keysWaiting = end.keysWaiting;
    run.blocksLeft = end.blocksLeft;
    run.blockRequests = end.blockRequests;
    return run;
}

// A piece of the show entered the way the sequence enters a scene.
inline FlowEnd runSceneFlow(const std::function<void()>& flow, HeadlessOptions options = {}) {
    return runFlow(
        [&] {
            enterScene();
            flow();
        },
        std::move(options));
}

// A key press that arrives with the given tick.
inline ScriptedKey keyAtTick(uint32_t tick) {
    return ScriptedKey{tick, 0, KeyPress{0x39, ' '}};
}
