/*
 * Converts fixed cells into proportional .dff glyphs. findInk locates each cell's inked box, and
 * trimGlyph packs that box as a one-bit plane, most significant bit first, with one blank column
 * added. The plane is then repeated planeCount times. makeProportionalFont checks the cell size
 * and plane count against the format's limits before trimming each glyph in the cell font's order.
 */
#include "font/proportional_font.h"

#include <algorithm>
#include <stdexcept>

namespace {

struct InkBox {
    int left;
    int right;
    int top;
    int bottom;
};

bool findInk(const GlyphCell& cell, InkBox& box) {
    // The box starts inverted; right stays -1 only when no pixel is inked.
    box = {cell.width, -1, cell.height, -1};
    for (int row = 0; row < cell.height; ++row) {
        for (int column = 0; column < cell.width; ++column) {
            if (!cell.inked(row, column)) continue;
            box.left = std::min(box.left, column);
            box.right = std::max(box.right, column);
            box.top = std::min(box.top, row);
            box.bottom = std::max(box.bottom, row);
        }
    }
    return box.right >= 0;
}

DffGlyph trimGlyph(const GlyphCell& cell, uint16_t planeCount) {
    DffGlyph glyph;
    InkBox box;
    if (!findInk(cell, box)) {
        // An inkless glyph gets half the cell as its advance, so an 8-wide cell gives a 4-wide
        // space, and it carries no bitmap.
        glyph.width = static_cast<uint8_t>(cell.width / 2);
        return glyph;
    }
    // Ink columns plus one blank column: ink in columns 1 to 5 gives width 6.
    glyph.width = static_cast<uint8_t>(box.right - box.left + 2);
    glyph.firstRow = static_cast<uint8_t>(box.top);
    glyph.lastRow = static_cast<uint8_t>(box.bottom);
    const int bytesPerRow = dffBytesPerRow(glyph.width);
    std::vector<uint8_t> plane(size_t(box.bottom - box.top + 1) * bytesPerRow, 0);
    for (int row = box.top; row <= box.bottom; ++row) {
        uint8_t* out = &plane[size_t(row - box.top) * bytesPerRow];
        for (int column = box.left; column <= box.right; ++column) {
            if (cell.inked(row, column)) {
                const int x = column - box.left;
                out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            }
        }
    }
    // The planes are stored one after another, each a full copy of the same rows.
    for (uint16_t p = 0; p < planeCount; ++p) {
        glyph.bitmap.insert(glyph.bitmap.end(), plane.begin(), plane.end());
    }
    return glyph;
}

}  // namespace

DffFont makeProportionalFont(const CellFont& cells, uint16_t planeCount, std::string description) {
    if (cells.cellHeight > dffMaxLineHeight) {
        throw std::invalid_argument("the font's cells are taller than a 32-row text line");
    }
    // At 254 columns the widest glyph is 254 + 1 = 255, which still fits the one-byte width.
    if (cells.cellWidth > 254) {
        throw std::invalid_argument("the font's cells are too wide for a glyph width of one byte");
    }
    if (planeCount < 1 || planeCount > dffMaxPlanes) {
        throw std::invalid_argument("a font has 1 to 4 planes");
    }
    DffFont font;
    font.description = std::move(description);
    font.lineHeight = static_cast<uint16_t>(cells.cellHeight);
    font.firstCode = cells.firstCode;
    font.planeCount = planeCount;
    for (const GlyphCell& cell : cells.glyphs) font.glyphs.push_back(trimGlyph(cell, planeCount));
    return font;
}
