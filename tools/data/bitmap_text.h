// Lettering in the project's own font: the bitmap font the end scroller's nf5.dff is made from
// (Terminus Bold 16x32, Debian package xfonts-terminus), set with its fixed cells.
#pragma once

#include <string_view>

#include "data/mask.h"

// The text's ink at full coverage, cropped to the rows it inks, with margin empty pixels all
// round for glows and outlines. Throws std::runtime_error when the font cannot be read.
Mask renderBitmapText(std::string_view text, int margin);
