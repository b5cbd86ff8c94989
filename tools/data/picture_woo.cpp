// woo.vek: the small "WOO!" tag the torus scene lays over the top of its frames. The scene draws
// it in its own green ramp (entry n is (n/8, n/4, n/8), 255 white) with colour 0 transparent, so
// the picture uses those entries and stores that palette too.
#include <array>
#include <string_view>

#include "data/show_pictures.h"

namespace {

constexpr int pictureWidth = 48;
constexpr int pictureHeight = 9;
constexpr uint8_t whiteIndex = 255;
constexpr uint8_t rimIndex = 24;  // a dark green edge keeps the letters apart from the torus

// The lit pixels, one string a row; the rim is grown around them.
constexpr std::array<std::string_view, pictureHeight> ink = {
    "                                                ",
    "           ##....## .####. .####. ##            ",
    "           ##....## ##..## ##..## ##            ",
    "           ##.##.## ##..## ##..## ##            ",
    "  ######## ##.##.## ##..## ##..## ##  ########  ",
    "           ######## ##..## ##..## ##            ",
    "           ###..### ##..## ##..##               ",
    "           ##....## .####. .####. ##            ",
    "                                                ",
};

// White at the top of the letters running down into bright green.
constexpr std::array<uint8_t, pictureHeight> letterShade = {0, whiteIndex, 250, 236, 220, 204, 188, 172, 0};

bool inked(int x, int y) {
    return x >= 0 && x < pictureWidth && y >= 0 && y < pictureHeight &&
           ink[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
}

bool besideInk(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (inked(x + dx, y + dy)) return true;
        }
    }
    return false;
}

// The bars on either side brighten toward the lettering.
uint8_t barShade(int x) {
    const int fromText = x < pictureWidth / 2 ? 9 - x : x - 37;
    return static_cast<uint8_t>(210 - 20 * fromText);
}

Palette greenRamp() {
    Palette palette{};
    for (int n = 0; n < 255; ++n) {
        palette[3 * n] = static_cast<uint8_t>(n / 8);
        palette[3 * n + 1] = static_cast<uint8_t>(n / 4);
        palette[3 * n + 2] = static_cast<uint8_t>(n / 8);
    }
    palette[3 * 255] = palette[3 * 255 + 1] = palette[3 * 255 + 2] = 63;
    return palette;
}

}  // namespace

Picture makeWooPicture() {
    Picture picture;
    picture.width = pictureWidth;
    picture.height = pictureHeight;
    picture.palette = greenRamp();
    picture.pixels.assign(pictureWidth * pictureHeight, 0);
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            uint8_t& pixel = picture.pixels[static_cast<size_t>(y) * pictureWidth + x];
            const bool inBar = y == 4 && (x < 11 || x > 35);
            if (inked(x, y)) {
                pixel = inBar ? barShade(x) : letterShade[static_cast<size_t>(y)];
            } else if (besideInk(x, y)) {
                pixel = rimIndex;
            }
        }
    }
    return picture;
}
