/*
 * Chooses a presenter for a window: a GpuPresenter when SDL offers a renderer backed by a graphics
 * card, otherwise a SurfacePresenter drawing into the window surface.
 */
#include "hosts/sdl/presenter.h"

#include <SDL_hints.h>

#include "hosts/sdl/gpu_presenter.h"
#include "hosts/sdl/surface_presenter.h"

std::unique_ptr<Presenter> Presenter::create(SDL_Window* window, std::string& error) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != nullptr && !rendersInSoftware(renderer)) {
        return std::make_unique<GpuPresenter>(renderer);
    }
    // A renderer that would rasterise on the processor is dropped here; error is set only when the
    // surface fails too.
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    // SDL would otherwise put the window's surface behind a renderer again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SurfacePresenter>(window);
}
