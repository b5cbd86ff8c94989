// titfrk.vek: the "FRELKFEST" banner in chrome over a neon grid running to the horizon.
#include <cstdlib>

#include "data/quantize.h"
#include "data/show_pictures.h"
#include "data/text_effects.h"
#include "data/text_render.h"

namespace {

constexpr int pictureWidth = 320;
constexpr int pictureHeight = 120;
constexpr int horizonRow = 78;

// Floor rows sit at y = 78 + 84/z: z = 3 gives row 106 and z = 23 gives row 81, so rows crowd
// together near the horizon. At row 106, alpha is 28*255/42 = 170, and the line is drawn at 60 +
// 127 = 187.
void drawGrid(Canvas& image) {
    const Rgb neon{255, 40, 200};
    // Rows close up towards the horizon as 1/z does; brightness grows towards the viewer.
    for (int z = 2; z < 24; ++z) {
        const int y = horizonRow + 2 * (pictureHeight - horizonRow) / z;
        // z = 2 gives row 120, which lies off the picture.
        if (y >= pictureHeight || y <= horizonRow) continue;
        const int alpha = (y - horizonRow) * 255 / (pictureHeight - horizonRow);
        addLine(image, 0, y, pictureWidth - 1, y, neon, 60 + alpha * 3 / 4);
    }
    // 25 lines fan out from x = 160 + 5c at the horizon to 160 + 44c on the bottom row. Each row's
    // x is interpolated between those ends.
    for (int column = -12; column <= 12; ++column) {
        const int bottomX = pictureWidth / 2 + column * 44;
        const int topX = pictureWidth / 2 + column * 5;
        for (int y = horizonRow + 1; y < pictureHeight; ++y) {
            const int x = topX + (bottomX - topX) * (y - horizonRow) / (pictureHeight - horizonRow);
            const int alpha = 60 + (y - horizonRow) * 195 / (pictureHeight - horizonRow);
            addPixel(image, x, y, neon, alpha);
        }
    }
    // Drawn after the grid so it lies on top. The band below spans from 10 rows above the horizon
    // to 7 below it, at alpha 120 - 12 * distance: 0 at distance 10 and 36 at distance 7.
    addLine(image, 0, horizonRow, pictureWidth - 1, horizonRow, Rgb{255, 150, 240}, 255);
    for (int y = horizonRow - 10; y < horizonRow + 8; ++y) {
        const int distance = std::abs(y - horizonRow);
        addLine(image, 0, y, pictureWidth - 1, y, Rgb{120, 20, 110}, 120 - distance * 12);
    }
}

void drawTitle(Canvas& image) {
    constexpr int margin = 8;
    const Mask title = renderTextFitting("FRELKFEST", TextStyle{boldFont, 64, 1, margin}, 300);
    const int left = centredLeft(pictureWidth, title);
    // Centres the title on row 38, well above the horizon at 78.
    const int top = 38 - title.height / 2;
    addTextGlow(image, title, left, top, 5, Rgb{200, 40, 255}, 220);
    // The wide dark outline goes first and the one-pixel light outline second, leaving a thin
    // bright rim inside a dark edge.
    paintTextOutline(image, title, left, top, 2, Rgb{20, 6, 40});
    paintTextOutline(image, title, left, top, 1, Rgb{250, 240, 255});
    // Chrome: cold sky in the upper half, a sharp horizon, warm ground reflected below.
    const GradientStop chrome[] = {{0, {40, 70, 170}},     {100, {200, 225, 255}},
                                   {127, {255, 255, 255}}, {129, {70, 20, 70}},
                                   {170, {170, 50, 130}},  {255, {255, 170, 220}}};
    paintGradientText(image, title, left, top, margin, chrome);
}

}  // namespace

// Rows 78 and 79 jump from purple to near-black, so sky and floor meet at a sharp edge under the
// grid's horizon line.
Picture makeTitlePicture() {
    Canvas image = makeCanvas(pictureWidth, pictureHeight, Rgb{});
    const GradientStop sky[] = {{0, {0, 0, 0}},
                                {horizonRow, {40, 6, 56}},
                                {horizonRow + 1, {10, 0, 20}},
                                {pictureHeight - 1, {24, 0, 36}}};
    fillVerticalGradient(image, sky);
    drawGrid(image);
    drawTitle(image);
    return toPicture(image, 0);
}
