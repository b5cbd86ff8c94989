/*
 * Lays out a set of indexed pictures on one true-colour sheet. zoomed turns each picture into an
 * enlarged RGBA cell, and the CellFont is wrapped as a SheetFont lookup for the captions.
 * composeSheet then arranges the cells and captions with a fixed layout.
 */
#include "vektool/contact_sheet.h"

#include <algorithm>

#include "formats/contact_sheet.h"
#include "vektool/picture_conversion.h"

namespace {

constexpr int sheetCellWidth = 320;
constexpr int sheetCellHeight = 200;
constexpr int maxZoom = 4;

// Enlarged by the largest whole factor (up to 4) that fits the cell, so its pixels stay sharp.
RgbaImage zoomed(const Picture& picture) {
    // Dividing by at least 1 keeps a zero-sized side from dividing by zero, and a picture larger
    // than the cell yields 0, which is raised to 1. Example: 100x50 gives min(3, 4) = 3, so a
    // 300x150 image.
    const int zoom = std::clamp(std::min(sheetCellWidth / std::max<int>(picture.width, 1),
                                         sheetCellHeight / std::max<int>(picture.height, 1)),
                                1, maxZoom);
    // Only a picture larger than the cell is clipped here, keeping its top-left 320x200 pixels.
    const int width = std::min(picture.width * zoom, sheetCellWidth);
    const int height = std::min(picture.height * zoom, sheetCellHeight);
    RgbaImage image{uint32_t(width), uint32_t(height), {}};
    image.rgba.reserve(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t entry = picture.pixels[size_t(y / zoom) * picture.width + x / zoom];
            for (size_t c = 0; c < 3; ++c) {
                image.rgba.push_back(widenComponent(picture.palette[entry * 3 + c]));
            }
            image.rgba.push_back(255);
        }
    }
    return image;
}

}  // namespace

RgbaImage makeContactSheet(std::span<const SheetPicture> pictures, const CellFont& font,
                           int columns) {
    const SheetFont captions{
        font.cellWidth, font.cellHeight, [&font](uint8_t code, int row, int column) {
            // Codes outside the font's range, and rows or columns beyond a glyph's own size, are
            // blank.
            const int index = code - font.firstCode;
            if (index < 0 || index >= int(font.glyphs.size())) return false;
            const GlyphCell& glyph = font.glyphs[size_t(index)];
            return row < glyph.height && column < glyph.width && glyph.inked(row, column);
        }};
    // More columns than pictures are cut back to the picture count, and an empty set still gets
    // one column: 10 columns for 3 pictures give 3.
    const SheetLayout layout{
        .columns = std::clamp<int>(columns, 1, std::max<int>(int(pictures.size()), 1)),
        .cellWidth = sheetCellWidth,
        .cellHeight = sheetCellHeight,
        .gap = 8,
        .captionHeight = font.cellHeight + 4,
        .background = 0x1C1C22,
        .cellGround = 0x0C0C10,
        .ink = 0xDCDCE6};
    std::vector<SheetCell> cells;
    for (const SheetPicture& picture : pictures) {
        cells.push_back({picture.caption, zoomed(picture.picture)});
    }
    return composeSheet(cells, layout, captions);
}
