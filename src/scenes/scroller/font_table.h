// The scroller's fonts: font files ("nf5.dff", formats/dff.h) read whole into a block,
// registered in 16 slots. Of the header the show reads only the first code and the glyph and
// plane counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/dff.h"

inline constexpr int fontSlotCount = 16;
// A slot keeps the 16 bytes from the end of the description on.
inline constexpr size_t fontHeaderOffset = dffDescriptionBytes;
inline constexpr size_t fontHeaderBytes = 16;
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
