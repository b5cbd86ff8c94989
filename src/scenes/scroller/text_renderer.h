// The scroller's text and its renderer. The text is a series of lines, each a sequence of items
// ended by the byte pair 00 FF:
//   b (01..FF)      the glyph of code b (a lone FF is a glyph too)
//   00 00           the glyph of code 0
//   00 n (01..1E)   font n becomes the current font
//   00 c (20..5F)   the letter spacing becomes c - 64 pixels (so "A".."H" give 1..8)
//   00 FF           end of the line; any other 00 pair does nothing
// Control codes stand at the start of a line: each rendering parses the line from its start, and
// what they set stays in force on the lines after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "scenes/scroller/font_table.h"

inline constexpr int textLineRows = 32;
inline constexpr int textRowBytes = 80;  // 640 pixels, the leftmost in bit 7 of byte 0

struct RenderState {
    FontTable fonts;
    int16_t charSpacing = 0;  // pixels added after each glyph's width
};

// ORs pixel row `row` (0..31) of font plane `plane` (0..3) of the text line that starts at
// `line` into `dest`, which the caller has cleared. `line` runs to the end of the whole text: a
// line that is not ended by 00 FF ends there. Pixels outside 0..639 are dropped.
void renderTextRow(RenderState& state, uint8_t row, uint8_t plane, std::span<const uint8_t> line,
                   std::span<uint8_t, textRowBytes> dest);

// Where the next line starts: just past the 00 FF of the line at `lineStart`, reading the text as
// the renderer does, and never past the end of the text.
size_t nextTextLine(std::span<const uint8_t> text, size_t lineStart);
