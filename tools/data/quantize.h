// True colour to palette indices the way vektool converts a PNG, so the show's own pictures and
// the pictures users bring are made alike: nearest colours with an ordered dither, so gradients
// break into the fine crosshatch of VGA-era art instead of bands.
#pragma once

#include "data/canvas.h"
#include "formats/picture.h"

// The picture with a palette of its own: entry 0 black, the others the colours a median cut
// finds, drawn with entries firstEntry..255 (1 keeps black entry 0 out of the picture).
Picture toPicture(const Canvas& image, int firstEntry);

// The picture in the given palette, drawn with its entries firstEntry..255 only.
Picture toPicture(const Canvas& image, const Palette& palette, int firstEntry);
