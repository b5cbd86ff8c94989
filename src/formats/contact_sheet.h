// One picture of many in a grid, each with a caption below it: the capture's look at every part
// of the show and vektool's look at all of its art.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "formats/png.h"

// A fixed-cell bitmap font for the captions.
struct SheetFont {
    int cellWidth = 8;
    int cellHeight = 16;
    std::function<bool(uint8_t code, int row, int column)> inked;
};

struct SheetLayout {
    int columns = 4;
    int cellWidth = 320;
    int cellHeight = 200;
    int gap = 0;  // around the grid and between its cells
    int captionHeight = 20;
    int captionIndent = 0;           // from the cell's left edge
    uint32_t background = 0x202020;  // 0xRRGGBB
    uint32_t cellGround = 0x202020;  // behind a picture smaller than its cell
    uint32_t ink = 0xFFFFFF;
};

struct SheetCell {
    std::string caption;
    RgbaImage picture;  // at most the cell's size, centred in it
};

// Captions are cut at the cell's right edge.
RgbaImage composeSheet(std::span<const SheetCell> cells, const SheetLayout& layout,
                       const SheetFont& font);
