// Presents through SDL's renderer on the graphics card: each mode's frame goes into its own
// streaming texture, is enlarged by whole factors with nearest neighbour into a render target,
// then filtered linearly into the 4:3 picture rectangle. Presents with vsync.
#pragma once

#include <SDL_render.h>

#include <array>
#include <vector>

#include "hosts/sdl/picture_geometry.h"
#include "hosts/sdl/presenter.h"

class GpuPresenter final : public Presenter {
public:
    // Takes `renderer` over.
    explicit GpuPresenter(SDL_Renderer* renderer);
    ~GpuPresenter() override;
    GpuPresenter(const GpuPresenter&) = delete;
    GpuPresenter& operator=(const GpuPresenter&) = delete;

    void show(const IndexedFrame& frame) override;
    void redraw() override;

private:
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

// True when `renderer` draws with the processor: SDL's own software renderer, or OpenGL through a
// software rasteriser such as Mesa's llvmpipe.
bool rendersInSoftware(SDL_Renderer* renderer);
