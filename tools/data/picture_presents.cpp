// ppre.vek: night over fractal mountains, a moon, the group's name in molten gold and "presents"
// below, lettered in the project's own font.
#include "data/bitmap_text.h"
#include "data/landscape.h"
#include "data/lcg.h"
#include "data/quantize.h"
#include "data/show_pictures.h"
#include "data/text_effects.h"
#include "data/text_render.h"

namespace {

constexpr int pictureWidth = 320;
constexpr int pictureHeight = 200;

void drawSky(Canvas& image) {
    const GradientStop sky[] = {{0, {0, 0, 0}},      {70, {6, 4, 24}},    {130, {26, 10, 54}},
                                {158, {60, 20, 78}}, {164, {90, 34, 90}}, {170, {30, 10, 44}},
                                {199, {2, 1, 8}}};
    fillVerticalGradient(image, sky);
    // A fixed seed gives the same stars on every build.
    Lcg lcg{0x5EED0001u};
    for (int star = 0; star < 190; ++star) {
        // The y bound below is itself random, 10 to 159, so a star drawn with bound 10 lands in
        // rows 0..9.
        const int x = randomBelow(lcg, pictureWidth);
        // Denser towards the top, where the sky is darkest.
        const int y = randomBelow(lcg, randomBelow(lcg, 150) + 10);
        const int brightness = 70 + randomBelow(lcg, 186);
        addPixel(image, x, y, Rgb{200, 210, 255}, brightness);
        // Only stars drawn brighter than 235 also get a blue halo of radius 3.
        if (brightness > 235) addGlow(image, x, y, 3, Rgb{120, 140, 255}, 160);
    }
}

// The moon's glow goes first and its disc on top. A half-transparent dark disc, shifted 4 right
// and 3 up, then dims part of the disc. The far range (rows 126..166) comes before the near one
// (160..190), so each later layer covers what it overlaps.
void drawLandscape(Canvas& image) {
    addGlow(image, 272, 116, 30, Rgb{90, 90, 160}, 130);
    fillCircle(image, 272, 116, 10 * 16, Rgb{235, 232, 255}, 255);
    fillCircle(image, 276, 113, 9 * 16, Rgb{40, 20, 70}, 150);
    drawRange(image, ridgeLine(0x5EED0002u, pictureWidth, 126, 166), pictureHeight,
              RockColours{{56, 22, 78}, {190, 90, 160}, {24, 8, 40}});
    drawRange(image, ridgeLine(0x5EED0003u, pictureWidth, 160, 190), pictureHeight,
              RockColours{{16, 6, 30}, {110, 50, 130}, {2, 1, 6}});
}

// Layers from back to front: orange glow, black shadow, dark outline, then the gold fill. Each
// covers the one before where they meet.
void drawGroupName(Canvas& image) {
    constexpr int margin = 14;
    const Mask name = renderTextFitting("FRELK", TextStyle{boldFont, 96, 6, margin}, 264);
    const int left = centredLeft(pictureWidth, name);
    const int top = 28;
    addTextGlow(image, name, left, top, 7, Rgb{255, 110, 20}, 200);
    // The shadow is shifted 3 right and 4 down and painted before the outline and fill, so it
    // shows only below and right of the letters.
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
    paintGradientText(image, name, left, top, margin, gold);
}

// The same layering as the group name, but with the project's bitmap font, and placed at row 134
// below the name.
void drawPresents(Canvas& image) {
    constexpr int margin = 6;
    const Mask word = renderBitmapText("presents", margin);
    const int left = centredLeft(pictureWidth, word);
    const int top = 134;
    addTextGlow(image, word, left, top, 4, Rgb{40, 120, 255}, 230);
    paintTextOutline(image, word, left, top, 1, Rgb{6, 10, 40});
    const GradientStop ice[] = {
        {0, {255, 255, 255}}, {140, {180, 225, 255}}, {255, {90, 150, 255}}};
    paintGradientText(image, word, left, top, margin, ice);
    // Hairlines either side, fading outwards.
    const int lineY = top + word.height / 2 - 1;
    // Alpha falls from 255 next to the word to 4 at the 70th pixel (255 - 69*255/70). The left
    // line starts 2 pixels before the word, the right one 1 pixel after its width.
    for (int i = 0; i < 70; ++i) {
        const int alpha = 255 - i * 255 / 70;
        addPixel(image, left - 2 - i, lineY, Rgb{120, 200, 255}, alpha);
        addPixel(image, left + word.width + 1 + i, lineY, Rgb{120, 200, 255}, alpha);
    }
}

}  // namespace

// Each pass paints over the last, so this order keeps the text in front of the landscape and sky.
// Entry 0 is left usable in the picture.
Picture makePresentsPicture() {
    Canvas image = makeCanvas(pictureWidth, pictureHeight, Rgb{});
    drawSky(image);
    drawLandscape(image);
    drawGroupName(image);
    drawPresents(image);
    return toPicture(image, 0);
}
