// Grey coverage masks (0..255): rendered text and the glows, outlines and shadows made from it.
#pragma once

#include <cstdint>
#include <vector>

#include "data/canvas.h"

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // row-major
};

Mask makeMask(int width, int height);
uint8_t maskAt(const Mask& mask, int x, int y);  // 0 outside

// Box blur of the given radius, run twice so the falloff is a soft tent rather than a box.
Mask blurMask(const Mask& mask, int radius);
// Each pixel takes the largest coverage within radius (a disc): outlines around letters.
Mask dilateMask(const Mask& mask, int radius);

// Blends the mask onto the image at (left, top), colour chosen per mask pixel by
// colourAt(maskX, maskY) and strength scaled by opacity/255.
template <typename ColourAt>
void paintMask(Canvas& image, const Mask& mask, int left, int top, ColourAt colourAt,
               int opacity = 255) {
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const int cover = mask.coverage[static_cast<size_t>(y) * mask.width + x];
            if (cover != 0)
                blendPixel(image, left + x, top + y, colourAt(x, y), cover * opacity / 255);
        }
    }
}

// Adds the mask as light: glows around text.
void addMask(Canvas& image, const Mask& mask, int left, int top, Rgb colour, int strength);
