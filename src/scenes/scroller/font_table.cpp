#include "scenes/scroller/font_table.h"

#include <algorithm>

namespace {

uint16_t readU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr size_t firstCodeOffset = 0x46;
constexpr size_t glyphCountOffset = 0x4A;
constexpr size_t planeCountOffset = 0x4C;

// Header fields by their file offset.
uint16_t headerField(const FontSlot& font, size_t fileOffset) {
    return readU16(&font.header[fileOffset - fontHeaderOffset]);
}

FontSlot slotFromFile(std::span<const uint8_t> block) {
    FontSlot slot;
    if (block.size() > fontHeaderOffset) {
        const std::span<const uint8_t> header = block.subspan(fontHeaderOffset);
        std::copy_n(header.begin(), std::min(header.size(), fontHeaderBytes), slot.header.begin());
    }
    // A file too short for its header still occupies the slot, with no glyphs.
    const size_t recordsStart = std::min(block.size(), glyphRecordsOffset);
    const size_t recordsInFile = (block.size() - recordsStart) / glyphRecordBytes;
    const size_t records = std::min<size_t>(glyphCount(slot), recordsInFile);
    slot.glyphRecords = block.subspan(recordsStart, records * glyphRecordBytes);
    const size_t bitmapStart = glyphRecordsOffset + glyphRecordBytes * glyphCount(slot);
    slot.bitmapArea = block.subspan(std::min(block.size(), bitmapStart));
    return slot;
}

}  // namespace

uint16_t firstCode(const FontSlot& font) {
    return headerField(font, firstCodeOffset);
}
uint16_t glyphCount(const FontSlot& font) {
    return headerField(font, glyphCountOffset);
}
uint16_t planeCount(const FontSlot& font) {
    return headerField(font, planeCountOffset);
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
    table.currentFont = table.fontSlots[0];
}

void selectFont(FontTable& table, uint8_t number) {
    if (number < 1 || number > fontSlotCount) return;
    const FontSlot& slot = table.fontSlots[number - 1];
    if (!isEmpty(slot)) table.currentFont = slot;
}

GlyphRow glyphRow(const FontSlot& font, uint8_t code, uint8_t row, uint8_t plane) {
    const int32_t index = int32_t{code} - static_cast<int16_t>(firstCode(font));
    if (index < 0 || size_t(index) >= font.glyphRecords.size() / glyphRecordBytes) return {};
    const uint8_t* record = &font.glyphRecords[size_t(index) * glyphRecordBytes];
    const uint8_t width = record[0];
    const uint8_t bytesPerRow = record[1];
    const uint8_t firstRow = record[2];
    const uint8_t lastRow = record[3];
    const uint8_t planeSize = record[5];
    const uint16_t bitmapOffset = readU16(record + 6);
    if (width == 0 || plane >= planeCount(font) || row < firstRow || row > lastRow) {
        return {width, nullptr};
    }

    // The renderer reads the width's bytes of a row; the glyph's last plane's last row ends the
    // bitmap. Whatever the record says, nothing is read outside the file.
    const size_t rowBytes = (width + 7u) / 8u;
    const size_t glyphEnd = bitmapOffset + size_t(planeCount(font) - 1) * planeSize +
                            size_t(lastRow - firstRow) * bytesPerRow + rowBytes;
    if (glyphEnd > font.bitmapArea.size()) return {width, nullptr};
    return {width, &font.bitmapArea[bitmapOffset + size_t(plane) * planeSize +
                                    size_t(row - firstRow) * bytesPerRow]};
}
