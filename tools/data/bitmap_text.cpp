/*
 * Renders text with the scroller's bitmap font, read from file on each call. A first pass finds
 * the highest and lowest inked rows across every glyph used, so the mask keeps only those rows. A
 * second pass sets inked pixels to 255, with each character in its fixed-width cell plus the
 * margin.
 */
#include "data/bitmap_text.h"

#include <algorithm>
#include <climits>

#include "font/bitmap_font.h"
#include "font/scroller_font.h"

Mask renderBitmapText(std::string_view text, int margin) {
    const CellFont font =
        readBitmapFont(FRELK_SCROLLER_FONT_FILE, scrollerFirstCode, scrollerLastCode);
    // Characters outside the font's range give null; they draw nothing but still take up a cell.
    const auto glyphOf = [&font](char c) -> const GlyphCell* {
        const int code = static_cast<unsigned char>(c);
        if (code < font.firstCode || code >= font.firstCode + static_cast<int>(font.glyphs.size()))
            return nullptr;
        return &font.glyphs[static_cast<size_t>(code - font.firstCode)];
    };
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const char c : text) {
        const GlyphCell* glyph = glyphOf(c);
        if (glyph == nullptr) continue;
        for (int row = 0; row < glyph->height; ++row) {
            for (int column = 0; column < glyph->width; ++column) {
                if (!glyph->inked(row, column)) continue;
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    // Empty text, or text with no ink, gives a 2·margin square mask.
    if (top > bottom) return makeMask(2 * margin, 2 * margin);
    // For example, "AB" with 16-pixel cells and margin 4 is 40 pixels wide.
    Mask mask = makeMask(static_cast<int>(text.size()) * font.cellWidth + 2 * margin,
                         bottom - top + 1 + 2 * margin);
    for (size_t i = 0; i < text.size(); ++i) {
        const GlyphCell* glyph = glyphOf(text[i]);
        if (glyph == nullptr) continue;
        for (int row = top; row <= bottom; ++row) {
            for (int column = 0; column < glyph->width; ++column) {
                if (!glyph->inked(row, column)) continue;
                const int x = margin + static_cast<int>(i) * font.cellWidth + column;
                mask.coverage[static_cast<size_t>(margin + row - top) * mask.width + x] = 255;
            }
        }
    }
    return mask;
}
