// frelk2.vek, frelk3.vek, frelk4.vek: the three ring sprites of the bouncing rings scene, a gold
// ring, a striped ice-blue ring and a magenta ring set with silver studs. The scene stretches
// them over boxes of 20 to 78 pixels a side and shows only the palette of frelk4.vek, so all
// three are drawn in that one palette and carry it. Colour 0 is transparent: around the ring and
// in its hole.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "data/palette_ramps.h"
#include "data/quantize.h"
#include "data/show_pictures.h"

namespace {

constexpr int ringSize = 64;
// Lengths in 1/16 pixel, measured from the picture's centre.
constexpr int centre16 = ringSize * 8;
constexpr int tubeCentre16 = 24 * 16;
constexpr int tubeRadius16 = 120;
constexpr int studRadius16 = 5 * 16;

// Directions with 256 as unit length.
struct Direction {
    int x;
    int y;
    int z;
};
// Light from the upper left and in front; the half vector towards a viewer straight ahead.
constexpr Direction lightDirection{-101, -121, 202};
constexpr Direction halfway{-53, -64, 242};

int dot(Direction a, Direction b) {
    return (a.x * b.x + a.y * b.y + a.z * b.z) / 256;
}

struct Lighting {
    int shade;      // 0..255 along the material's ramp
    int highlight;  // 0..255 towards white
};

Lighting light(Direction normal) {
    const int diffuse = std::max(0, dot(normal, lightDirection));
    int highlight = std::max(0, dot(normal, halfway));
    for (int i = 0; i < 5; ++i) highlight = highlight * highlight / 256;  // a tight 32nd power
    return {std::min(255, 30 + diffuse * 200 / 256), std::min(255, highlight)};
}

using Ramp5 = std::array<Rgb, 5>;
constexpr Ramp5 goldRamp{
    {{20, 10, 0}, {120, 70, 10}, {230, 170, 40}, {255, 235, 150}, {255, 255, 255}}};
constexpr Ramp5 iceRamp{
    {{0, 15, 30}, {20, 90, 140}, {80, 200, 240}, {200, 250, 255}, {255, 255, 255}}};
constexpr Ramp5 magentaRamp{
    {{25, 0, 25}, {120, 20, 110}, {240, 60, 200}, {255, 180, 240}, {255, 255, 255}}};
constexpr Ramp5 silverRamp{
    {{40, 40, 50}, {110, 110, 125}, {180, 180, 195}, {230, 230, 240}, {255, 255, 255}}};

Palette ringPalette() {
    const auto ramp = [](int count, const Ramp5& stops) {
        return Ramp{count, std::vector<Rgb>(stops.begin(), stops.end())};
    };
    return buildPalette({ramp(75, goldRamp), ramp(75, iceRamp), ramp(75, magentaRamp), ramp(30, silverRamp)});
}

Rgb shadeColour(const Ramp5& ramp, Lighting lit) {
    const GradientStop stops[] = {
        {0, ramp[0]}, {80, ramp[1]}, {170, ramp[2]}, {230, ramp[3]}, {255, ramp[4]}};
    return mixRgb(gradientAt(stops, lit.shade), Rgb{255, 255, 255}, lit.highlight);
}

// A ring's pixel: its material's ramp by the tube's surface normal there.
struct RingStyle {
    const Ramp5* body;
    const Ramp5* stripes;  // every second eighth of the ring, or none
    bool studs;
};

// Six studs around the middle of the tube, 60 degrees apart.
constexpr std::array<std::array<int, 2>, 6> studPlaces{
    {{384, 0}, {192, 333}, {-192, 333}, {-384, 0}, {-192, -333}, {192, -333}}};

bool studAt(int dx16, int dy16, Direction& normal) {
    for (const auto& stud : studPlaces) {
        const int sx = dx16 - stud[0];
        const int sy = dy16 - stud[1];
        const int squared = sx * sx + sy * sy;
        if (squared >= studRadius16 * studRadius16) continue;
        normal.x = sx * 256 / studRadius16;
        normal.y = sy * 256 / studRadius16;
        const int rest = 65536 - normal.x * normal.x - normal.y * normal.y;
        normal.z = static_cast<int>(integerSqrt(static_cast<uint32_t>(std::max(rest, 0))));
        return true;
    }
    return false;
}

Picture makeRing(const RingStyle& style) {
    const Palette palette = ringPalette();
    Canvas image = makeCanvas(ringSize, ringSize, Rgb{});
    std::vector<bool> inside(static_cast<size_t>(ringSize) * ringSize, false);
    for (int y = 0; y < ringSize; ++y) {
        for (int x = 0; x < ringSize; ++x) {
            const int dx16 = x * 16 + 8 - centre16;
            const int dy16 = y * 16 + 8 - centre16;
            const int distance16 =
                std::max(1, static_cast<int>(integerSqrt(dx16 * dx16 + dy16 * dy16)));
            if (std::abs(distance16 - tubeCentre16) >= tubeRadius16) continue;
            // Across the tube, -256 at its inner edge to 256 at its outer edge.
            const int across = (distance16 - tubeCentre16) * 256 / tubeRadius16;
            Direction normal{across * dx16 / distance16, across * dy16 / distance16,
                             static_cast<int>(integerSqrt(65536 - across * across))};
            const Ramp5* ramp = style.body;
            if (style.studs && studAt(dx16, dy16, normal)) ramp = &silverRamp;
            const bool oddEighth = (dx16 > 0) ^ (dy16 > 0) ^ (std::abs(dx16) > std::abs(dy16));
            if (style.stripes != nullptr && oddEighth) ramp = style.stripes;
            const size_t at = static_cast<size_t>(y) * ringSize + x;
            image.pixels[at] = shadeColour(*ramp, light(normal));
            inside[at] = true;
        }
    }
    Picture picture = toPicture(image, palette, 1);
    for (size_t i = 0; i < inside.size(); ++i) {
        if (!inside[i]) picture.pixels[i] = 0;
    }
    return picture;
}

}  // namespace

Picture makeGoldRingPicture() {
    return makeRing({&goldRamp, nullptr, false});
}
Picture makeStripedRingPicture() {
    return makeRing({&iceRamp, &silverRamp, false});
}
Picture makeStuddedRingPicture() {
    return makeRing({&magentaRamp, nullptr, true});
}
