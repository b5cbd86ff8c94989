/*
 * Integer drawing on an RGB canvas. Every drawing call clips to the canvas, either through
 * blendPixel and addPixel or by clamping its own loops, so shapes may reach past the edges. Mixing
 * rounds to the nearest value, and additive drawing saturates at 255.
 */
#include "data/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace {

uint8_t clampChannel(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

bool inside(const Canvas& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

}  // namespace

Canvas makeCanvas(int width, int height, Rgb fill) {
    return Canvas{width, height, std::vector<Rgb>(static_cast<size_t>(width) * height, fill)};
}

Rgb mixRgb(Rgb a, Rgb b, int alpha) {
    const auto channel = [alpha](int from, int to) {
        // The +127 rounds to nearest: mixing 0 with 255 at alpha 128 gives 32767 / 255 = 128.
        return static_cast<uint8_t>((from * (255 - alpha) + to * alpha + 127) / 255);
    };
    return Rgb{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// stops must not be empty. For stops black at 0 and white at 100, position 50 mixes at 127 and
// gives grey 127; two stops at the same position are kept from dividing by zero by max(span, 1).
Rgb gradientAt(std::span<const GradientStop> stops, int position) {
    if (position <= stops.front().position) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (position <= stops[i].position) {
            const int span = stops[i].position - stops[i - 1].position;
            const int along = position - stops[i - 1].position;
            return mixRgb(stops[i - 1].colour, stops[i].colour, along * 255 / std::max(span, 1));
        }
    }
    return stops.back().colour;
}

void blendPixel(Canvas& image, int x, int y, Rgb colour, int alpha) {
    if (!inside(image, x, y) || alpha <= 0) return;
    Rgb& pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
    // Alpha above 255 is treated as 255, which replaces the pixel outright.
    pixel = mixRgb(pixel, colour, std::min(alpha, 255));
}

void addPixel(Canvas& image, int x, int y, Rgb colour, int alpha) {
    if (!inside(image, x, y) || alpha <= 0) return;
    Rgb& pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
    // Each channel is clamped to 255, so light added on top of a bright pixel saturates instead of
    // wrapping.
    pixel.r = clampChannel(pixel.r + colour.r * alpha / 255);
    pixel.g = clampChannel(pixel.g + colour.g * alpha / 255);
    pixel.b = clampChannel(pixel.b + colour.b * alpha / 255);
}

void fillVerticalGradient(Canvas& image, std::span<const GradientStop> stopsByRow) {
    for (int y = 0; y < image.height; ++y) {
        const Rgb colour = gradientAt(stopsByRow, y);
        std::fill_n(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width, image.width,
                    colour);
    }
}

void fillRect(Canvas& image, int x, int y, int width, int height, Rgb colour) {
    // Loop bounds clip the rectangle to the canvas, so negative or oversized rectangles are
    // allowed.
    for (int row = std::max(y, 0); row < std::min(y + height, image.height); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + width, image.width); ++column) {
            image.pixels[static_cast<size_t>(row) * image.width + column] = colour;
        }
    }
}

void fillCircle(Canvas& image, int cx, int cy, int radius16, Rgb colour, int alpha) {
    // One pixel beyond the whole-pixel radius covers the soft rim.
    const int reach = radius16 / 16 + 1;
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            const int dx = (x - cx) * 16;
            const int dy = (y - cy) * 16;
            const int distance16 = static_cast<int>(integerSqrt(dx * dx + dy * dy));
            // Coverage ramps over the one pixel that straddles the rim.
            const int coverage = std::clamp((radius16 - distance16 + 8) * 16, 0, 255);
            blendPixel(image, x, y, colour, coverage * alpha / 255);
        }
    }
}

void addGlow(Canvas& image, int cx, int cy, int radius, Rgb colour, int alpha) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int distance =
                static_cast<int>(integerSqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)));
            if (distance >= radius) continue;
            // falloff is squared before alpha is applied. With radius 10 and distance 5, falloff
            // is 127 and the added strength at alpha 255 is 63.
            const int falloff = (radius - distance) * 255 / radius;
            addPixel(image, x, y, colour, falloff * falloff / 255 * alpha / 255);
        }
    }
}

void addLine(Canvas& image, int x0, int y0, int x1, int y1, Rgb colour, int alpha) {
    // One point per step along the longer axis, so the line has no gaps; with steps 0 the max(…,
    // 1) draws just the start point.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        // Rounded interpolation keeps the line the same drawn from either end.
        const int x = x0 + ((x1 - x0) * i * 2 + steps) / std::max(2 * steps, 1);
        const int y = y0 + ((y1 - y0) * i * 2 + steps) / std::max(2 * steps, 1);
        addPixel(image, x, y, colour, alpha);
    }
}

void fillTriangle(Canvas& image, int x0, int y0, int x1, int y1, int x2, int y2, Rgb colour) {
    const auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Twice the signed area. Multiplying by its sign makes inside points non-negative for either
    // winding, and a flat triangle draws nothing.
    const int area = edge(x0, y0, x1, y1, x2, y2);
    if (area == 0) return;
    const int sign = area > 0 ? 1 : -1;
    for (int y = std::min({y0, y1, y2}); y <= std::max({y0, y1, y2}); ++y) {
        for (int x = std::min({x0, x1, x2}); x <= std::max({x0, x1, x2}); ++x) {
            // A pixel is drawn when it is on the inner side of all three edges, including points
            // that lie exactly on an edge.
            if (sign * edge(x0, y0, x1, y1, x, y) >= 0 && sign * edge(x1, y1, x2, y2, x, y) >= 0 &&
                sign * edge(x2, y2, x0, y0, x, y) >= 0) {
                blendPixel(image, x, y, colour, 255);
            }
        }
    }
}

// Floor square root, found two bits at a time from the highest power of four that fits. For 10,
// the bit starts at 4, then 1, and the root comes out as 3.
uint32_t integerSqrt(uint32_t value) {
    uint32_t root = 0;
    uint32_t bit = uint32_t{1} << 30;
    while (bit > value) bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}
