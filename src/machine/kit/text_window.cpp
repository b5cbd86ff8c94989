/*
 * Writes characters and attribute bytes straight into text memory, clipped cell by cell: a cell
 * outside the screen is skipped, so an area may hang off an edge. fillArea and paintArea cover
 * rectangles, drawWindow and drawShadow are built from them, and writeText puts one cell per
 * character along a single row with no wrapping.
 */
#include "machine/kit/text_window.h"

#include "machine/display.h"
#include "machine/vga.h"

namespace {

// Code page 437 double-line box drawing characters.
constexpr uint8_t frameTopLeft = 0xC9;
constexpr uint8_t frameTopRight = 0xBB;
constexpr uint8_t frameBottomLeft = 0xC8;
constexpr uint8_t frameBottomRight = 0xBC;
constexpr uint8_t frameHorizontal = 0xCD;
constexpr uint8_t frameVertical = 0xBA;

constexpr uint8_t shadowAttribute = 0x08;  // dark grey on black

uint8_t* cell(int row, int column) {
    if (row < 0 || row >= textRows || column < 0 || column >= textColumns) return nullptr;
    // Two bytes per cell, character then attribute: with 80 columns, row 1 column 2 is at byte
    // 164.
    return textMemory() + (row * textColumns + column) * 2;
}

void putCell(int row, int column, uint8_t character, uint8_t attribute) {
    if (uint8_t* at = cell(row, column)) {
        at[0] = character;
        at[1] = attribute;
    }
}

void putAttribute(int row, int column, uint8_t attribute) {
    if (uint8_t* at = cell(row, column)) at[1] = attribute;
}

}  // namespace

void fillArea(const TextArea& area, uint8_t character, uint8_t attribute) {
    // An area with zero or negative height or width draws nothing.
    for (int row = area.row; row < area.row + area.height; ++row) {
        for (int column = area.column; column < area.column + area.width; ++column) {
            putCell(row, column, character, attribute);
        }
    }
}

void paintArea(const TextArea& area, uint8_t attribute) {
    for (int row = area.row; row < area.row + area.height; ++row) {
        for (int column = area.column; column < area.column + area.width; ++column) {
            putAttribute(row, column, attribute);
        }
    }
}

void writeText(int row, int column, std::string_view text, uint8_t attribute) {
    for (char character : text) putCell(row, column++, static_cast<uint8_t>(character), attribute);
}

void drawWindow(const TextArea& area, uint8_t attribute) {
    fillArea(area, ' ', attribute);
    const int bottom = area.row + area.height - 1;
    const int right = area.column + area.width - 1;
    // The four edges overwrite the cleared area and the corners go last, so they replace the edge
    // lines where those cross.
    fillArea({area.row, area.column, 1, area.width}, frameHorizontal, attribute);
    fillArea({bottom, area.column, 1, area.width}, frameHorizontal, attribute);
    fillArea({area.row, area.column, area.height, 1}, frameVertical, attribute);
    fillArea({area.row, right, area.height, 1}, frameVertical, attribute);
    putCell(area.row, area.column, frameTopLeft, attribute);
    putCell(area.row, right, frameTopRight, attribute);
    putCell(bottom, area.column, frameBottomLeft, attribute);
    putCell(bottom, right, frameBottomRight, attribute);
}

void drawShadow(const TextArea& area) {
    // Only attributes change, so the characters under the shadow stay and show dark grey on black;
    // the bottom strip is shifted two columns right, and the right strip is two columns wide,
    // starting one row down.
    paintArea({area.row + area.height, area.column + 2, 1, area.width}, shadowAttribute);
    paintArea({area.row + 1, area.column + area.width, area.height, 2}, shadowAttribute);
}
