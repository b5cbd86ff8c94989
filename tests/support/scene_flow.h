// Runs a piece of the show as the main flow of a fresh headless machine, entered the way the
// sequence enters a scene: mode 13h with the frame timer ticking once a frame.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "machine/frame_timer.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "show/frame_clock.h"

struct SceneFlowEnd {
    int status = 0;  // 0 when the flow returned
    std::string err;
};

inline SceneFlowEnd runSceneFlow(std::function<void()> flow, HeadlessOptions options = {}) {
    static std::function<void()> current;
    current = std::move(flow);
    resetFrameCount();
    HeadlessHost host(std::move(options));
    const int status = runMainFlow(host, [] {
        setVideoMode(VideoMode::chunky320x200);
        timerStartFrameSync(frameLengthUnits(VideoMode::chunky320x200), frameTick, nullptr,
                            nullptr);
        current();
    });
    return {status, host.err()};
}
