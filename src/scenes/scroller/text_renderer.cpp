#include "scenes/scroller/text_renderer.h"

namespace {

enum class ItemKind : uint8_t { glyph, font, spacing, nothing, endOfLine };

struct TextItem {
    ItemKind kind;
    uint8_t value;
};

// A 00 byte is always read together with the byte after it; the text's end ends the line.
TextItem readItem(std::span<const uint8_t> text, size_t& position) {
    if (position >= text.size()) return {ItemKind::endOfLine, 0};
    const uint8_t first = text[position++];
    if (first != 0) return {ItemKind::glyph, first};
    if (position >= text.size()) return {ItemKind::endOfLine, 0};
    const uint8_t code = text[position++];
    if (code == 0x00) return {ItemKind::glyph, 0};
    if (code <= 0x1E) return {ItemKind::font, code};
    if (code >= 0x20 && code <= 0x5F) return {ItemKind::spacing, code};
    if (code == 0xFF) return {ItemKind::endOfLine, 0};
    return {ItemKind::nothing, code};
}

void orByte(std::span<uint8_t, textRowBytes> dest, int32_t index, uint8_t bits) {
    if (index >= 0 && index < textRowBytes) dest[size_t(index)] |= bits;
}

// A byte at a time: each bitmap byte is shifted right by the pen's bit offset within its
// destination byte and ORed there, and the bits that spill over go into the next byte. Only the
// last, partial byte of the row is cut to the glyph's width.
void drawGlyphRow(const uint8_t* bits, int width, int32_t pen,
                  std::span<uint8_t, textRowBytes> dest) {
    const int32_t firstByte = pen >> 3;  // floors: a pen left of pixel 0 still spills correctly
    const int shift = pen & 7;
    const int wholeBytes = width >> 3;
    const int lastBits = width & 7;
    const int bytes = wholeBytes + (lastBits != 0 ? 1 : 0);
    for (int i = 0; i < bytes; ++i) {
        uint8_t value = bits[i];
        if (i == wholeBytes) value &= static_cast<uint8_t>(0xFF00 >> lastBits);
        orByte(dest, firstByte + i, static_cast<uint8_t>(value >> shift));
        orByte(dest, firstByte + i + 1, static_cast<uint8_t>(value << (8 - shift)));
    }
}

}  // namespace

void renderTextRow(RenderState& state, uint8_t row, uint8_t plane, std::span<const uint8_t> line,
                   std::span<uint8_t, textRowBytes> dest) {
    // The pen is a pixel position; drawGlyphRow splits it into a byte and a bit offset.
    int32_t pen = 0;
    size_t position = 0;
    for (;;) {
        const TextItem item = readItem(line, position);
        switch (item.kind) {
            case ItemKind::endOfLine:
                return;
            case ItemKind::font:
                selectFont(state.fonts, item.value);
                break;
            case ItemKind::spacing:
                state.charSpacing = static_cast<int16_t>(item.value - 64);
                break;
            case ItemKind::nothing:
                break;
            case ItemKind::glyph: {
                const GlyphRow glyph = glyphRow(state.fonts.currentFont, item.value, row, plane);
                if (glyph.bits != nullptr) drawGlyphRow(glyph.bits, glyph.width, pen, dest);
                pen += glyph.width + state.charSpacing;
                break;
            }
        }
    }
}

size_t nextTextLine(std::span<const uint8_t> text, size_t lineStart) {
    for (size_t position = lineStart;;) {
        if (readItem(text, position).kind == ItemKind::endOfLine) return position;
    }
}
