// The lettering treatments the pictures share: gradient fills, outlines and glows around
// rendered text.
#pragma once

#include <span>

#include "data/canvas.h"
#include "data/mask.h"

// Left edge that centres the mask in an area of the given width.
int centredLeft(int areaWidth, const Mask& mask);

// Fills the text with a vertical gradient; stop positions run 0 (top row of the ink, inside the
// margin) to 255 (its bottom row).
void paintGradientText(Canvas& image, const Mask& text, int left, int top, int margin,
                       std::span<const GradientStop> stops);

// A soft halo of light around the text: blurred ink added to the image.
void addTextGlow(Canvas& image, const Mask& text, int left, int top, int radius, Rgb colour,
                 int strength);

// A solid rim: the ink grown by radius, blended under where the text will be painted.
void paintTextOutline(Canvas& image, const Mask& text, int left, int top, int radius, Rgb colour);
