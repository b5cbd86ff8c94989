// Fixed-cell bitmap fonts (PCF, BDF and the like) read through FreeType, one cell per character.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One character cell; ink[row * width + column] is 1 where the glyph is drawn.
struct GlyphCell {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;

    bool inked(int row, int column) const { return ink[size_t(row) * width + column] != 0; }
};

struct CellFont {
    std::string familyName;  // as the font names itself, e.g. "Terminus Bold"
    int cellWidth = 0;
    int cellHeight = 0;
    uint16_t firstCode = 0;
    std::vector<GlyphCell> glyphs;  // codes firstCode, firstCode + 1, ...
};

// Reads one cell for each of `codePoints` (Unicode; 0 gives an empty cell) from a bitmap font;
// the result's firstCode is 0. Throws std::runtime_error when the file cannot be read, is not a
// bitmap font, lacks one of the characters or draws one outside its cell.
CellFont readBitmapCells(const std::string& path, std::span<const char32_t> codePoints);

// The codes firstCode..lastCode (the ASCII range being the same in every encoding).
CellFont readBitmapFont(const std::string& path, uint16_t firstCode, uint16_t lastCode);
