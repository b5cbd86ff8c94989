/*
 * Draws a rendered text mask onto a canvas in one of three ways: filled with a vertical gradient,
 * as a solid rim cut from the dilated mask, or as a blurred copy of the mask added on top as a
 * glow.
 */
#include "data/text_effects.h"

#include <algorithm>

int centredLeft(int areaWidth, const Mask& mask) {
    return (areaWidth - mask.width) / 2;
}

void paintGradientText(Canvas& image, const Mask& text, int left, int top, int margin,
                       std::span<const GradientStop> stops) {
    // Row span of the ink inside the margin, kept at least 1 so the division never divides by
    // zero. For example, height 40 and margin 4 give 31, so row 4 maps to 0 and row 35 maps to
    // 31*255/31 = 255; rows in the margin clamp to 0 or 255.
    const int inkHeight = std::max(text.height - 2 * margin - 1, 1);
    paintMask(image, text, left, top, [&](int, int y) {
        return gradientAt(stops, std::clamp((y - margin) * 255 / inkHeight, 0, 255));
    });
}

void addTextGlow(Canvas& image, const Mask& text, int left, int top, int radius, Rgb colour,
                 int strength) {
    addMask(image, blurMask(text, radius), left, top, colour, strength);
}

void paintTextOutline(Canvas& image, const Mask& text, int left, int top, int radius, Rgb colour) {
    paintMask(image, dilateMask(text, radius), left, top, [colour](int, int) { return colour; });
}
