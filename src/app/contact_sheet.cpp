/*
 * Turns captured frames into a labelled contact sheet. frameImage converts an indexed frame to RGB
 * at its own size. composeContactSheet scales each picture into a fixed 4:3 cell and hands the
 * cells, the layout and a glyph lookup to composeSheet.
 */
#include "app/contact_sheet.h"

#include "formats/contact_sheet.h"
#include "machine/text_font.h"

RgbImage frameImage(const IndexedFrame& frame) {
    RgbImage image{frame.width, frame.height, {}};
    image.pixels.resize(size_t(frame.width) * frame.height);
    frameToRgb(frame, image.pixels.data());
    return image;
}

RgbaImage composeContactSheet(const std::vector<ContactCell>& cells) {
    // Labels in the emulated text mode's own 8x16 font, white on dark grey.
    const SheetFont font{8, 16, [](uint8_t code, int row, int column) {
                             // Each glyph takes 16 bytes, one per row, with the leftmost pixel in
                             // the high bit; column 2 tests mask 0x20.
                             return (textFont()[code * 16 + row] & (0x80 >> column)) != 0;
                         }};
    const SheetLayout layout{.columns = contactColumns,
                             .cellWidth = contactCellWidth,
                             .cellHeight = contactCellHeight,
                             .captionHeight = contactLabelHeight,
                             .captionIndent = 4};
    std::vector<SheetCell> sheetCells;
    // One cell image is scaled into again for each picture, and the rgbaImage result is stored
    // before the next scaling.
    RgbImage cell{contactCellWidth, contactCellHeight, {}};
    for (const ContactCell& contact : cells) {
        scaleSharp(contact.picture, cell);
        sheetCells.push_back({contact.label, rgbaImage(cell)});
    }
    return composeSheet(sheetCells, layout, font);
}
