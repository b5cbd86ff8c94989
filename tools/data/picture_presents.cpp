// ppre.vek: night sky over a violet horizon, the group's name in molten gold, "presents" below.
#include "data/lcg.h"
#include "data/palette_ramps.h"
#include "data/quantize.h"
#include "data/show_pictures.h"
#include "data/text_effects.h"
#include "data/text_render.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

void drawSky(RgbImage& image) {
    const GradientStop sky[] = {{0, {0, 0, 0}},      {70, {6, 4, 24}},    {130, {26, 10, 54}},
                                {158, {60, 20, 78}}, {164, {90, 34, 90}}, {170, {30, 10, 44}},
                                {199, {2, 1, 8}}};
    fillVerticalGradient(image, sky);
    Lcg lcg{0x5EED0001u};
    for (int star = 0; star < 190; ++star) {
        const int x = randomBelow(lcg, kWidth);
        // Denser towards the top, where the sky is darkest.
        const int y = randomBelow(lcg, randomBelow(lcg, 150) + 10);
        const int brightness = 70 + randomBelow(lcg, 186);
        addPixel(image, x, y, Rgb{200, 210, 255}, brightness);
        if (brightness > 235) addGlow(image, x, y, 3, Rgb{120, 140, 255}, 160);
    }
}

void drawGroupName(RgbImage& image) {
    constexpr int kMargin = 14;
    const Mask name = renderTextFitting("FRELK", TextStyle{kBoldFont, 96, 6, kMargin}, 264);
    const int left = centredLeft(kWidth, name);
    const int top = 28;
    addTextGlow(image, name, left, top, 7, Rgb{255, 110, 20}, 200);
    paintMask(
        image, name, left + 3, top + 4,
        [](int, int) {
            return Rgb{0, 0, 0};
        },
        200);
    paintTextOutline(image, name, left, top, 2, Rgb{70, 16, 4});
    // A hard break halfway down is the old chrome trick: sky above, glowing metal below.
    const GradientStop gold[] = {{0, {255, 252, 220}},
                                 {118, {255, 204, 70}},
                                 {128, {196, 70, 8}},
                                 {140, {240, 120, 20}},
                                 {255, {255, 200, 80}}};
    paintGradientText(image, name, left, top, kMargin, gold);
}

void drawPresents(RgbImage& image) {
    constexpr int kMargin = 8;
    const Mask word = renderText("presents", TextStyle{kRegularFont, 22, 5, kMargin});
    const int left = centredLeft(kWidth, word);
    const int top = 142;
    addTextGlow(image, word, left, top, 4, Rgb{40, 120, 255}, 220);
    const GradientStop ice[] = {{0, {255, 255, 255}}, {255, {120, 200, 255}}};
    paintGradientText(image, word, left, top, kMargin, ice);
    // Hairlines either side, fading outwards.
    const int lineY = top + word.height / 2 - 1;
    for (int i = 0; i < 70; ++i) {
        const int alpha = 255 - i * 255 / 70;
        addPixel(image, left - 4 - i, lineY, Rgb{120, 200, 255}, alpha);
        addPixel(image, left + word.width + 3 + i, lineY, Rgb{120, 200, 255}, alpha);
    }
}

}  // namespace

Picture makePresentsPicture() {
    RgbImage image = makeRgbImage(kWidth, kHeight, Rgb{});
    drawSky(image);
    drawGroupName(image);
    drawPresents(image);
    const Palette palette = buildPalette({
        {60, {{0, 0, 0}, {6, 4, 24}, {26, 10, 54}, {90, 34, 90}}},
        {70, {{40, 8, 0}, {150, 30, 8}, {230, 100, 12}, {255, 205, 70}, {255, 252, 220}}},
        {50, {{40, 12, 40}, {120, 50, 36}, {210, 100, 30}, {255, 150, 50}}},
        {45, {{10, 20, 50}, {50, 110, 220}, {140, 210, 255}, {255, 255, 255}}},
        {30, {{40, 42, 70}, {140, 150, 200}, {230, 235, 255}}},
    });
    return toPicture(image, palette, 0);
}
