// texture.VEK, 64x64: the tile the warp scene bends in three layers. Glass orbs and rings on a
// lattice that wraps at the edges, with empty space (entry 0) between them: the warp treats 0 as
// a hole and shows the layers below through it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/palette_ramps.h"
#include "data/show_pictures.h"

namespace {

constexpr int side = 64;

// Entries of each ramp: 1..64 ice, 65..128 fire, 129..192 violet, 193..255 jade.
struct RampRange {
    int first;
    int count;
};
constexpr RampRange iceRamp{1, 64};
constexpr RampRange fireRamp{65, 64};
constexpr RampRange violetRamp{129, 64};
constexpr RampRange jadeRamp{193, 63};

enum class Shape : uint8_t { orb, ring };

struct Piece {
    int x;
    int y;
    double radius;  // outer radius
    Shape shape;
    RampRange ramp;
};

constexpr Piece pieceLayout[] = {
    {16, 16, 13.0, Shape::orb, iceRamp},     {48, 48, 13.0, Shape::orb, fireRamp},
    {48, 16, 13.5, Shape::ring, violetRamp}, {16, 48, 13.5, Shape::ring, violetRamp},
    {0, 0, 5.5, Shape::orb, jadeRamp},       {32, 32, 5.5, Shape::orb, jadeRamp},
};
// A ring's tube: its centre line and its radius, as parts of the outer radius.
constexpr double ringMiddle = 0.68;
constexpr double ringTube = 0.32;

// The shortest way round the tile, so every piece wraps across the edges.
int wrapped(int delta) {
    return ((delta + side / 2) % side + side) % side - side / 2;
}

// Light from the upper left and in front; a tight highlight makes the pieces read as glass.
double lightOn(double nx, double ny, double nz) {
    const double lx = -0.48;
    const double ly = -0.56;
    const double lz = 0.675;
    const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    // Half-way vector between the light and the eye (0, 0, 1), normalised by hand.
    const double hx = lx;
    const double hy = ly;
    const double hz = lz + 1.0;
    const double hLength = std::sqrt(hx * hx + hy * hy + hz * hz);
    double specular = std::max(0.0, (nx * hx + ny * hy + nz * hz) / hLength);
    for (int i = 0; i < 5; ++i) specular *= specular;  // to the 32nd power
    return std::min(1.0, 0.12 + 0.7 * diffuse + 0.6 * specular);
}

// The palette entry a piece shows at a texel, or 0 where the texel is outside it.
int shadeAt(const Piece& piece, int x, int y) {
    const double dx = wrapped(x - piece.x) + 0.5;
    const double dy = wrapped(y - piece.y) + 0.5;
    const double distance = std::sqrt(dx * dx + dy * dy);
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    if (piece.shape == Shape::orb) {
        if (distance >= piece.radius) return 0;
        nx = dx / piece.radius;
        ny = dy / piece.radius;
        nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    } else {
        const double tube = ringTube * piece.radius;
        const double across = distance - ringMiddle * piece.radius;
        if (std::abs(across) >= tube || distance == 0.0) return 0;
        const double bend = across / tube;
        nx = bend * dx / distance;
        ny = bend * dy / distance;
        nz = std::sqrt(std::max(0.0, 1.0 - bend * bend));
    }
    const int level = static_cast<int>(lightOn(nx, ny, nz) * (piece.ramp.count - 1) + 0.5);
    return piece.ramp.first + level;
}

}  // namespace

Picture makeWarpTexturePicture() {
    Picture picture;
    picture.width = side;
    picture.height = side;
    picture.palette = buildPalette({
        {iceRamp.count, {{0, 8, 40}, {20, 70, 170}, {80, 190, 255}, {220, 250, 255}, {255, 255, 255}}},
        {fireRamp.count, {{40, 0, 0}, {170, 30, 0}, {255, 130, 0}, {255, 230, 90}, {255, 255, 240}}},
        {violetRamp.count,
         {{24, 0, 40}, {100, 20, 150}, {210, 70, 230}, {255, 180, 255}, {255, 255, 255}}},
        {jadeRamp.count, {{0, 30, 16}, {0, 120, 70}, {60, 220, 140}, {200, 255, 220}}},
    });
    picture.pixels.assign(static_cast<size_t>(side) * side, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            for (const Piece& piece : pieceLayout) {
                if (const int entry = shadeAt(piece, x, y); entry != 0) {
                    picture.pixels[static_cast<size_t>(y) * side + x] =
                        static_cast<uint8_t>(entry);
                    break;
                }
            }
        }
    }
    return picture;
}
