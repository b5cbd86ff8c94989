#include "hosts/sdl/presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "hosts/sdl/picture_geometry.h"
#include "hosts/sharp_scale.h"

namespace {

// SDL's dummy video driver: windows whose surface lives in memory, and a software renderer only,
// so the presenter chooses to draw into the surface itself.
class DummyVideo : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// A mode 13h frame with a different colour in every pixel row and column band.
IndexedFrame stripedFrame() {
    IndexedFrame frame;
    frame.mode = VideoMode::chunky320x200;
    frame.width = 320;
    frame.height = 200;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) frame.indices[y * 320 + x] = static_cast<uint8_t>(x / 3 + y);
    }
    for (int i = 0; i < 256; ++i) {
        frame.dac[3 * i] = static_cast<uint8_t>(i % 64);
        frame.dac[3 * i + 1] = static_cast<uint8_t>(i / 4);
        frame.dac[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
    }
    return frame;
}

}  // namespace

// Wider than 4:3: the picture in the middle is exactly what the capture's sharp scaler makes of
// the frame, and the bars on both sides are black.
TEST_F(DummyVideo, DrawsTheSharpScaledPictureIntoTheSurfaceBetweenBlackBars) {
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 1500, 960, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    std::string error;
    std::unique_ptr<Presenter> presenter = Presenter::create(window, error);
    ASSERT_NE(presenter, nullptr) << error;

    const IndexedFrame frame = stripedFrame();
    presenter->show(frame);

    RgbImage native{320, 200, std::vector<uint32_t>(320 * 200)};
    frameToRgb(frame, native.pixels.data());
    const PixelRect picture = pictureRect({1500, 960});
    ASSERT_EQ(picture, (PixelRect{110, 0, 1280, 960}));
    RgbImage expected{picture.width, picture.height, {}};
    scaleSharp(native, expected);

    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_NE(rgb, nullptr);
    size_t off = 0;
    size_t barsLit = 0;
    for (int y = 0; y < 960; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < 1500; ++x) {
            const uint32_t pixel = row[x] & 0xFFFFFF;
            if (x < picture.x || x >= picture.x + picture.width) {
                barsLit += pixel != 0;
            } else {
                off += pixel != expected.pixels[size_t(y) * 1280 + (x - picture.x)];
            }
        }
    }
    EXPECT_EQ(off, 0u);
    EXPECT_EQ(barsLit, 0u);
    SDL_FreeSurface(rgb);
    presenter.reset();
    SDL_DestroyWindow(window);
}
