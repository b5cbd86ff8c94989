// abom.vek: the abomination. A lumpy body of metaballs with tentacles melting out of it, too many
// eyes and a toothed mouth, lit from the upper left against a toxic green murk.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/lcg.h"
#include "data/quantize.h"
#include "data/show_pictures.h"

namespace {

constexpr int pictureWidth = 320;
constexpr int pictureHeight = 200;
// Field units: the body's surface is where the summed field reaches fieldOne.
constexpr int fieldOne = 1024;
// Each pixel's sum stops at four times the surface level, however many balls overlap there.
constexpr int fieldCap = 4 * fieldOne;

// Metaballs, skin blotches and eyes alike.
struct Circle {
    int x;
    int y;
    int radius;
};

// There are seven fixed body balls, then 8 tentacles of 28 balls each, for 231 in all.
std::vector<Circle> bodyBalls() {
    std::vector<Circle> balls = {{160, 132, 40}, {160, 160, 34}, {125, 102, 26}, {196, 98, 29},
                                 {160, 80, 23},  {120, 140, 20}, {200, 142, 22}};
    // Tentacles: chains of shrinking balls along curling paths. Geometry only, not per pixel.
    struct Tentacle {
        int baseX, baseY;
        double angle, length, curl;
    };
    const Tentacle tentacles[] = {{124, 156, 2.35, 100, 0.7}, {136, 176, 1.95, 70, -0.6},
                                  {108, 112, 3.55, 85, 0.9},  {196, 156, 0.8, 100, -0.7},
                                  {184, 176, 1.2, 70, 0.6},   {212, 110, -0.4, 85, -0.9},
                                  {150, 184, 1.75, 30, 0.6},  {170, 184, 1.4, 30, -0.6}};
    for (const Tentacle& t : tentacles) {
        for (int i = 0; i < 28; ++i) {
            // along runs from 0 to 1, so the heading bends quadratically toward the tip. Radii
            // shrink from 11 at the base to 3 at i = 27, and the floor of 3 only matters below
            // that.
            const double along = i / 27.0;
            const double heading = t.angle + t.curl * along * along;
            const double reach = t.length * along;
            balls.push_back(
                Circle{t.baseX + static_cast<int>(std::lround(std::cos(heading) * reach)),
                       t.baseY + static_cast<int>(std::lround(std::sin(heading) * reach)),
                       std::max(3, 11 - i * 8 / 27)});
        }
    }
    return balls;
}

// Each ball adds (1 - d^2/R^2)^2 within R = twice its radius, a kernel that ends, so distant
// tentacle tips do not swell the body; scaled to give exactly fieldOne at its own radius.
std::vector<int> computeField(const std::vector<Circle>& balls) {
    std::vector<int> field(static_cast<size_t>(pictureWidth) * pictureHeight, 0);
    for (const Circle& ball : balls) {
        const int64_t reach = 2 * ball.radius;
        const int64_t reach2 = reach * reach;
        for (int y = std::max(0, ball.y - static_cast<int>(reach));
             y <= std::min(pictureHeight - 1, ball.y + static_cast<int>(reach)); ++y) {
            for (int x = std::max(0, ball.x - static_cast<int>(reach));
                 x <= std::min(pictureWidth - 1, ball.x + static_cast<int>(reach)); ++x) {
                // Sums are 64-bit because the numerator reaches about 6.7e11 for radius 40. At d =
                // radius, falloff squared is 9r^4 and reach2 squared is 16r^4, so the term is
                // exactly fieldOne. At the centre it is 16/9 of fieldOne.
                const int64_t d2 =
                    int64_t{x - ball.x} * (x - ball.x) + int64_t{y - ball.y} * (y - ball.y);
                if (d2 >= reach2) continue;
                const int64_t falloff = reach2 - d2;
                int& value = field[static_cast<size_t>(y) * pictureWidth + x];
                value = static_cast<int>(std::min<int64_t>(
                    fieldCap, value + falloff * falloff * fieldOne * 16 / (reach2 * reach2 * 9)));
            }
        }
    }
    return field;
}

void drawMurk(Canvas& image) {
    const GradientStop murk[] = {{0, {50, 100, 34}}, {90, {18, 46, 18}}, {200, {2, 8, 4}}};
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const int dx = x - 160;
            // Vertical distance is stretched 1.5 times, so the green glow about (160, 120) is
            // wider than tall.
            const int dy = (y - 120) * 3 / 2;
            image.pixels[static_cast<size_t>(y) * pictureWidth + x] =
                gradientAt(murk, static_cast<int>(integerSqrt(dx * dx + dy * dy)));
        }
    }
    // The fixed seed places the same 70 spores on every run, with radius 2 to 5 and strength 90 to
    // 209.
    Lcg lcg{0xAB0E0001u};
    for (int spore = 0; spore < 70; ++spore) {
        const int x = randomBelow(lcg, pictureWidth);
        const int y = randomBelow(lcg, pictureHeight);
        const int radius = 2 + randomBelow(lcg, 4);
        addGlow(image, x, y, radius, Rgb{140, 255, 90}, 90 + randomBelow(lcg, 120));
    }
    // The shadow it casts on the ground.
    for (int y = 178; y < pictureHeight; ++y) {
        for (int x = 60; x < 260; ++x) {
            const int dx = x - 160;
            // The 8-times vertical scale flattens the ellipse to about 200 by 25 pixels around row
            // 190. Darkness is (100 - d) * 2, reaching 200 at the centre.
            const int dy = (y - 190) * 8;
            const int d = static_cast<int>(integerSqrt(dx * dx + dy * dy));
            if (d < 100) blendPixel(image, x, y, Rgb{0, 0, 0}, (100 - d) * 2);
        }
    }
}

// Lambert light from the upper left on the field treated as a height map.
int shadeAt(const std::vector<int>& field, int x, int y) {
    const auto at = [&](int px, int py) {
        px = std::clamp(px, 0, pictureWidth - 1);
        py = std::clamp(py, 0, pictureHeight - 1);
        return field[static_cast<size_t>(py) * pictureWidth + px];
    };
    // The normal comes from central differences at a quarter scale, with flatness as its depth.
    // For example, on flat field nx = ny = 0, length is 90 and lambert is 172.
    const int nx = (at(x - 1, y) - at(x + 1, y)) / 4;
    const int ny = (at(x, y - 1) - at(x, y + 1)) / 4;
    constexpr int flatness = 90;
    const int length = static_cast<int>(integerSqrt(nx * nx + ny * ny + flatness * flatness));
    // Light direction (-0.5, -0.55, 0.67) in 1/256.
    const int lambert = (nx * -128 + ny * -141 + flatness * 172) / std::max(length, 1);
    return std::clamp(lambert, 0, 255);
}

void drawBody(Canvas& image, const std::vector<int>& field) {
    const GradientStop flesh[] = {{0, {34, 0, 34}},
                                  {90, {110, 20, 100}},
                                  {170, {200, 80, 170}},
                                  {225, {245, 150, 220}},
                                  {255, {255, 230, 250}}};
    Lcg lcg{0xAB0E0002u};
    std::vector<Circle> blotches;
    // There are 26 blotches, radius 3 to 8, inside x 100 to 219 and y 60 to 179.
    for (int i = 0; i < 26; ++i) {
        blotches.push_back(Circle{100 + randomBelow(lcg, 120), 60 + randomBelow(lcg, 120),
                                  3 + randomBelow(lcg, 6)});
    }
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const int value = field[static_cast<size_t>(y) * pictureWidth + x];
            // Only pixels at or above the surface level are drawn; the murk shows everywhere else.
            if (value < fieldOne) continue;
            int shade = shadeAt(field, x, y);
            // Darker rim where the surface turns away, so the silhouette reads.
            shade = shade * std::min(value - fieldOne + 200, 700) / 700;
            for (const Circle& spot : blotches) {
                const int dx = x - spot.x;
                const int dy = y - spot.y;
                // Each overlapping blotch darkens by 4/5, so two overlapping give 16/25.
                if (dx * dx + dy * dy < spot.radius * spot.radius) shade = shade * 4 / 5;
            }
            // Soft edge: the first field units outside the rim blend in.
            const int alpha = std::min((value - fieldOne) * 255 / 96 + 64, 255);
            blendPixel(image, x, y, gradientAt(flesh, shade), alpha);
        }
    }
}

// Uses an integer ellipse test, with both sides scaled by the radii, and no antialiasing.
void fillEllipse(Canvas& image, int cx, int cy, int rx, int ry, Rgb colour) {
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const int dx = (x - cx) * ry;
            const int dy = (y - cy) * rx;
            if (dx * dx + dy * dy <= rx * rx * ry * ry) blendPixel(image, x, y, colour, 255);
        }
    }
}

void drawEye(Canvas& image, const Circle& eye) {
    // The glow goes first, then each layer covers the middle of the one before: dark ring, white,
    // orange iris, a yellow spot shifted up, slit pupil and white glint.
    addGlow(image, eye.x, eye.y, eye.radius * 2 + 2, Rgb{200, 255, 60}, 110);
    fillCircle(image, eye.x, eye.y, (eye.radius + 1) * 16, Rgb{60, 0, 40}, 255);
    fillCircle(image, eye.x, eye.y, eye.radius * 16, Rgb{235, 228, 196}, 255);
    fillCircle(image, eye.x, eye.y, eye.radius * 10, Rgb{255, 110, 0}, 255);
    fillCircle(image, eye.x, eye.y - eye.radius / 5, eye.radius * 6, Rgb{255, 210, 50}, 220);
    fillEllipse(image, eye.x, eye.y, std::max(1, eye.radius / 5), eye.radius * 5 / 8, Rgb{8, 0, 4});
    fillCircle(image, eye.x - eye.radius / 3, eye.y - eye.radius / 3, std::max(12, eye.radius * 3),
               Rgb{255, 255, 255}, 240);
}

void drawMouth(Canvas& image) {
    constexpr int eyeX = 160;
    constexpr int eyeY = 150;
    constexpr int eyeRadiusX = 30;
    constexpr int eyeRadiusY = 12;
    fillEllipse(image, eyeX, eyeY, eyeRadiusX + 2, eyeRadiusY + 2, Rgb{60, 0, 30});
    for (int row = -eyeRadiusY; row <= eyeRadiusY; ++row) {
        // The blend weight is 255 on the middle row and 0 on the top and bottom rows.
        const int depth = 255 - std::abs(row) * 255 / eyeRadiusY;
        const Rgb colour = mixRgb(Rgb{120, 10, 40}, Rgb{16, 0, 8}, depth);
        for (int x = eyeX - eyeRadiusX; x <= eyeX + eyeRadiusX; ++x) {
            const int dx = (x - eyeX) * eyeRadiusY;
            const int dy = row * eyeRadiusX;
            if (dx * dx + dy * dy <= eyeRadiusX * eyeRadiusX * eyeRadiusY * eyeRadiusY)
                blendPixel(image, x, eyeY + row, colour, 255);
        }
    }
    const Rgb tooth{236, 230, 200};
    for (int i = 0; i < 7; ++i) {
        const int x = eyeX - 24 + i * 8;
        // This is the ellipse's half-height at x, since 900 is eyeRadiusX squared. For example, x
        // = 160 gives 300 * 12 / 300 = 12, and x = 136 gives sqrt(32400) = 180, so 7.
        const int edge =
            eyeRadiusY *
            static_cast<int>(integerSqrt(static_cast<uint32_t>(900 - (x - eyeX) * (x - eyeX)) * 100)) /
            300;
        // Upper teeth hang 7 pixels down from the top edge. Lower teeth rise 6 pixels, shifted 4
        // pixels right so the two rows interlock.
        fillTriangle(image, x - 3, eyeY - edge, x + 3, eyeY - edge, x, eyeY - edge + 7, tooth);
        fillTriangle(image, x + 1, eyeY + edge, x + 7, eyeY + edge, x + 4, eyeY + edge - 6, tooth);
    }
}

}  // namespace

Picture makeAbominationPicture() {
    Canvas image = makeCanvas(pictureWidth, pictureHeight, Rgb{});
    // Each layer covers the previous one: murk, body, mouth, then the eyes on top.
    drawMurk(image);
    drawBody(image, computeField(bodyBalls()));
    drawMouth(image);
    const Circle eyes[] = {{123, 96, 11}, {198, 90, 13}, {160, 72, 8},  {140, 120, 6},
                           {181, 118, 7}, {107, 134, 5}, {214, 136, 5}, {160, 102, 5}};
    for (const Circle& eye : eyes) drawEye(image, eye);
    return toPicture(image, 0);
}
