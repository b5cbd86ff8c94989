#include "scenes/scroller/credits_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scenes/scroller/font_table.h"
#include "scenes/scroller/text_renderer.h"
#include "test_fonts.h"

namespace {

// A line of the text: the control pairs it opens with (the byte after each 00) and its glyphs.
struct CreditsLine {
    std::string controls;
    std::string glyphs;
};

std::vector<CreditsLine> creditsLines() {
    const std::span<const uint8_t> text = scrollerText();
    std::vector<CreditsLine> lines;
    for (size_t start = 0; start < text.size(); start = nextTextLine(text, start)) {
        const size_t end = nextTextLine(text, start) - 2;  // before the 00 FF
        CreditsLine line;
        size_t at = start;
        for (; at < end && text[at] == 0x00; at += 2) line.controls += char(text[at + 1]);
        line.glyphs.assign(text.begin() + at, text.begin() + end);
        lines.push_back(line);
    }
    return lines;
}

bool isEntryLine(const std::string& glyphs) {
    return glyphs.size() >= 2 && glyphs[0] == ' ' && glyphs[1] != ' ';
}

bool isCaption(const std::string& glyphs) {
    return !glyphs.empty() && glyphs.front() != ' ' && glyphs.back() == ':';
}

}  // namespace

// The layout the roll was timed for: its length, its control codes at the start of the lines
// that set them, and the indentation of the headings and the closing line.
TEST(CreditsText, Has233LinesWithTheControlCodesAndHeadingsWhereTheLayoutPutsThem) {
    const std::vector<CreditsLine> lines = creditsLines();
    ASSERT_EQ(lines.size(), 233u);
    const std::map<size_t, std::string> controls = {{1, "B"},  {2, "\x01"}, {3, "H"},
                                                    {5, "A"},  {12, "H"},   {13, "A"},
                                                    {55, "H"}, {56, "A"},   {200, "H"}};
    const std::map<size_t, int> indents = {{3, 2}, {12, 5}, {55, 5}, {217, 11}};
    for (size_t number = 1; number <= lines.size(); ++number) {
        const CreditsLine& line = lines[number - 1];
        const auto control = controls.find(number);
        EXPECT_EQ(line.controls, control == controls.end() ? "" : control->second) << number;
        for (char c : line.glyphs) {
            EXPECT_TRUE(c >= 0x20 && c <= 0x7A) << number << ": " << line.glyphs;
        }
        if (const auto indent = indents.find(number); indent != indents.end()) {
            EXPECT_EQ(line.glyphs.find_first_not_of(' '), size_t(indent->second)) << number;
        }
    }
    for (size_t number : {4, 6, 7, 9, 10, 11, 13, 53, 54, 56, 173, 174, 200}) {
        EXPECT_EQ(lines[number - 1].glyphs, "") << number;
    }
}

// In the credits (lines 14-52) and the greetings (57-172) a line is a caption ending in a colon,
// an entry indented by one space under it, or empty between two lists.
TEST(CreditsText, EveryEntryUnderACaptionIsIndentedByOneSpace) {
    const std::vector<CreditsLine> lines = creditsLines();
    for (const auto& [first, last] : {std::pair{14, 52}, std::pair{57, 172}}) {
        bool inList = false;
        for (int number = first; number <= last; ++number) {
            const std::string& glyphs = lines[size_t(number - 1)].glyphs;
            if (glyphs.empty()) {
                inList = false;
            } else if (isCaption(glyphs)) {
                EXPECT_FALSE(inList) << number << ": a caption inside a list";
                inList = true;
            } else {
                EXPECT_TRUE(inList && isEntryLine(glyphs)) << number << ": \"" << glyphs << '"';
            }
        }
    }
}

// The renderer drops what lies past pixel 639: no line may need it.
TEST(CreditsText, EveryLineFitsTheScreenInTheGeneratedFont) {
    const std::vector<uint8_t> font = generatedFont();
    ASSERT_FALSE(font.empty());
    FontTable table;
    initFonts(table, font);
    int spacing = 0;
    for (const CreditsLine& line : creditsLines()) {
        for (char c : line.controls) {
            if (c >= 0x20 && c <= 0x5F) spacing = c - 64;
        }
        int pen = 0;
        int inkEnd = 0;
        for (char c : line.glyphs) {
            const int width = glyphRow(table.currentFont, uint8_t(c), 0, 0).width;
            inkEnd = pen + width;
            pen += width + spacing;
        }
        EXPECT_LE(inkEnd, textRowBytes * 8) << line.glyphs;
    }
}
