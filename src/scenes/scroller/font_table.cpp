/*
 * Turns a font file held whole in memory into a slot of byte views, keeps up to sixteen such
 * slots, and hands the renderer one glyph row at a time. Every record and bitmap bound is checked
 * against the file's size before a pointer into it is returned.
 */
#include "scenes/scroller/font_table.h"

#include <algorithm>

#include "formats/little_endian.h"

namespace {

// Header fields by their file offset.
uint16_t headerField(const FontSlot& font, size_t fileOffset) {
    // The slot's copy starts at fontHeaderOffset, so the file offset is shifted down by it; header
    // bytes a short file lacks read as zero.
    return readU16(&font.header[fileOffset - fontHeaderOffset]);
}

FontSlot slotFromFile(std::span<const uint8_t> block) {
    FontSlot slot;
    if (block.size() > fontHeaderOffset) {
        const std::span<const uint8_t> header = block.subspan(fontHeaderOffset);
        std::copy_n(header.begin(), std::min(header.size(), fontHeaderBytes), slot.header.begin());
    }
    // A file too short for its header still occupies the slot, with no glyphs.
    const size_t recordsStart = std::min(block.size(), dffHeaderBytes);
    const size_t recordsInFile = (block.size() - recordsStart) / dffRecordBytes;
    // Records past the file's end are dropped: a header count of 300 with room for 250 keeps 250.
    const size_t records = std::min<size_t>(glyphCount(slot), recordsInFile);
    slot.glyphRecords = block.subspan(recordsStart, records * dffRecordBytes);
    // The bitmaps start where the header's full count puts them, not after the records kept; min
    // keeps that start inside the file.
    const size_t bitmapStart = dffHeaderBytes + dffRecordBytes * glyphCount(slot);
    slot.bitmapArea = block.subspan(std::min(block.size(), bitmapStart));
    return slot;
}

}  // namespace

uint16_t firstCode(const FontSlot& font) {
    return headerField(font, dffFirstCodeOffset);
}
uint16_t glyphCount(const FontSlot& font) {
    return headerField(font, dffGlyphCountOffset);
}
uint16_t planeCount(const FontSlot& font) {
    return headerField(font, dffPlaneCountOffset);
}

uint8_t registerFont(FontTable& table, std::span<const uint8_t> block) {
    if (block.empty()) return 0;
    for (size_t index = 0; index < table.fontSlots.size(); ++index) {
        if (isEmpty(table.fontSlots[index])) {
            table.fontSlots[index] = slotFromFile(block);
            return static_cast<uint8_t>(index + 1);
        }
    }
    return 0;
}

void initFonts(FontTable& table, std::span<const uint8_t> block) {
    table = {};
    registerFont(table, block);
    // An empty block leaves slot 1 and the current font empty, so every code draws blank with
    // width 16.
    table.currentFont = table.fontSlots[0];
}

void selectFont(FontTable& table, uint8_t number) {
    if (number < 1 || number > fontSlotCount) return;
    const FontSlot& slot = table.fontSlots[number - 1];
    if (!isEmpty(slot)) table.currentFont = slot;
}

GlyphRow glyphRow(const FontSlot& font, uint8_t code, uint8_t row, uint8_t plane) {
    // With first code 32, code 65 is record 33; a first code of 0xFFFF reads as -1 and puts code 0
    // at record 1.
    const int32_t index = int32_t{code} - static_cast<int16_t>(firstCode(font));
    if (index < 0 || size_t(index) >= font.glyphRecords.size() / dffRecordBytes) return {};
    const auto [width, bytesPerRow, firstRow, lastRow, planeSize, bitmapOffset] =
        readDffRecord(&font.glyphRecords[size_t(index) * dffRecordBytes]);
    if (width == 0 || plane >= planeCount(font) || row < firstRow || row > lastRow) {
        return {width, nullptr};
    }

    // The renderer reads the width's bytes of a row; the glyph's last plane's last row ends the
    // bitmap. Whatever the record says, nothing is read outside the file.
    const size_t rowBytes = (width + 7u) / 8u;
    // Offset 0, four planes of 64 bytes, rows 0..31 of 2 bytes, width 16: the glyph ends at 192 +
    // 62 + 2 = 256.
    const size_t glyphEnd = bitmapOffset + size_t(planeCount(font) - 1) * planeSize +
                            size_t(lastRow - firstRow) * bytesPerRow + rowBytes;
    if (glyphEnd > font.bitmapArea.size()) return {width, nullptr};
    return {width, &font.bitmapArea[bitmapOffset + size_t(plane) * planeSize +
                                    size_t(row - firstRow) * bytesPerRow]};
}
