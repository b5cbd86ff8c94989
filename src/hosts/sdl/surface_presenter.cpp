/*
 * Presents frames by sharp scaling on the processor. show converts the frame to 0xRRGGBB words at
 * its own size. redraw scales those words into the picture rectangle of the window surface and
 * then hands the surface to SDL. The black bars are painted only when the surface or its size
 * changes, so each redraw writes just the picture.
 */
#include "hosts/sdl/surface_presenter.h"

#include <SDL_pixels.h>

SurfacePresenter::SurfacePresenter(SDL_Window* window)
    : window_(window), rgb_(size_t(maxFrameWidth) * maxFrameHeight) {}

void SurfacePresenter::show(const IndexedFrame& frame) {
    frameToRgb(frame, rgb_.data());
    frameSize_ = {frame.width, frame.height};
    redraw();
}

void SurfacePresenter::redraw() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const PixelSize size{surface->w, surface->h};
    // The bars stay black until the window changes; only the picture is drawn again.
    if (surface != cleared_ || size != clearedSize_) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        cleared_ = surface;
        clearedSize_ = size;
    }
    const PixelRect picture = pictureRect(size);
    if (frameSize_.width > 0 && picture.width > 0 && picture.height > 0) {
        // The scaler is given the frame and picture sizes on every redraw, so a change in either
        // reaches it before the next scale.
        prepareSharpScaler(scaler_, frameSize_.width, frameSize_.height, picture.width,
                           picture.height);
        SDL_LockSurface(surface);
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        // Both formats are 32-bit words with red in the high byte, so the scaler writes straight
        // into the surface, stepping rows by the pitch in words.
        const bool rgbWords = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                              surface->format->format == SDL_PIXELFORMAT_ARGB8888;
        if (rgbWords) {
            uint32_t* corner =
                reinterpret_cast<uint32_t*>(pixels + picture.y * surface->pitch) + picture.x;
            scaleSharp(scaler_, rgb_.data(), corner, size_t(surface->pitch) / sizeof(uint32_t));
        } else {
            // Other formats are scaled into a packed buffer first, and SDL then converts that
            // buffer into place in the surface.
            scaled_.resize(size_t(picture.width) * picture.height);
            scaleSharp(scaler_, rgb_.data(), scaled_.data());
            const int bytesPerPixel = surface->format->BytesPerPixel;
            SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_RGB888, scaled_.data(),
                              picture.width * int(sizeof(uint32_t)), surface->format->format,
                              pixels + picture.y * surface->pitch + picture.x * bytesPerPixel,
                              surface->pitch);
        }
        SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(window_);
}
