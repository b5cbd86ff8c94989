// Runs a main flow in a web page on the browser's one thread. The show's waits give the thread
// back to the browser (the module is built with Asyncify) and, while they last, take the page's
// key presses and put each frame on the canvas when the media clock reaches it; the browser's
// audio callback pulls the music from the real-time host's ring between them. The show runs
// exactly as in the window: the same real-time host, the same media clock, the same keys.
#pragma once

#include <cstdint>
#include <vector>

struct PageOptions {
    // Test hook: once the frame after each of these ticks is on the canvas (ascending order),
    // the run holds, picture and show, until the page lets it go (see web/index.html).
    std::vector<uint32_t> holdTicks;
};

// Returns the main flow's exit status once it has ended and its last frames are shown.
int runInPage(void (*mainFlow)(), const PageOptions& options);
