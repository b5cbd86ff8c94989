// c96ad.vek: the closing screen. A striped sun sinking into still water between fractal
// mountains, "FRELKFEST 1996" above and the thanks below in the project's own font.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/bitmap_text.h"
#include "data/landscape.h"
#include "data/quantize.h"
#include "data/show_pictures.h"
#include "data/text_effects.h"
#include "data/text_render.h"

namespace {

constexpr int pictureWidth = 320;
constexpr int pictureHeight = 200;
constexpr int horizonRow = 132;
constexpr int sunX = 160;
constexpr int sunY = 118;
constexpr int sunRadius = 52;

const GradientStop sunColours[] = {
    {0, {255, 250, 170}}, {60, {255, 210, 90}}, {150, {255, 110, 90}}, {255, {240, 40, 130}}};

// The classic sunset sun: gaps cut across its lower half widen towards the horizon.
bool inSunGap(int y) {
    // Gaps start 26 rows above the sun's centre and grow one row wider every 9 rows. For example,
    // rows 92, 102 to 103 and 112 to 114 are cut.
    const int below = y - (sunY - 26);
    if (below < 0) return false;
    return below % 10 < 1 + below / 9;
}

void drawSky(Canvas& image) {
    // The horizon stops sit on adjacent positions, giving a hard step from orange sky to dark
    // water.
    const GradientStop sky[] = {{0, {4, 4, 30}},
                                {60, {34, 10, 70}},
                                {105, {120, 20, 96}},
                                {horizonRow, {250, 120, 50}},
                                {horizonRow + 1, {30, 12, 50}},
                                {pictureHeight - 1, {2, 2, 12}}};
    fillVerticalGradient(image, sky);
    addGlow(image, sunX, sunY, 110, Rgb{140, 40, 60}, 120);
    // Only rows above horizonRow are drawn, so the colour index reaches at most 65 * 255 / 104 =
    // 159 rather than 255.
    for (int y = sunY - sunRadius; y < horizonRow; ++y) {
        if (inSunGap(y)) continue;
        const Rgb colour =
            gradientAt(sunColours, (y - (sunY - sunRadius)) * 255 / (2 * sunRadius));
        for (int x = sunX - sunRadius - 1; x <= sunX + sunRadius + 1; ++x) {
            const int dx = (x - sunX) * 16;
            const int dy = (y - sunY) * 16;
            const int distance16 = static_cast<int>(integerSqrt(dx * dx + dy * dy));
            // Distance is measured in sixteenths of a pixel, so the edge fades over one pixel. For
            // example, a point exactly on the radius gets 8 * 16 = 128.
            const int coverage = std::clamp((sunRadius * 16 - distance16 + 8) * 16, 0, 255);
            blendPixel(image, x, y, colour, coverage);
        }
    }
}

// Mountains either side, sinking below the horizon where the sun sets between them.
void drawMountains(Canvas& image) {
    std::vector<int> ridge = ridgeLine(0xC96AD001u, pictureWidth, 94, 126);
    for (int x = 0; x < pictureWidth; ++x) {
        // Columns near the sun are pushed down by up to 84 rows and capped at the horizon. At x =
        // 160 the ridge reaches horizonRow and drawRange fills nothing; from 84 columns away the
        // ridge is unchanged.
        ridge[x] = std::min(horizonRow, ridge[x] + std::max(0, 84 - std::abs(x - sunX)));
    }
    drawRange(image, ridge, horizonRow, RockColours{{46, 12, 56}, {255, 130, 90}, {90, 24, 70}});
}

void drawWater(Canvas& image) {
    // Reflection: broken horizontal strokes under the sun, shorter and dimmer further down.
    for (int y = horizonRow + 2; y < pictureHeight; y += 3) {
        const int depth = y - horizonRow;
        // Strokes fall every third row from 134. ((y * 7) % 11) - 5 jitters their half-width by -5
        // to 5, and the floor is 4 pixels.
        const int halfWidth = std::max(4, sunRadius - depth / 2 + ((y * 7) % 11) - 5);
        // Alpha drops by 3 per row of depth, from 224 at row 134 to 35 at row 197.
        const int alpha = std::max(0, 230 - depth * 3);
        const Rgb colour = gradientAt(sunColours, std::min(255, 100 + depth * 2));
        for (int x = sunX - halfWidth; x <= sunX + halfWidth; ++x) {
            const int fade = 255 - std::abs(x - sunX) * 255 / (halfWidth + 1);
            blendPixel(image, x, y, colour, alpha * fade / 255);
        }
    }
    // The horizon line goes after the reflection so no stroke covers it.
    addLine(image, 0, horizonRow, pictureWidth - 1, horizonRow, Rgb{255, 200, 160}, 200);
}

void drawLettering(Canvas& image) {
    constexpr int titleMargin = 8;
    const Mask title =
        renderTextFitting("FRELKFEST 1996", TextStyle{boldFont, 40, 1, titleMargin}, 296);
    const int titleLeft = centredLeft(pictureWidth, title);
    // Glow, outline and gradient fill are laid in that order, each over the last, for both lines
    // of text.
    addTextGlow(image, title, titleLeft, 8, 5, Rgb{60, 160, 255}, 200);
    paintTextOutline(image, title, titleLeft, 8, 2, Rgb{10, 6, 40});
    const GradientStop titleFill[] = {{0, {255, 255, 255}},
                                      {120, {190, 240, 255}},
                                      {136, {255, 150, 220}},
                                      {255, {255, 230, 245}}};
    paintGradientText(image, title, titleLeft, 8, titleMargin, titleFill);

    constexpr int thanksMargin = 5;
    const Mask thanks = renderBitmapText("thanks for watching", thanksMargin);
    const int thanksLeft = centredLeft(pictureWidth, thanks);
    // The thanks sit 2 pixels above the bottom edge.
    const int thanksTop = pictureHeight - thanks.height - 2;
    addTextGlow(image, thanks, thanksLeft, thanksTop, 3, Rgb{255, 80, 180}, 220);
    paintTextOutline(image, thanks, thanksLeft, thanksTop, 1, Rgb{40, 6, 40});
    const GradientStop thanksFill[] = {{0, {255, 255, 255}}, {255, {255, 170, 220}}};
    paintGradientText(image, thanks, thanksLeft, thanksTop, thanksMargin, thanksFill);
}

}  // namespace

Picture makeClosingPicture() {
    Canvas image = makeCanvas(pictureWidth, pictureHeight, Rgb{});
    drawSky(image);
    // The mountains go after the sky so they cover the sun's lower flanks.
    drawMountains(image);
    drawWater(image);
    drawLettering(image);
    return toPicture(image, 0);
}
