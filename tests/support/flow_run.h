// A main flow run on a fresh headless machine, and what the run left: the one way tests and
// benchmarks play a part of the show or the whole of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "hosts/headless/headless_host.h"
#include "machine/frame_timer.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "show/frame_clock.h"

struct FlowEnd {
    int status = 0;  // 0 when the flow returned, else the status it ended with
    std::string out;
    std::string err;
    std::unique_ptr<HeadlessHost> host;  // the virtual time, the mixed music, key scripts used up
    std::unique_ptr<Display> display;    // as the run left it
    int keysWaiting = 0;
    size_t blocksLeft = 0;  // blocks the run never released
    uint32_t blockRequests = 0;
    uint64_t retracesLatched = 0;
};

inline FlowEnd runFlow(const std::function<void()>& flow, HeadlessOptions options = {}) {
    FlowEnd end;
    end.host = std::make_unique<HeadlessHost>(std::move(options));
    end.status = runMainFlow(*end.host, flow, [&end](const Machine& m) {
        end.display = std::make_unique<Display>(m.display);
        end.keysWaiting = m.keys.count;
        end.blocksLeft = m.blocks.live;
        end.blockRequests = m.blocks.requests;
        end.retracesLatched = m.retracesLatched;
    });
    end.out = end.host->out();
    end.err = end.host->err();
    return end;
}

// Inside a flow that runFlow runs: its host.
inline HeadlessHost& headlessHost() {
    return static_cast<HeadlessHost&>(*machine().host);
}

// Inside a flow: the screen as the sequence leaves it for a scene, in `mode` with the frame
// clock ticking once a frame of `clockMode`.
inline void enterScene(VideoMode mode = VideoMode::chunky320x200,
                       VideoMode clockMode = VideoMode::chunky320x200) {
    setVideoMode(mode);
    timerStartFrameSync(frameLengthUnits(clockMode), frameTick, nullptr, nullptr);
}
