// Shows latched frames in the window: each mode's frame goes into its own streaming texture,
// is enlarged by whole factors with nearest neighbour into a render target, then filtered
// linearly into the 4:3 picture rectangle, with black bars around it. Presents with vsync.
#pragma once

#include <SDL_render.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/scanout.h"
#include "platform/sdl/picture_geometry.h"

class Presenter {
public:
    // Null (with the reason in `error`) when the window has no usable renderer.
    static std::unique_ptr<Presenter> create(SDL_Window* window, std::string& error);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Uploads `frame` and presents it.
    void show(const IndexedFrame& frame);
    // Presents the last frame again (black before the first), for a window that was resized or
    // uncovered.
    void redraw();

private:
    explicit Presenter(SDL_Renderer* renderer);
    SDL_Texture* frameTexture(const IndexedFrame& frame);
    SDL_Texture* sharpStage(PixelSize size);
    // The current frame enlarged by whole factors for `picture`: the texture to filter from.
    SDL_Texture* enlarge(const PixelRect& picture);

    SDL_Renderer* renderer_;
    // One streaming texture per video mode, made when the mode is first shown.
    std::array<SDL_Texture*, 3> frameTextures_{};
    SDL_Texture* sharp_ = nullptr;
    PixelSize sharpSize_;
    SDL_Texture* current_ = nullptr;
    PixelSize currentSize_;
    std::vector<uint32_t> rgb_;
};
