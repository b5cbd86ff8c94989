// blowfrk.vek: a small, loud "FRELK" badge. The burst scene flings its pixels apart, so every one
// of them is lit (no black, no entry 0) and colour runs across the whole face.
#include "data/palette_ramps.h"
#include "data/quantize.h"
#include "data/show_pictures.h"
#include "data/text_effects.h"
#include "data/text_render.h"

namespace {

constexpr int kWidth = 115;
constexpr int kHeight = 49;

void drawBackground(RgbImage& image) {
    // Hue sweeps along the diagonal; light falls from the top.
    const GradientStop hues[] = {{0, {255, 40, 150}},
                                 {90, {150, 50, 255}},
                                 {170, {40, 140, 255}},
                                 {230, {30, 220, 200}},
                                 {300, {120, 255, 90}}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb hue = gradientAt(hues, (x * 2 + y * 2) * 300 / (2 * kWidth + 2 * kHeight));
            const int shade = 90 + y * 90 / kHeight;
            image.pixels[static_cast<size_t>(y) * kWidth + x] =
                mixRgb(hue, Rgb{30, 20, 70}, shade - 90);
        }
    }
    // Two-pixel frame, bright on top and left like a bevel.
    for (int i = 0; i < 2; ++i) {
        for (int x = i; x < kWidth - i; ++x) {
            blendPixel(image, x, i, Rgb{255, 255, 230}, 230);
            blendPixel(image, x, kHeight - 1 - i, Rgb{80, 40, 140}, 230);
        }
        for (int y = i; y < kHeight - i; ++y) {
            blendPixel(image, i, y, Rgb{255, 255, 230}, 230);
            blendPixel(image, kWidth - 1 - i, y, Rgb{80, 40, 140}, 230);
        }
    }
}

void drawName(RgbImage& image) {
    constexpr int kMargin = 4;
    const Mask name = renderTextFitting("FRELK", TextStyle{kBoldFont, 40, 2, kMargin}, 99);
    const int left = centredLeft(kWidth, name);
    const int top = (kHeight - name.height) / 2;
    paintMask(
        image, name, left + 2, top + 2,
        [](int, int) {
            return Rgb{40, 16, 90};
        },
        200);
    paintTextOutline(image, name, left, top, 1, Rgb{30, 20, 80});
    const GradientStop fill[] = {
        {0, {255, 255, 255}}, {120, {255, 250, 170}}, {135, {255, 190, 60}}, {255, {255, 120, 40}}};
    paintGradientText(image, name, left, top, kMargin, fill);
}

}  // namespace

Picture makeBurstLogoPicture() {
    RgbImage image = makeRgbImage(kWidth, kHeight, Rgb{});
    drawBackground(image);
    drawName(image);
    const Palette palette = buildPalette({
        {90, {{255, 40, 150}, {150, 50, 255}, {40, 140, 255}, {30, 220, 200}, {120, 255, 90}}},
        {60, {{140, 30, 110}, {90, 35, 160}, {35, 80, 160}, {30, 120, 130}, {75, 140, 80}}},
        {25, {{30, 20, 80}, {60, 30, 120}, {100, 60, 170}}},
        {50, {{255, 120, 40}, {255, 190, 60}, {255, 250, 170}, {255, 255, 255}}},
        {30, {{130, 100, 150}, {200, 180, 200}, {255, 255, 230}}},
    });
    return toPicture(image, palette, 1);
}
