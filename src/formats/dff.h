// The scroller's font file (.dff): a proportional bitmap font of up to four bit planes.
//
// Little-endian. Bytes 0x00-0x41 hold a free description. Header words: 0x42 line height,
// 0x44 widest glyph, 0x46 first code, 0x48 last code, 0x4A glyph count, 0x4C plane count,
// 0x4E bitmap area size; the show reads only the first code and the glyph and plane counts.
// Then one 8-byte record per code: width, bytes per row, first row, last row (the rows 0..31 of
// a text line the glyph covers), 0, plane size, bitmap offset (16-bit, from the start of the
// bitmap area that follows the records). A glyph's bitmap is its planes one after the other,
// each its rows first to last, bytes per row bytes a row, bit 7 leftmost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr size_t dffHeaderBytes = 0x50;
inline constexpr size_t dffRecordBytes = 8;
inline constexpr size_t dffDescriptionBytes = 0x42;
// Offsets into the file are 16-bit: the whole file must stay below 64 KiB.
inline constexpr size_t dffMaxFileBytes = 65535;
inline constexpr int dffMaxLineHeight = 32;
inline constexpr int dffMaxPlanes = 4;

inline constexpr size_t dffLineHeightOffset = 0x42;
inline constexpr size_t dffWidestOffset = 0x44;
inline constexpr size_t dffFirstCodeOffset = 0x46;
inline constexpr size_t dffLastCodeOffset = 0x48;
inline constexpr size_t dffGlyphCountOffset = 0x4A;
inline constexpr size_t dffPlaneCountOffset = 0x4C;
inline constexpr size_t dffBitmapBytesOffset = 0x4E;

// One glyph record as the file holds it.
struct DffRecord {
    uint8_t width = 0;
    uint8_t bytesPerRow = 0;
    uint8_t firstRow = 0;
    uint8_t lastRow = 0;
    uint8_t planeSize = 0;
    uint16_t bitmapOffset = 0;
};

// The dffRecordBytes bytes at `record`.
DffRecord readDffRecord(const uint8_t* record);

struct DffGlyph {
    uint8_t width = 0;  // advance in pixels before the text's letter spacing
    // Rows of the text line the glyph covers; firstRow > lastRow covers none (a blank glyph).
    uint8_t firstRow = 1;
    uint8_t lastRow = 0;
    // Each plane's covered rows, bytesPerRow(width) bytes a row; bits beyond the width are 0.
    std::vector<uint8_t> bitmap;
};

struct DffFont {
    std::string description;
    uint16_t lineHeight = dffMaxLineHeight;
    uint16_t firstCode = 0;
    uint16_t planeCount = 1;
    std::vector<DffGlyph> glyphs;  // codes firstCode, firstCode + 1, ...
};

inline constexpr int dffBytesPerRow(int width) {
    return (width + 7) / 8;
}
inline constexpr int dffRowsCovered(const DffGlyph& glyph) {
    return glyph.lastRow >= glyph.firstRow ? glyph.lastRow - glyph.firstRow + 1 : 0;
}

// The file's bytes. Throws std::invalid_argument when the font does not fit the format: too many
// planes or rows, a glyph whose bitmap has the wrong size or whose plane exceeds 255 bytes, a
// description over 66 bytes, or a file of 64 KiB or more.
std::vector<uint8_t> encodeDff(const DffFont& font);

// The header and one line per glyph record, as text. Records and bitmaps that lie outside the
// file are named as such; nothing outside the file is read.
std::string describeDff(std::span<const uint8_t> file);
