// Shows latched frames on the page's canvas as the window shows them: the 4:3 picture at the
// largest size that fits, sharply scaled by the project's own scaler, black around it. The canvas
// has as many pixels as the screen gives it (its size on the page times the device's pixel
// ratio), so the browser never scales the picture again and the pixels are exactly those of the
// window and of a capture's 4:3 snapshots of the same size.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/scanout.h"
#include "hosts/sdl/picture_geometry.h"
#include "hosts/sharp_scale.h"

class CanvasPresenter {
public:
    CanvasPresenter();

    void show(const IndexedFrame& frame);
    // Draws the last frame again if the canvas changed its size (the page was resized or went to
    // full screen), which also cleared it.
    void redrawIfResized();

private:
    void draw();

    std::vector<uint32_t> frame_;  // the current frame at its own size, in the canvas's byte order
    PixelSize frameSize_;
    PixelSize canvasSize_;
    SharpScaler scaler_;
    std::vector<uint32_t> picture_;  // the 4:3 picture, handed to the canvas
};
