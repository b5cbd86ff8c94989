// Drawing into 80x25 text memory for the set-up screens: code page 437 frames, colours, shadows.
// Everything is clipped to the screen.
#pragma once

#include <cstdint>
#include <string_view>

struct TextArea {
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
};

// Attribute bytes: background colour in bits 4-6, foreground in bits 0-3.
inline constexpr uint8_t textAttribute(uint8_t foreground, uint8_t background) {
    return static_cast<uint8_t>(background << 4 | foreground);
}

void fillArea(const TextArea& area, uint8_t character, uint8_t attribute);
void paintArea(const TextArea& area, uint8_t attribute);  // keeps the characters
void writeText(int row, int column, std::string_view text, uint8_t attribute);
// A double-line frame on the border of `area` with its inside cleared to `attribute`.
void drawWindow(const TextArea& area, uint8_t attribute);
// The dark shadow a window casts: one row below and two columns to its right.
void drawShadow(const TextArea& area);
