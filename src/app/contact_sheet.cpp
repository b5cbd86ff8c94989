#include "app/contact_sheet.h"

#include <algorithm>

#include "machine/text_font.h"

namespace {

// Labels in the emulated text mode's own 8x16 font, white on the sheet's dark grey.
void drawLabel(RgbImage& sheet, int left, int top, const std::string& text) {
    const auto& font = textFont();
    for (size_t i = 0; i < text.size() && (i + 1) * 8 < contactCellWidth; ++i) {
        const uint8_t code = static_cast<uint8_t>(text[i]);
        for (int row = 0; row < 16; ++row) {
            const uint8_t bits = font[code * 16 + row];
            for (int column = 0; column < 8; ++column) {
                if (bits & (0x80 >> column)) {
                    sheet.pixels[size_t(top + row) * sheet.width + left + int(i) * 8 + column] =
                        0xFFFFFF;
                }
            }
        }
    }
}

}  // namespace

RgbImage frameImage(const IndexedFrame& frame) {
    RgbImage image{frame.width, frame.height, {}};
    image.pixels.resize(size_t(frame.width) * frame.height);
    frameToRgb(frame, image.pixels.data());
    return image;
}

RgbImage composeContactSheet(const std::vector<ContactCell>& cells) {
    const int rows = (static_cast<int>(cells.size()) + contactColumns - 1) / contactColumns;
    const int pitchY = contactCellHeight + contactLabelHeight;
    RgbImage sheet{contactColumns * contactCellWidth, rows * pitchY, {}};
    sheet.pixels.assign(size_t(sheet.width) * sheet.height, 0x202020);
    RgbImage cell{contactCellWidth, contactCellHeight, {}};
    for (size_t i = 0; i < cells.size(); ++i) {
        const int left = static_cast<int>(i % contactColumns) * contactCellWidth;
        const int top = static_cast<int>(i / contactColumns) * pitchY;
        scaleSharp(cells[i].picture, cell);
        for (int y = 0; y < contactCellHeight; ++y) {
            std::copy_n(&cell.pixels[size_t(y) * contactCellWidth], contactCellWidth,
                        &sheet.pixels[size_t(top + y) * sheet.width + left]);
        }
        drawLabel(sheet, left + 4, top + contactCellHeight + 2, cells[i].label);
    }
    return sheet;
}
