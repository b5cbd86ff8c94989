// One PNG that shows a set of pictures side by side, each captioned with its name and size:
// a look at all of the show's art at once.
#pragma once

#include <span>
#include <string>

#include "font/bitmap_font.h"
#include "formats/picture.h"
#include "formats/png.h"

struct SheetPicture {
    std::string caption;
    Picture picture;
};

// Cells of 320x200, the show's screen, in rows of the given number of columns. Smaller pictures
// are enlarged by the largest whole factor (up to 4) that fits, so their pixels stay sharp.
RgbaImage makeContactSheet(std::span<const SheetPicture> pictures, const CellFont& font,
                           int columns);
