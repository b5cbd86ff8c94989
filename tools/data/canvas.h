// True-colour drawing surface for the generated pictures; quantized to a palette at the end.
// Channels are 8-bit, alpha 0..255; all arithmetic is integer so output is the same everywhere.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row-major
};

// A colour at a position along a gradient, position in any unit the caller picks.
struct GradientStop {
    int position;
    Rgb colour;
};

Canvas makeCanvas(int width, int height, Rgb fill);

// Mixes from a towards b by alpha/255.
Rgb mixRgb(Rgb a, Rgb b, int alpha);
// Colour at position along stops sorted by position; clamps outside them.
Rgb gradientAt(std::span<const GradientStop> stops, int position);

void blendPixel(Canvas& image, int x, int y, Rgb colour, int alpha);
// Brightens by adding colour scaled by alpha/255, saturating: light, glows, sparks.
void addPixel(Canvas& image, int x, int y, Rgb colour, int alpha);

void fillVerticalGradient(Canvas& image, std::span<const GradientStop> stopsByRow);
void fillRect(Canvas& image, int x, int y, int width, int height, Rgb colour);
// Circle of radius (in 1/16 pixel) with a one-pixel soft edge, centre in whole pixels.
void fillCircle(Canvas& image, int cx, int cy, int radius16, Rgb colour, int alpha);
// Additive round glow, full strength at the centre falling linearly to nothing at radius.
void addGlow(Canvas& image, int cx, int cy, int radius, Rgb colour, int alpha);

// Additive straight line, one pixel wide: grids and rays.
void addLine(Canvas& image, int x0, int y0, int x1, int y1, Rgb colour, int alpha);
// Solid triangle, corners in whole pixels, either winding: teeth, spikes.
void fillTriangle(Canvas& image, int x0, int y0, int x1, int y1, int x2, int y2, Rgb colour);

uint32_t integerSqrt(uint32_t value);
