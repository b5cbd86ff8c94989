/*
 * Tests FontTable against fonts built in memory. initFonts loads a file into currentFont.
 * registerFont puts further files into the first empty slot of sixteen and returns its 1-based
 * number, or 0. selectFont switches currentFont by that number. glyphRow turns a code, row and
 * plane into the glyph's width and a pointer into the file. When the pointer cannot be given, it
 * returns null with the glyph's width, or 16 when there is no readable record.
 */
#include "scenes/scroller/font_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_fonts.h"

namespace {

// Two glyphs from code 41h ("A"), two planes: "A" 10 pixels wide on rows 4..6, "B" 12 wide on
// rows 0..31.
std::vector<uint8_t> twoGlyphFont() {
    // Built with fontFile and makeGlyph, which fill the covered rows of each plane with
    // pseudo-random ink from the seed (1 and 2).
    return fontFile(0x41, 2, {makeGlyph(10, 4, 6, 2, 1), makeGlyph(12, 0, 31, 2, 2)});
}

// Stores the value little-endian, low byte first, to patch header and record fields in place.
void putU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The second record, since the records follow the header in code order.
constexpr size_t recordB = dffHeaderBytes + dffRecordBytes;  // the record of "B"

struct Drawn {
    int width;
    bool drawn;
    bool operator==(const Drawn&) const = default;
};

// Uses a fresh table on each call, so one case's file never affects another's.
Drawn lookUp(const std::vector<uint8_t>& file, uint8_t code, uint8_t row, uint8_t plane) {
    FontTable table;
    initFonts(table, file);
    const GlyphRow glyph = glyphRow(table.currentFont, code, row, plane);
    return {glyph.width, glyph.bits != nullptr};
}

TEST(FontTable, ReadsTheGlyphRowThatTheRecordPointsAt) {
    const std::vector<uint8_t> file = twoGlyphFont();
    FontTable table;
    initFonts(table, file);
    EXPECT_EQ(firstCode(table.currentFont), 0x41);
    EXPECT_EQ(glyphCount(table.currentFont), 2);
    EXPECT_EQ(planeCount(table.currentFont), 2);
    // Bitmap area at 0x50 + 16; "A" has 3 rows of 2 bytes a plane, so "B" starts 12 bytes in,
    // and its plane 1, row 5 lies 64 + 5 x 2 bytes further on.
    const GlyphRow glyph = glyphRow(table.currentFont, 'B', 5, 1);
    EXPECT_EQ(glyph.width, 12);
    EXPECT_EQ(glyph.bits, file.data() + 0x60 + 12 + 64 + 10);
}

// Whatever the file claims, nothing is read outside it: such glyphs draw blank.
TEST(FontTable, GlyphsThatCannotBeDrawnAdvanceByTheirWidthOr16) {
    // `expected` holds the width a lookup reports and whether it returned bits.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint8_t code;
        uint8_t row;
        uint8_t plane;
        Drawn expected;
    };
    std::vector<uint8_t> bitmapPastTheEnd = twoGlyphFont();
    // Overwrites B's bitmap offset field, so the bitmap points far beyond the file.
    putU16(bitmapPastTheEnd, recordB + 6, 0xFFF0);
    std::vector<uint8_t> oneByteShort = twoGlyphFont();
    // Removes the last byte of the file, which is the last byte of B's last plane.
    oneByteShort.pop_back();
    std::vector<uint8_t> recordCut = twoGlyphFont();
    // Keeps only 4 bytes of B's record. This also cuts away the bitmap area, so A keeps its width
    // but cannot draw.
    recordCut.resize(recordB + 4);
    std::vector<uint8_t> countTooLarge = twoGlyphFont();
    // A count of 3000 puts 'Z' inside the code range while its record lies outside the file.
    putU16(countTooLarge, 0x4A, 3000);
    std::vector<uint8_t> negativeFirstCode = twoGlyphFont();
    // 0xFFC1 read as a signed 16-bit value is negative, so no code matches and every lookup falls
    // back to width 16.
    putU16(negativeFirstCode, 0x46, 0xFFC1);
    std::vector<uint8_t> noHeader = twoGlyphFont();
    noHeader.resize(0x48);
    const std::vector<uint8_t> good = twoGlyphFont();

    const Case cases[] = {
        {"the last plane's last row", good, 'B', 31, 1, {12, true}},
        {"a code below the first code", good, '@', 31, 0, {16, false}},
        {"code 0", good, 0, 31, 0, {16, false}},
        {"a code past the last glyph", good, 'C', 31, 0, {16, false}},
        {"a row above the glyph", good, 'A', 3, 0, {10, false}},
        {"a row below the glyph", good, 'A', 7, 0, {10, false}},
        {"a plane the font does not have", good, 'A', 4, 2, {10, false}},
        {"a bitmap offset past the end", bitmapPastTheEnd, 'B', 0, 0, {12, false}},
        {"a bitmap one byte short", oneByteShort, 'B', 0, 0, {12, false}},
        {"its other glyphs still draw", oneByteShort, 'A', 4, 1, {10, true}},
        {"a record cut by the end of the file", recordCut, 'B', 0, 0, {16, false}},
        {"a record whose bitmaps are missing", recordCut, 'A', 4, 0, {10, false}},
        {"records counted past the file", countTooLarge, 'Z', 0, 0, {16, false}},
        {"a bitmap area past the file", countTooLarge, 'B', 0, 0, {12, false}},
        {"a first code of 8000h or more is negative", negativeFirstCode, 'A', 4, 0, {16, false}},
        {"a file without the whole header", noHeader, 'A', 4, 0, {16, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookUp(c.file, c.code, c.row, c.plane), c.expected) << c.what;
    }
}

// initFonts takes slot 1, the header-only file takes slot 2, and slots 3 to 16 follow; a
// seventeenth registration returns 0. Calling initFonts again clears the other slots: fontSlots is
// 0-based, so fontSlots[1] is font 2, and the next registration gets 2 again.
TEST(FontTable, RegistersInTheFirstEmptySlotUntilAllSixteenAreTaken) {
    const std::vector<uint8_t> file = twoGlyphFont();
    const std::vector<uint8_t> headerOnly(file.begin(), file.begin() + 0x40);
    FontTable table;
    initFonts(table, file);
    EXPECT_FALSE(isEmpty(table.currentFont));
    // A file too short for its header still takes its slot.
    EXPECT_EQ(registerFont(table, headerOnly), 2);
    for (uint8_t slot = 3; slot <= 16; ++slot) EXPECT_EQ(registerFont(table, file), slot);
    EXPECT_EQ(registerFont(table, file), 0);
    FontTable fresh;
    EXPECT_EQ(registerFont(fresh, {}), 0);  // an empty block is no font

    initFonts(table, headerOnly);
    EXPECT_EQ(glyphCount(table.currentFont), 0);
    EXPECT_TRUE(isEmpty(table.fontSlots[1]));
    EXPECT_EQ(registerFont(table, file), 2);
}

TEST(FontTable, SelectingAnEmptyOrUnknownFontKeepsTheCurrentOne) {
    const std::vector<uint8_t> first = twoGlyphFont();
    const std::vector<uint8_t> second = fontFile(0x30, 1, {makeGlyph(5, 0, 0, 1, 3)});
    FontTable table;
    initFonts(table, first);
    ASSERT_EQ(registerFont(table, second), 2);
    // 0 and numbers above 16 are outside the table, and slots 3 and 16 hold no font here, so none
    // of these calls replaces the first font.
    for (uint8_t number : {0, 3, 16, 17, 30}) {
        selectFont(table, number);
        EXPECT_EQ(firstCode(table.currentFont), 0x41) << int(number);
    }
    selectFont(table, 2);
    EXPECT_EQ(firstCode(table.currentFont), 0x30);
    selectFont(table, 1);
    EXPECT_EQ(firstCode(table.currentFont), 0x41);
}

}  // namespace
