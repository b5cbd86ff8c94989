// The newest latched frame, handed from the show thread to the thread that presents it. Three
// buffers: one being scanned out, the newest finished one, one being presented. Either side holds
// the lock only to swap two pointers, so presenting never delays the frame clock, and nothing is
// allocated after construction.
#pragma once

#include <memory>
#include <mutex>

#include "platform/display.h"
#include "platform/scanout.h"

class FrameHandover {
public:
    FrameHandover();

    // Show thread: scans `display` out and hands it over unless it shows exactly what the last
    // handed-over frame showed (a still picture costs the presenter nothing). True when handed
    // over.
    bool publish(const Display& display);

    // Presenting thread: the newest frame handed over since the last call, or null when there is
    // none. The frame stays untouched until the next call.
    const IndexedFrame* takeNewest();

private:
    std::unique_ptr<IndexedFrame> scanning_;
    std::unique_ptr<IndexedFrame> lastPublished_;  // the show thread's copy, to spot repeats

    std::mutex mutex_;
    std::unique_ptr<IndexedFrame> newest_;
    bool fresh_ = false;

    std::unique_ptr<IndexedFrame> presenting_;
};
