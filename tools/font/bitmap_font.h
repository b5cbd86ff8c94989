// Fixed-cell bitmap fonts (PCF, BDF and the like) read through FreeType, one cell per character.
#pragma once

#include <cstdint>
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

// Reads the codes firstCode..lastCode (Unicode code points, the ASCII range being the same in
// every encoding) of a bitmap font. Throws std::runtime_error when the file cannot be read, is not
// a bitmap font, lacks one of the characters or draws one outside its cell.
CellFont readBitmapFont(const std::string& path, uint16_t firstCode, uint16_t lastCode);
