// Shows latched frames in the window as a 4:3 picture with sharp scaling and black bars around it.
#pragma once

#include <SDL_video.h>

#include <memory>
#include <string>

#include "hosts/scanout.h"

class Presenter {
public:
    // The cheapest good way to present in `window`: through the graphics card where there is one;
    // where the only renderer is a software rasteriser (a virtual display, a machine without a
    // graphics driver) the project's own scaler draws straight into the window's surface, which
    // costs a small fraction of what the rasteriser would. Null, with the reason in `error`, when
    // neither works.
    static std::unique_ptr<Presenter> create(SDL_Window* window, std::string& error);

    virtual ~Presenter() = default;
    // Presents `frame`.
    virtual void show(const IndexedFrame& frame) = 0;
    // Presents the last frame again (black before the first), for a window that was resized or
    // uncovered.
    virtual void redraw() = 0;
};
