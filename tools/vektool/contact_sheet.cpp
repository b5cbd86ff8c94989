#include "vektool/contact_sheet.h"

#include <algorithm>

#include "vektool/picture_conversion.h"

namespace {

constexpr int sheetCellWidth = 320;
constexpr int sheetCellHeight = 200;
constexpr int gap = 8;
constexpr int maxZoom = 4;
constexpr uint8_t background[3] = {28, 28, 34};
constexpr uint8_t cellGround[3] = {12, 12, 16};
constexpr uint8_t ink[3] = {220, 220, 230};

void fill(RgbaImage& sheet, int left, int top, int width, int height, const uint8_t colour[3]) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            uint8_t* at = &sheet.rgba[(size_t(y) * sheet.width + x) * 4];
            std::copy_n(colour, 3, at);
            at[3] = 255;
        }
    }
}

void drawCaption(RgbaImage& sheet, int left, int top, int maxWidth, const std::string& caption,
                 const CellFont& font) {
    int pen = left;
    for (const char c : caption) {
        const int code = static_cast<unsigned char>(c);
        if (pen + font.cellWidth > left + maxWidth) break;
        if (code >= font.firstCode && code < font.firstCode + int(font.glyphs.size())) {
            const GlyphCell& glyph = font.glyphs[size_t(code - font.firstCode)];
            for (int row = 0; row < glyph.height; ++row) {
                for (int column = 0; column < glyph.width; ++column) {
                    if (glyph.inked(row, column)) {
                        fill(sheet, pen + column, top + row, 1, 1, ink);
                    }
                }
            }
        }
        pen += font.cellWidth;
    }
}

void drawPicture(RgbaImage& sheet, int left, int top, const Picture& picture) {
    const int zoom = std::clamp(std::min(sheetCellWidth / std::max<int>(picture.width, 1),
                                         sheetCellHeight / std::max<int>(picture.height, 1)),
                                1, maxZoom);
    const int shownWidth = std::min(picture.width * zoom, sheetCellWidth);
    const int shownHeight = std::min(picture.height * zoom, sheetCellHeight);
    const int x0 = left + (sheetCellWidth - shownWidth) / 2;
    const int y0 = top + (sheetCellHeight - shownHeight) / 2;
    for (int y = 0; y < shownHeight; ++y) {
        for (int x = 0; x < shownWidth; ++x) {
            const size_t entry = picture.pixels[size_t(y / zoom) * picture.width + x / zoom];
            const uint8_t colour[3] = {widenComponent(picture.palette[entry * 3]),
                                       widenComponent(picture.palette[entry * 3 + 1]),
                                       widenComponent(picture.palette[entry * 3 + 2])};
            fill(sheet, x0 + x, y0 + y, 1, 1, colour);
        }
    }
}

}  // namespace

RgbaImage makeContactSheet(std::span<const SheetPicture> pictures, const CellFont& font,
                           int columns) {
    columns = std::clamp<int>(columns, 1, std::max<int>(int(pictures.size()), 1));
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    const int captionHeight = font.cellHeight + 4;
    const int pitchX = sheetCellWidth + gap;
    const int pitchY = sheetCellHeight + captionHeight + gap;
    RgbaImage sheet{
        uint32_t(gap + columns * pitchX), uint32_t(gap + std::max(rows, 1) * pitchY), {}};
    sheet.rgba.resize(size_t(sheet.width) * sheet.height * 4);
    fill(sheet, 0, 0, int(sheet.width), int(sheet.height), background);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int left = gap + int(i % size_t(columns)) * pitchX;
        const int top = gap + int(i / size_t(columns)) * pitchY;
        fill(sheet, left, top, sheetCellWidth, sheetCellHeight, cellGround);
        drawPicture(sheet, left, top, pictures[i].picture);
        drawCaption(sheet, left, top + sheetCellHeight + 2, sheetCellWidth, pictures[i].caption, font);
    }
    return sheet;
}
