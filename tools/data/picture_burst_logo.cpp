// blowfrk.vek: a small, loud "FRELK" badge on a plasma. The burst scene flings its pixels apart,
// so every one of them is lit (no black, no entry 0) and colour runs across the whole face.
#include <cmath>

#include "data/quantize.h"
#include "data/show_pictures.h"
#include "data/text_effects.h"
#include "data/text_render.h"

namespace {

constexpr int pictureWidth = 115;
constexpr int pictureHeight = 49;

// The classic plasma: four sine waves summed and read through a loop of hues, so the burst flings
// every colour of the rainbow. Light falls from the top.
void drawBackground(Canvas& image) {
    const GradientStop hues[] = {
        {0, {255, 40, 150}},   {60, {150, 50, 255}},  {120, {40, 140, 255}}, {180, {30, 220, 200}},
        {240, {120, 255, 90}}, {300, {255, 200, 40}}, {360, {255, 40, 150}}};
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const double distance = std::hypot(x - 30.0, y - 12.0);
            const double wave = std::sin(x / 9.0) + std::sin(y / 6.0) + std::sin((x + y) / 13.0) +
                                std::sin(distance / 7.0);
            const int hue = static_cast<int>((wave + 4.0) * 90.0) % 360;
            image.pixels[static_cast<size_t>(y) * pictureWidth + x] =
                mixRgb(gradientAt(hues, hue), Rgb{40, 20, 90}, y * 110 / pictureHeight);
        }
    }
    // Two-pixel frame, bright on top and left like a bevel.
    for (int i = 0; i < 2; ++i) {
        for (int x = i; x < pictureWidth - i; ++x) {
            blendPixel(image, x, i, Rgb{255, 255, 230}, 230);
            blendPixel(image, x, pictureHeight - 1 - i, Rgb{80, 40, 140}, 230);
        }
        for (int y = i; y < pictureHeight - i; ++y) {
            blendPixel(image, i, y, Rgb{255, 255, 230}, 230);
            blendPixel(image, pictureWidth - 1 - i, y, Rgb{80, 40, 140}, 230);
        }
    }
}

void drawName(Canvas& image) {
    constexpr int margin = 4;
    const Mask name = renderTextFitting("FRELK", TextStyle{boldFont, 40, 2, margin}, 99);
    const int left = centredLeft(pictureWidth, name);
    const int top = (pictureHeight - name.height) / 2;
    paintMask(
        image, name, left + 2, top + 2,
        [](int, int) {
            return Rgb{40, 16, 90};
        },
        200);
    paintTextOutline(image, name, left, top, 1, Rgb{30, 20, 80});
    const GradientStop fill[] = {
        {0, {255, 255, 255}}, {120, {255, 250, 170}}, {135, {255, 190, 60}}, {255, {255, 120, 40}}};
    paintGradientText(image, name, left, top, margin, fill);
}

}  // namespace

Picture makeBurstLogoPicture() {
    Canvas image = makeCanvas(pictureWidth, pictureHeight, Rgb{});
    drawBackground(image);
    drawName(image);
    return toPicture(image, 1);
}
