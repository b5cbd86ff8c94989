#include "hosts/web/canvas_presenter.h"

#include <emscripten.h>

namespace {

// JavaScript inside: clang-format would split its operators.
// clang-format off
// The page's canvas at its current size on the screen, in device pixels; resizing it clears it.
EM_JS(void, fitCanvas, (int* width, int* height), {
    const canvas = Module['screenCanvas'];
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
    }
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
});

// Copies RGBA pixels straight from the module's memory: no per-pixel work in JavaScript.
EM_JS(void, putPicture, (const uint32_t* pixels, int x, int y, int width, int height), {
    const canvas = Module['screenCanvas'];
    if (!Module['screenContext']) Module['screenContext'] = canvas.getContext('2d', {alpha: false});
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module['screenContext'].putImageData(new ImageData(bytes, width, height), x, y);
});
// clang-format on

constexpr uint32_t opaque = 0xFF000000;

}  // namespace

CanvasPresenter::CanvasPresenter() : frame_(size_t(maxFrameWidth) * maxFrameHeight) {}

void CanvasPresenter::show(const IndexedFrame& frame) {
    // The canvas takes bytes red, green, blue, alpha: a little-endian word 0xAABBGGRR. The scaler
    // treats red and blue alike, so the picture is the same as the window's.
    frameToRgb(frame, frame_.data(), RedByte::low);
    frameSize_ = {frame.width, frame.height};
    fitCanvas(&canvasSize_.width, &canvasSize_.height);
    draw();
}

void CanvasPresenter::redrawIfResized() {
    PixelSize size;
    fitCanvas(&size.width, &size.height);
    if (size == canvasSize_) return;
    canvasSize_ = size;
    draw();
}

void CanvasPresenter::draw() {
    const PixelRect picture = pictureRect(canvasSize_);
    if (frameSize_.width == 0 || picture.width <= 0 || picture.height <= 0) return;
    prepareSharpScaler(scaler_, frameSize_.width, frameSize_.height, picture.width, picture.height);
    picture_.resize(size_t(picture.width) * picture.height);
    scaleSharp(scaler_, frame_.data(), picture_.data());
    // The blends leave the alpha byte at zero, which the canvas would show as black.
    for (uint32_t& pixel : picture_) pixel |= opaque;
    putPicture(picture_.data(), picture.x, picture.y, picture.width, picture.height);
}
