#include "scenes/scroller/text_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_fonts.h"

namespace {

// Codes 41h.. ("A"..): widths 1, 7, 8, 9, 13, 16, 17, 24, then "I" 10 wide on rows 4..6 only.
// Two planes, each with its own ink.
const std::vector<DffGlyph>& glyphs() {
    static const std::vector<DffGlyph> all = [] {
        std::vector<DffGlyph> list;
        uint32_t seed = 7;
        for (uint8_t width : {1, 7, 8, 9, 13, 16, 17, 24})
            list.push_back(makeGlyph(width, 0, 31, 2, ++seed));
        list.push_back(makeGlyph(10, 4, 6, 2, ++seed));
        return list;
    }();
    return all;
}
constexpr uint8_t narrowRowsCode = 'I';

struct Renderer {
    std::vector<uint8_t> file = fontFile('A', 2, glyphs());
    RenderState state;
    Renderer() { initFonts(state.fonts, file); }

    PixelRow render(const std::vector<uint8_t>& line, uint8_t row = 10, uint8_t plane = 0) {
        PixelRow out{};
        renderTextRow(state, row, plane, line, out);
        return out;
    }
};

const DffGlyph& glyphOf(uint8_t code) {
    return glyphs()[code - 'A'];
}

// What `code` draws at `pen` on row 10 of plane 0, over what is already there.
PixelRow& expectGlyph(PixelRow& row, uint8_t code, int pen, uint8_t plane = 0) {
    drawReference(row, pen, glyphBits(glyphOf(code), plane, 10), glyphOf(code).width);
    return row;
}

std::vector<uint8_t> spacing(int pixels) {
    return {0x00, static_cast<uint8_t>(pixels + 64)};
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<uint8_t> endOfLine = {0x00, 0xFF};

TEST(TextRenderer, UnalignedPensDrawTheSamePixelsAsAlignedOnesShifted) {
    // The 1-pixel "A" and a spacing of pen - 1 put the next glyph at any pen from 0 to 31, for
    // widths that end on a byte boundary and widths that do not.
    for (uint8_t code = 'B'; code <= 'H'; ++code) {
        for (int pen = 0; pen < 32; ++pen) {
            Renderer renderer;
            const PixelRow got =
                renderer.render(spacing(pen - 1) + std::vector<uint8_t>{'A', code} + endOfLine);
            PixelRow expected{};
            expectGlyph(expected, 'A', 0);
            expectGlyph(expected, code, pen);
            ASSERT_EQ(got, expected) << "code " << code << " at pen " << pen;
        }
    }
}

TEST(TextRenderer, BlankGlyphsStillMoveThePen) {
    struct Case {
        const char* what;
        std::vector<uint8_t> items;
        int penOfH;  // where the final "H" lands, with a spacing of 3
    };
    const Case cases[] = {
        {"a code below the first code", {' '}, 16 + 3},
        {"code 0", {0x00, 0x00}, 16 + 3},
        {"a code past the last glyph", {'Z'}, 16 + 3},
        {"a lone FF", {0xFF}, 16 + 3},
        {"a glyph that does not cover the row", {narrowRowsCode}, 10 + 3},
        {"two of them", {narrowRowsCode, narrowRowsCode}, 2 * (10 + 3)},
        {"codes of no effect", {0x00, 0x1F, 0x00, 0x60, 0x00, 0xFE, narrowRowsCode}, 10 + 3},
    };
    for (const Case& c : cases) {
        Renderer renderer;
        const PixelRow got =
            renderer.render(spacing(3) + c.items + std::vector<uint8_t>{'H'} + endOfLine);
        PixelRow expected{};
        EXPECT_EQ(got, expectGlyph(expected, 'H', c.penOfH)) << c.what;
    }
    Renderer renderer;
    EXPECT_EQ(renderer.render({'E', 'H', 0x00, 0xFF}, 10, 2), PixelRow{})
        << "a plane the font does not have";
}

TEST(TextRenderer, ControlCodesHoldOnTheLinesAfterThem) {
    Renderer renderer;
    const std::vector<uint8_t> text = spacing(8) + endOfLine + endOfLine +
                                      std::vector<uint8_t>{'B', 'C'} + endOfLine + spacing(-2) +
                                      endOfLine + std::vector<uint8_t>{'B', 'C'} + endOfLine;
    const std::span<const uint8_t> all = text;
    size_t line = 0;
    std::vector<PixelRow> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(renderer.render({all.begin() + line, all.end()}));
        line = nextTextLine(all, line);
    }
    EXPECT_EQ(line, text.size());
    const PixelRow blank{};
    EXPECT_EQ(rows[0], blank) << "a control code alone";
    EXPECT_EQ(rows[1], blank) << "an empty line";
    PixelRow wide{};
    expectGlyph(wide, 'B', 0);
    expectGlyph(wide, 'C', 7 + 8);
    EXPECT_EQ(rows[2], wide) << "the spacing of two lines before";
    EXPECT_EQ(renderer.state.charSpacing, -2);
    EXPECT_EQ(rows[3], blank);
    PixelRow overlapping{};
    expectGlyph(overlapping, 'B', 0);
    expectGlyph(overlapping, 'C', 7 - 2);
    EXPECT_EQ(rows[4], overlapping) << "negative spacing overlaps the glyphs, combined by OR";
    EXPECT_EQ(renderer.render(endOfLine), blank);
    EXPECT_EQ(renderer.state.charSpacing, -2) << "rendering again changes nothing";
}

TEST(TextRenderer, DropsPixelsOutsideTheRow) {
    Renderer renderer;
    // "H" is 24 wide: with a spacing of -32 each one starts 8 pixels left of the one before.
    PixelRow left{};
    for (int pen = 0; pen > -64; pen -= 8) expectGlyph(left, 'H', pen);
    EXPECT_EQ(renderer.render(spacing(-32) + std::vector<uint8_t>(8, 'H') + endOfLine), left);

    // 30 glyphs of 24 pixels end at 720; the last ones are cut at pixel 639.
    PixelRow right{};
    for (int pen = 0; pen < 720; pen += 24) expectGlyph(right, 'H', pen);
    EXPECT_EQ(renderer.render(spacing(0) + std::vector<uint8_t>(30, 'H') + endOfLine), right);
}

TEST(TextRenderer, SelectsOnlyRegisteredFonts) {
    Renderer renderer;
    const std::vector<uint8_t> other = fontFile('A', 1, {makeGlyph(8, 0, 31, 1, 99)});
    ASSERT_EQ(registerFont(renderer.state.fonts, other), 2);
    const std::vector<uint8_t> line = {0x00, 0x05, 0x00, 0x11, 'A', 0x00, 0x02, 0x00, 0xFF};
    PixelRow expected{};
    expectGlyph(expected, 'A', 0);
    EXPECT_EQ(renderer.render(line), expected) << "fonts 5 and 17 are not there: font 1 stays";
    EXPECT_EQ(firstCode(renderer.state.fonts.currentFont), 'A');
    EXPECT_EQ(glyphCount(renderer.state.fonts.currentFont), 1) << "font 2 from the end of the line";
}

TEST(TextLines, APairStartingWith00IsReadWhole) {
    struct Case {
        std::vector<uint8_t> text;
        size_t start;
        size_t next;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0xFF, 'A', 0x00, 0xFF, 'B'}, 0, 6},  // 00 00 is code 0, FF a glyph
        {{'A', 0x00, 0xFF, 'B', 0x00, 0xFF}, 3, 6},
        {{'A', 'B'}, 0, 2},         // no end of line: the text's end
        {{'A', 0x00}, 0, 2},        // a 00 without its partner
        {{'A', 0x00, 0xFF}, 3, 3},  // already at the end
    };
    for (const Case& c : cases) EXPECT_EQ(nextTextLine(c.text, c.start), c.next) << c.start;
}

}  // namespace
