// The scroller's fonts: font files read whole into a block, registered in 16 slots.
//
// A font file ("nf5.dff"), little-endian, every offset 16-bit from the start of the file:
//   0x46 firstCode, 0x4A glyphCount, 0x4C planeCount (1..4); the rest of 0x00-0x4F is not read.
//   0x50: glyphCount glyph records of 8 bytes, one per code from firstCode on.
//   0x50 + 8 x glyphCount: the bitmap area.
// A glyph record: width, bytesPerRow, firstRow, lastRow (the rows 0..31 of a text line it covers),
// an unused byte, planeSize, bitmapOffset (u16, from the start of the bitmap area). Plane p of a
// glyph starts at bitmapOffset + p x planeSize and holds its rows firstRow..lastRow one after
// another, bytesPerRow bytes each, the leftmost pixel in bit 7.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr int fontSlotCount = 16;
inline constexpr size_t fontHeaderOffset = 0x42;
inline constexpr size_t fontHeaderBytes = 16;
inline constexpr size_t glyphRecordsOffset = 0x50;
inline constexpr size_t glyphRecordBytes = 8;
// Drawn blank for codes the font has no record for.
inline constexpr uint8_t missingGlyphWidth = 16;

struct FontSlot {
    std::array<uint8_t, fontHeaderBytes> header{};  // file bytes 0x42..0x51
    // The glyph records that lie whole inside the file: a font cut short loses its last codes
    // rather than reading past its block. Empty (no data) in a slot that holds no font.
    std::span<const uint8_t> glyphRecords;
    // From the end of the records as the header counts them to the end of the file.
    std::span<const uint8_t> bitmapArea;
};

uint16_t firstCode(const FontSlot& font);
uint16_t glyphCount(const FontSlot& font);
uint16_t planeCount(const FontSlot& font);
inline bool isEmpty(const FontSlot& font) {
    return font.glyphRecords.data() == nullptr;
}

struct FontTable {
    std::array<FontSlot, fontSlotCount> fontSlots{};  // slot n at index n - 1
    FontSlot currentFont{};
};

// Fills the first empty slot from a loaded font file and returns its number (1..16), or 0 when
// every slot is taken or the block is empty. The slot refers into the block, which must outlive it.
uint8_t registerFont(FontTable& table, std::span<const uint8_t> block);
// Empties the table, registers the block as font 1 and makes it the current font.
void initFonts(FontTable& table, std::span<const uint8_t> block);
// Makes font `number` current; a number outside 1..16 or an empty slot keeps the current font.
void selectFont(FontTable& table, uint8_t number);

// One pixel row of one plane of a glyph: `width` pixels to advance by, and the row's bits (the
// leftmost in bit 7 of the first byte), or null where the glyph draws nothing on that row.
struct GlyphRow {
    uint8_t width = missingGlyphWidth;
    const uint8_t* bits = nullptr;
};

// A code below the font's first code (compared as signed 16-bit numbers) or without a record in the
// file draws blank with width 16; a row or plane the glyph does not cover, or a glyph whose bitmap
// does not lie whole inside the file, draws blank with the glyph's width.
GlyphRow glyphRow(const FontSlot& font, uint8_t code, uint8_t row, uint8_t plane);
