// True colour to palette indices: nearest entry with a light ordered dither, so gradients break
// into the fine crosshatch of VGA-era art instead of bands.
#pragma once

#include <cstdint>
#include <vector>

#include "data/rgb_image.h"
#include "formats/picture.h"

// Picks among palette entries firstEntry..255; pass 1 to keep entry 0 (black) out of a picture.
std::vector<uint8_t> quantizeToPalette(const RgbImage& image, const Palette& palette,
                                       int firstEntry);

// The finished picture: the image quantized to the palette.
Picture toPicture(const RgbImage& image, const Palette& palette, int firstEntry);
