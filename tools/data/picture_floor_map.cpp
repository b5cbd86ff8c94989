// floormap.vek, 128x128: the marble tiles of the floor scene. The scene adds a distance band
// (0, 15, ..., 180) to every texel but 0, so texels stay in 1..15 and the palette holds the same
// 15 shades 13 times over, darker and hazier band by band towards the horizon. Entry 0 is the
// black grout; entries 196 to 255 stay black (the logo brings its own 200 to 255).
#include <algorithm>
#include <cstdint>

#include "data/canvas.h"
#include "data/lcg.h"
#include "data/show_pictures.h"

namespace {

constexpr int side = 128;
constexpr int tileSize = 32;
constexpr int groutWidth = 2;
constexpr int shadeCount = 15;  // texels 1..15: 1..6 dark stone, 7..15 light stone
constexpr int darkShades = 6;
constexpr int bands = 13;
constexpr int bandStep = 15;

// A tileable value noise: a 16x16 lattice of random heights, blended bilinearly, wrapping at the
// edges of the texture.
struct Noise {
    int lattice[16][16];
};

Noise makeNoise(uint32_t seed) {
    Noise noise{};
    Lcg lcg{seed};
    for (auto& row : noise.lattice) {
        for (int& value : row) value = randomBelow(lcg, 256);
    }
    return noise;
}

int noiseAt(const Noise& noise, int x, int y, int cell) {
    const int cells = side / cell;
    const int cx = x / cell;
    const int cy = y / cell;
    const int fx = x % cell * 256 / cell;
    const int fy = y % cell * 256 / cell;
    const auto at = [&](int i, int j) { return noise.lattice[j % cells][i % cells]; };
    const int top = at(cx, cy) * (256 - fx) + at(cx + 1, cy) * fx;
    const int bottom = at(cx, cy + 1) * (256 - fx) + at(cx + 1, cy + 1) * fx;
    return (top * (256 - fy) + bottom * fy) >> 16;
}

// 0 in the grout, else a shade from the tile's stone, lit on its bevelled upper-left edges and
// veined with noise.
uint8_t texelAt(const Noise& coarse, const Noise& fine, int x, int y) {
    const int inX = x % tileSize;
    const int inY = y % tileSize;
    if (inX < groutWidth || inY < groutWidth) return 0;
    const bool dark = ((x / tileSize) + (y / tileSize)) % 2 == 1;
    int light = 128;
    constexpr int bevel = 3;
    if (inX < groutWidth + bevel || inY < groutWidth + bevel) light = 230;
    if (inX >= tileSize - bevel || inY >= tileSize - bevel) light = 40;
    // Veins: where the coarse noise crosses the middle, a thin darker streak.
    const int vein = std::abs(noiseAt(coarse, x, y, 16) - 128);
    if (vein < 10) light -= 60;
    light += (noiseAt(fine, x, y, 8) - 128) / 3;
    light = std::clamp(light, 0, 255);
    if (dark) return static_cast<uint8_t>(1 + light * darkShades / 256);
    return static_cast<uint8_t>(1 + darkShades + light * (shadeCount - darkShades) / 256);
}

// The 15 stone shades seen close up.
Rgb stoneShade(int texel) {
    if (texel <= darkShades) {
        const GradientStop slate[] = {{0, {10, 30, 60}}, {255, {60, 120, 170}}};
        return gradientAt(slate, (texel - 1) * 255 / (darkShades - 1));
    }
    const GradientStop cream[] = {
        {0, {150, 110, 80}}, {150, {230, 200, 150}}, {255, {255, 250, 225}}};
    return gradientAt(cream, (texel - darkShades - 1) * 255 / (shadeCount - darkShades - 1));
}

}  // namespace

Picture makeFloorMapPicture() {
    Picture picture;
    picture.width = side;
    picture.height = side;
    // Band 0 is drawn nearest the viewer, band 180 at the horizon.
    const Rgb haze{14, 2, 24};
    for (int band = 0; band < bands; ++band) {
        const int distance = band * 255 / (bands - 1);
        const int brightness = 255 - distance * 3 / 5;
        for (int texel = 1; texel <= shadeCount; ++texel) {
            const Rgb lit = mixRgb(Rgb{}, stoneShade(texel), brightness);
            const Rgb colour = mixRgb(lit, haze, distance * 3 / 4);
            const size_t entry = static_cast<size_t>(band * bandStep + texel);
            picture.palette[entry * 3] = colour.r >> 2;
            picture.palette[entry * 3 + 1] = colour.g >> 2;
            picture.palette[entry * 3 + 2] = colour.b >> 2;
        }
    }
    const Noise coarse = makeNoise(0xF1004001u);
    const Noise fine = makeNoise(0xF1004002u);
    picture.pixels.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.pixels[static_cast<size_t>(y) * side + x] = texelAt(coarse, fine, x, y);
        }
    }
    return picture;
}
