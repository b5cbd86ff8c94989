// Presents without a graphics card: the frame is scaled sharply by the project's own scaler
// straight into the window's surface, which SDL hands to the display server in shared memory.
#pragma once

#include <SDL_video.h>

#include <vector>

#include "hosts/sdl/picture_geometry.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sharp_scale.h"

class SurfacePresenter final : public Presenter {
public:
    explicit SurfacePresenter(SDL_Window* window);

    void show(const IndexedFrame& frame) override;
    void redraw() override;

private:
    SDL_Window* window_;
    std::vector<uint32_t> rgb_;  // the current frame at its own size
    PixelSize frameSize_;
    SharpScaler scaler_;
    std::vector<uint32_t> scaled_;    // for a surface whose pixels are not 0xRRGGBB words
    SDL_Surface* cleared_ = nullptr;  // the surface whose bars were last painted black
    PixelSize clearedSize_;
};
