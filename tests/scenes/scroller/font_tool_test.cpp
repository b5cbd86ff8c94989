// The font tool: the scroller's font made from Terminus Bold, and the .dff writer and reader.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/dff.h"
#include "font/proportional_font.h"
#include "font/scroller_font.h"
#include "scenes/scroller/font_table.h"
#include "test_fonts.h"

namespace {

// The table's line that starts with `prefix`, its columns joined by single spaces.
std::string glyphLine(const std::string& text, const std::string& prefix) {
    // Matches only at the start of a line after the first, because the search includes the
    // newline. It returns an empty string when the prefix is missing. Splitting into words and
    // rejoining them makes the result independent of column padding.
    const size_t start = text.find("\n" + prefix);
    if (start == std::string::npos) return {};
    // If there is no later newline, the length wraps to a very large value and substr stops at the
    // end of the text.
    std::istringstream words(text.substr(start + 1, text.find('\n', start + 1) - start - 1));
    std::string line, word;
    while (words >> word) line += (line.empty() ? "" : " ") + word;
    return line;
}

bool inked(const DffGlyph& glyph, int row, int column) {
    // Reads plane 0 only, most significant bit first, so column 0 is bit 7 of the row's first
    // byte.
    return (glyphBits(glyph, 0, row)[column >> 3] >> (7 - (column & 7))) & 1;
}

TEST(FontTool, TrimsTerminusBoldToItsInkPlusOneColumn) {
    // The scroller font with one plane, covering codes 20h to 7Ah, which is 91 glyphs.
    const DffFont font = buildScrollerFont(FRELK_SCROLLER_FONT_FILE, 1);
    EXPECT_EQ(font.description, "Terminus Bold 16x32, proportional");
    EXPECT_EQ(font.firstCode, 0x20);
    ASSERT_EQ(font.glyphs.size(), 0x7Au - 0x20u + 1u);
    struct Expected {
        char code;
        int width;
        int firstRow;
        int lastRow;
    };
    // Space has firstRow 1 and lastRow 0, so it covers no rows and only gives its width.
    for (Expected e : {Expected{' ', 8, 1, 0}, Expected{'A', 14, 6, 25}, Expected{'i', 8, 6, 25},
                       Expected{'g', 14, 12, 30}, Expected{'.', 4, 22, 25}}) {
        const DffGlyph& glyph = font.glyphs[size_t(e.code - 0x20)];
        EXPECT_EQ(glyph.width, e.width) << e.code;
        EXPECT_EQ(glyph.firstRow, e.firstRow) << e.code;
        EXPECT_EQ(glyph.lastRow, e.lastRow) << e.code;
    }
    for (const DffGlyph& glyph : font.glyphs) {
        if (dffRowsCovered(glyph) == 0) continue;
        // For each glyph with ink: column 0, the column at width - 2, the first covered row and
        // the last covered row must each hold some ink. The column at width - 1 must stay blank,
        // because it is the one column added after the ink.
        bool left = false, right = false, blankAfter = true, top = false, bottom = false;
        for (int row = glyph.firstRow; row <= glyph.lastRow; ++row) {
            left = left || inked(glyph, row, 0);
            right = right || inked(glyph, row, glyph.width - 2);
            blankAfter = blankAfter && !inked(glyph, row, glyph.width - 1);
        }
        for (int column = 0; column < glyph.width; ++column) {
            top = top || inked(glyph, glyph.firstRow, column);
            bottom = bottom || inked(glyph, glyph.lastRow, column);
        }
        EXPECT_TRUE(left && right && blankAfter && top && bottom) << "width " << int(glyph.width);
    }
}

TEST(FontTool, TheScrollerReadsBackEveryBitItWrites) {
    // Built with three planes so that plane 3 must read back as null on every row. Rows outside
    // firstRow..lastRow must also come back null, while every lookup still reports the glyph's
    // width.
    const DffFont font = buildScrollerFont(FRELK_SCROLLER_FONT_FILE, 3);
    const std::vector<uint8_t> file = encodeDff(font);
    FontTable table;
    initFonts(table, file);
    for (size_t index = 0; index < font.glyphs.size(); ++index) {
        const DffGlyph& glyph = font.glyphs[index];
        const uint8_t code = static_cast<uint8_t>(font.firstCode + index);
        for (uint8_t plane = 0; plane < 4; ++plane) {
            for (uint8_t row = 0; row < 32; ++row) {
                const GlyphRow read = glyphRow(table.currentFont, code, row, plane);
                ASSERT_EQ(read.width, glyph.width) << int(code);
                const bool covered = plane < 3 && row >= glyph.firstRow && row <= glyph.lastRow;
                ASSERT_EQ(read.bits != nullptr, covered) << int(code) << " row " << int(row);
                if (!covered) continue;
                for (int i = 0; i < dffBytesPerRow(glyph.width); ++i) {
                    ASSERT_EQ(read.bits[i], glyphBits(glyph, plane, row)[i]) << int(code);
                }
            }
        }
    }
}

TEST(FontTool, MakesAHandDrawnCellProportional) {
    // A 6x4 cell: ink in columns 2..3 of rows 1..2, and a cell without ink.
    GlyphCell ink{6, 4, std::vector<uint8_t>(24, 0)};
    ink.ink[1 * 6 + 2] = ink.ink[2 * 6 + 3] = 1;
    const GlyphCell blank{6, 4, std::vector<uint8_t>(24, 0)};
    const DffFont font = makeProportionalFont(CellFont{"hand", 6, 4, 'a', {ink, blank}}, 2, "d");
    EXPECT_EQ(font.lineHeight, 4);
    ASSERT_EQ(font.glyphs.size(), 2u);
    EXPECT_EQ(font.glyphs[0].width, 3);
    EXPECT_EQ(font.glyphs[0].firstRow, 1);
    EXPECT_EQ(font.glyphs[0].lastRow, 2);
    // Two ink columns plus the blank one give width 3. Each covered row fits in one byte: 0x80 for
    // column 2 and 0x40 for column 3. This is repeated for the second plane.
    EXPECT_EQ(font.glyphs[0].bitmap, (std::vector<uint8_t>{0x80, 0x40, 0x80, 0x40}));
    EXPECT_EQ(font.glyphs[1].width, 3);
    EXPECT_EQ(dffRowsCovered(font.glyphs[1]), 0);
    EXPECT_TRUE(font.glyphs[1].bitmap.empty());

    // A 33-row cell is refused, as are 0 and 5 planes.
    EXPECT_THROW(makeProportionalFont(CellFont{"tall", 6, 33, 'a', {}}, 1, ""),
                 std::invalid_argument);
    for (uint16_t planes : {0, 5}) {
        EXPECT_THROW(makeProportionalFont(CellFont{"hand", 6, 4, 'a', {ink}}, planes, ""),
                     std::invalid_argument);
    }
}

TEST(FontTool, RefusesFontsTheFormatCannotHold) {
    DffFont big{"big", 32, 0x20, 4, {}};
    // Each glyph is 64 pixels wide (8 bytes a row) over rows 0 to 30 (31 rows) in 4 planes, so it
    // takes 992 bytes. 67 glyphs take 66,464 bytes and go past 64 KiB, while 65 take 64,480 and
    // still fit.
    for (int i = 0; i < 67; ++i) big.glyphs.push_back(makeGlyph(64, 0, 30, 4, uint32_t(i)));
    EXPECT_THROW(encodeDff(big), std::invalid_argument) << "67,000 bytes";
    big.glyphs.resize(65);
    EXPECT_LT(encodeDff(big).size(), 65536u);

    // 72 pixels take 9 bytes a row, and over 32 rows that is 288 bytes a plane.
    DffFont wide{"wide", 32, 0x20, 1, {makeGlyph(72, 0, 31, 1, 1)}};
    EXPECT_THROW(encodeDff(wide), std::invalid_argument) << "288 bytes a plane";
    // The only fault of this font is its 67-character description.
    DffFont wordy{std::string(67, 'x'), 32, 0x20, 1, {makeGlyph(8, 0, 0, 1, 1)}};
    EXPECT_THROW(encodeDff(wordy), std::invalid_argument);
}

TEST(FontTool, DescribesAFileAndWhatLiesOutsideIt) {
    // A is 10 wide, with 2 bytes a row over rows 4 to 6, so it takes 6 bytes at offset 0. B is 3
    // wide, with 1 byte over rows 0 to 1, so it takes 2 bytes at offset 6. Together they fill the
    // 8-byte area.
    std::vector<uint8_t> file =
        fontFile(0x41, 1, {makeGlyph(10, 4, 6, 1, 1), makeGlyph(3, 0, 1, 1, 2)});
    const std::string whole = describeDff(file);
    EXPECT_NE(whole.find("first code 41, last code 42"), std::string::npos) << whole;
    EXPECT_NE(whole.find("glyphs 2, planes 1, bitmap area of 8 bytes at 0060"), std::string::npos);
    EXPECT_EQ(glyphLine(whole, "41 'A'"), "41 'A' 10 2 4-6 6 0000") << whole;
    EXPECT_EQ(glyphLine(whole, "42 'B'"), "42 'B' 3 1 0-1 2 0006");

    // Dropping the last byte leaves B's record whole but puts its bitmap past the end.
    file.pop_back();
    EXPECT_EQ(glyphLine(describeDff(file), "42 'B'"),
              "42 'B' 3 1 0-1 2 0006 bitmap outside the file");
    // Cutting the file here removes part of B's record, so no fields are listed for it.
    file.resize(0x50 + 12);
    EXPECT_EQ(glyphLine(describeDff(file), "42 'B'"), "42 'B' record outside the file");
    file.resize(10);
    EXPECT_NE(describeDff(file).find("too short"), std::string::npos);
}

}  // namespace
