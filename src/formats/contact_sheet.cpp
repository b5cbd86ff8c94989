/*
 * Draws a grid of captioned pictures into one RGBA image. composeSheet sizes the sheet from the
 * cell count and layout and fills it with the background. For each cell it fills the cell's box,
 * centres the picture in it and draws the caption in the strip below. Colours are 0xRRGGBB, and
 * every pixel written is opaque.
 */
#include "formats/contact_sheet.h"

#include <algorithm>

namespace {

// Red, green and blue come from bits 16-23, 8-15 and 0-7 of the colour, and alpha is 255. Nothing
// is bounds-checked, so callers stay inside the sheet.
void put(RgbaImage& sheet, int x, int y, uint32_t colour) {
    uint8_t* at = &sheet.rgba[(size_t(y) * sheet.width + x) * 4];
    at[0] = static_cast<uint8_t>(colour >> 16);
    at[1] = static_cast<uint8_t>(colour >> 8);
    at[2] = static_cast<uint8_t>(colour);
    at[3] = 255;
}

void fill(RgbaImage& sheet, int left, int top, int width, int height, uint32_t colour) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) put(sheet, x, y, colour);
    }
}

void drawCaption(RgbaImage& sheet, int left, int top, int right, const std::string& caption,
                 const SheetFont& font, uint32_t ink) {
    int pen = left;
    for (const char c : caption) {
        // Stops at the first glyph that would cross `right`, so a caption is cut, never wrapped.
        if (pen + font.cellWidth > right) break;
        for (int row = 0; row < font.cellHeight; ++row) {
            for (int column = 0; column < font.cellWidth; ++column) {
                if (font.inked(static_cast<uint8_t>(c), row, column)) {
                    put(sheet, pen + column, top + row, ink);
                }
            }
        }
        pen += font.cellWidth;
    }
}

void drawPicture(RgbaImage& sheet, int left, int top, const SheetLayout& layout,
                 const RgbaImage& picture) {
    // A picture larger than the cell keeps only its top-left part. A smaller one is centred: 256
    // pixels wide in a 320-wide cell starts 32 pixels in.
    const int width = std::min<int>(int(picture.width), layout.cellWidth);
    const int height = std::min<int>(int(picture.height), layout.cellHeight);
    const int x0 = left + (layout.cellWidth - width) / 2;
    const int y0 = top + (layout.cellHeight - height) / 2;
    for (int y = 0; y < height; ++y) {
        std::copy_n(&picture.rgba[size_t(y) * picture.width * 4], size_t(width) * 4,
                    &sheet.rgba[(size_t(y0 + y) * sheet.width + x0) * 4]);
    }
}

}  // namespace

RgbaImage composeSheet(std::span<const SheetCell> cells, const SheetLayout& layout,
                       const SheetFont& font) {
    // Rounds up and keeps at least one row: 9 cells in 4 columns take 3 rows, and no cells still
    // give one empty row.
    const int rows = std::max<int>((int(cells.size()) + layout.columns - 1) / layout.columns, 1);
    const int pitchX = layout.cellWidth + layout.gap;
    const int pitchY = layout.cellHeight + layout.captionHeight + layout.gap;
    // A gap comes before each cell and once after the last: 4 columns of 320 with gap 8 give 8 + 4
    // × 328 = 1320 wide.
    RgbaImage sheet{
        uint32_t(layout.gap + layout.columns * pitchX), uint32_t(layout.gap + rows * pitchY), {}};
    sheet.rgba.resize(size_t(sheet.width) * sheet.height * 4);
    fill(sheet, 0, 0, int(sheet.width), int(sheet.height), layout.background);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int left = layout.gap + int(i % size_t(layout.columns)) * pitchX;
        const int top = layout.gap + int(i / size_t(layout.columns)) * pitchY;
        fill(sheet, left, top, layout.cellWidth, layout.cellHeight, layout.cellGround);
        drawPicture(sheet, left, top, layout, cells[i].picture);
        // The caption starts 2 pixels below the cell and is cut at the cell's right edge.
        drawCaption(sheet, left + layout.captionIndent, top + layout.cellHeight + 2,
                    left + layout.cellWidth, cells[i].caption, font, layout.ink);
    }
    return sheet;
}
