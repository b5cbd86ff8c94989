/*
 * Tests scanOut, which turns the emulated display's memory and registers into an IndexedFrame of
 * DAC indices plus a copy of the DAC, and frameToRgb, which turns that frame into 32-bit pixels.
 * Each test gets a fresh fixture holding one Display and one IndexedFrame. A test picks a mode
 * with resetDisplay, writes memory and registers, calls scanOut and reads indices back through
 * pixel. latchRetrace stands for a vertical retrace: it is what makes a written start address take
 * effect, and it advances the blink timing of text attributes and the cursor. Subclasses cover
 * planar addressing and text mode.
 */
#include "hosts/scanout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "machine/text_font.h"

namespace {

class ScanOutTest : public ::testing::Test {
protected:
    std::unique_ptr<Display> display = std::make_unique<Display>();
    std::unique_ptr<IndexedFrame> frame = std::make_unique<IndexedFrame>();

    // Indexes row-major with frame->width as the stride, so it is valid only after scanOut has set
    // the width for the current mode. In 320x200, (7, 1) reads indices[327].
    uint8_t pixel(int x, int y) const { return frame->indices[y * frame->width + x]; }

    // Text memory holds two bytes per cell, character then attribute, in rows of textColumns
    // cells.
    void putText(int row, int column, uint8_t character, uint8_t attribute) {
        display->text[(row * textColumns + column) * 2] = character;
        display->text[(row * textColumns + column) * 2 + 1] = attribute;
    }

    // The nine pixels of scan line `line` of a text cell, as foreground (true) or not.
    std::vector<bool> cellLine(int row, int column, int line, uint8_t foreground) const {
        // Text cells are 9 pixels wide and 16 lines tall, so cell (row, column) starts at x =
        // column*9, y = row*16. A pixel counts as lit only if it equals exactly the given
        // foreground index.
        std::vector<bool> lit;
        for (int x = 0; x < 9; ++x) {
            lit.push_back(pixel(column * 9 + x, row * 16 + line) == foreground);
        }
        return lit;
    }

    // Each iteration is one vertical retrace.
    void runRetraces(int count) {
        for (int i = 0; i < count; ++i) {
            latchRetrace(*display);
        }
    }
};

TEST_F(ScanOutTest, EachModeSetsItsFrameSizeAndDac) {
    struct Case {
        VideoMode mode;
        int width, height;
    };
    const Case cases[] = {{VideoMode::chunky320x200, 320, 200},
                          {VideoMode::planar640x480, 640, 480},
                          {VideoMode::text80x25, 720, 400}};
    for (const Case& c : cases) {
        resetDisplay(*display, c.mode);
        // Changing one DAC entry after the reset shows the frame receives the display's current
        // DAC.
        display->dac[5] = 0x21;
        scanOut(*display, *frame);
        EXPECT_EQ(frame->mode, c.mode);
        EXPECT_EQ(frame->width, c.width);
        EXPECT_EQ(frame->height, c.height);
        EXPECT_EQ(frame->dac, display->dac);
    }
}

TEST_F(ScanOutTest, ChunkyPixelsThroughThePelMask) {
    resetDisplay(*display, VideoMode::chunky320x200);
    // In chunky mode, byte y*320+x of chunky memory becomes pixel (x, y).
    display->chunky[0] = 0xC3;
    display->chunky[199 * 320 + 319] = 0x81;
    display->chunky[1 * 320 + 7] = 0x42;
    scanOut(*display, *frame);
    EXPECT_EQ(pixel(0, 0), 0xC3);
    EXPECT_EQ(pixel(319, 199), 0x81);
    EXPECT_EQ(pixel(7, 1), 0x42);

    // The PEL mask is ANDed with each index: 0xC3 & 0x0F = 0x03, 0x81 gives 0x01, 0x42 gives 0x02.
    display->pelMask = 0x0F;
    scanOut(*display, *frame);
    EXPECT_EQ(pixel(0, 0), 0x03);
    EXPECT_EQ(pixel(319, 199), 0x01);
    EXPECT_EQ(pixel(7, 1), 0x02);
}

TEST_F(ScanOutTest, PlanarPixelsTakeOneColourBitFromEachPlane) {
    resetDisplay(*display, VideoMode::planar640x480);
    // Byte 0 of line 1: pixel 0 = planes 0 and 2, pixel 1 = plane 1, pixel 2 = plane 2,
    // pixel 7 = plane 3; pixel 3 all four.
    const int address = 80;
    display->planes[0][address] = 0x90;
    display->planes[1][address] = 0x50;
    display->planes[2][address] = 0xB0;
    display->planes[3][address] = 0x11;
    // Bit 0 of the line's last byte is pixel 639, here colour 2.
    display->planes[1][address + 79] = 0x01;
    scanOut(*display, *frame);
    EXPECT_EQ(pixel(0, 1), 0x05);
    EXPECT_EQ(pixel(1, 1), 0x02);
    EXPECT_EQ(pixel(2, 1), 0x04);
    EXPECT_EQ(pixel(3, 1), 0x3F);  // colour 15 through the BIOS attribute palette
    EXPECT_EQ(pixel(4, 1), 0x00);
    // Colour 8, from plane 3 alone, comes out as 0x38 through the BIOS attribute palette.
    EXPECT_EQ(pixel(7, 1), 0x38);
    EXPECT_EQ(pixel(639, 1), 0x02);
    EXPECT_EQ(pixel(0, 0), 0x00);
    EXPECT_EQ(pixel(0, 2), 0x00);
}

// Worked values: with select 0x0C, bits 3-2 become bits 7-6, so 0xC0|0x15 = 0xD5. With mode bit 7,
// select 0x02 supplies bits 5-4, so 0x20 plus palette bits 3-0 (0x5) gives 0x25. Plane enable 0x03
// cuts colour 15 to 3.
TEST_F(ScanOutTest, AttributeControllerMapsPixelsToDacIndices) {
    struct Case {
        const char* what;
        uint8_t pixel;
        uint8_t paletteValue;  // attribute palette register `pixel` (0 keeps the BIOS value)
        uint8_t attributeMode;
        uint8_t colourSelect;
        uint8_t colourPlaneEnable;
        uint8_t pelMask;
        uint8_t dacIndex;
    };
    const Case cases[] = {
        {"BIOS palette, brown", 6, 0, 0x01, 0x00, 0x0F, 0xFF, 0x14},
        {"BIOS palette, bright", 9, 0, 0x01, 0x00, 0x0F, 0xFF, 0x39},
        {"reprogrammed register", 3, 0x2A, 0x01, 0x00, 0x0F, 0xFF, 0x2A},
        {"colour select bits 7-6", 3, 0x15, 0x01, 0x0C, 0x0F, 0xFF, 0xD5},
        {"select ignored for 5-4 without 10h bit 7", 3, 0x15, 0x01, 0x03, 0x0F, 0xFF, 0x15},
        {"10h bit 7: bits 5-4 from colour select", 3, 0x15, 0x81, 0x02, 0x0F, 0xFF, 0x25},
        {"10h bit 7 and all select bits", 3, 0x3A, 0x81, 0x0F, 0x0F, 0xFF, 0xFA},
        {"colour plane enable masks the pixel", 15, 0, 0x01, 0x00, 0x03, 0xFF, 0x03},
        {"PEL mask", 9, 0, 0x01, 0x00, 0x0F, 0x0F, 0x09},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting for each case keeps registers set by the previous case from carrying over.
        resetDisplay(*display, VideoMode::planar640x480);
        // Only cases with a non-zero value rewrite a register, so the rest exercise the BIOS
        // palette left by resetDisplay.
        if (c.paletteValue != 0) {
            std::array<uint8_t, 16> table{};
            table[c.pixel] = c.paletteValue;
            writeAttributePalette(*display, table.data(), c.pixel, 1);
        }
        display->attributeMode = c.attributeMode;
        display->colourSelect = c.colourSelect;
        display->colourPlaneEnable = c.colourPlaneEnable;
        display->pelMask = c.pelMask;
        for (int plane = 0; plane < 4; ++plane) {
            display->planes[plane][160] = (c.pixel >> plane) & 1 ? 0x80 : 0x00;
        }
        scanOut(*display, *frame);
        EXPECT_EQ(pixel(0, 2), c.dacIndex);
    }
}

// Planes 0 and 1 hold the low and high byte of each address, so the first eight pixels of a line
// spell the address that line was fetched from (colours 0-3 map to DAC 0-3 by default).
class PlanarAddressTest : public ScanOutTest {
protected:
    // Planes 2 and 3 stay zero, so every pixel has colour 0-3, and the fixture's comment says
    // those map to DAC 0-3.
    void SetUp() override {
        resetDisplay(*display, VideoMode::planar640x480);
        for (int address = 0; address < planeBytes; ++address) {
            display->planes[0][address] = static_cast<uint8_t>(address);
            display->planes[1][address] = static_cast<uint8_t>(address >> 8);
        }
    }

    // Pixel b's index bit 0 gives address bit 7-b, and its index bit 1 gives bit 15-b. For address
    // 80 (0x0050), plane 0 holds 0x50, which lights bit 0 on pixels 1 and 3 and rebuilds 0x40|0x10
    // = 0x50.
    uint16_t shownAddress(int byteColumn, int line) const {
        int address = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const uint8_t index = pixel(byteColumn * 8 + bit, line);
            address |= (index & 1) << (7 - bit);
            address |= ((index >> 1) & 1) << (15 - bit);
        }
        return static_cast<uint16_t>(address);
    }
};

TEST_F(PlanarAddressTest, StartAddressAndLineCompareSplit) {
    struct Line {
        int line;
        uint16_t address;
    };
    struct Case {
        uint16_t start;
        uint16_t lineCompare;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {0, 0x3FF, {{0, 0}, {1, 80}, {479, 38320}}},
        {0, 479, {{478, 38240}, {479, 38320}}},
        {0, 0, {{0, 0}, {1, 0}, {2, 80}, {479, 38240}}},
        {1200, 199, {{0, 1200}, {199, 17120}, {200, 0}, {201, 80}, {479, 22320}}},
        {800, 478, {{478, 39040}, {479, 0}}},
        // A scroller running past the end of the 64 KiB bank wraps to its start.
        {65520, 0x3FF, {{0, 65520}, {1, 64}, {479, 38304}}},
        {64000, 100, {{0, 64000}, {19, 65520}, {20, 64}, {100, 6464}, {101, 0}, {479, 30240}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "start " << c.start << " line compare " << c.lineCompare);
        display->startAddress = c.start;
        // The start address only takes effect at a retrace, so it is latched first. The line
        // compare is written after the latch and is expected to apply to this scan.
        latchRetrace(*display);
        writeLineCompare(*display, c.lineCompare);
        scanOut(*display, *frame);
        for (const Line& l : c.lines) {
            EXPECT_EQ(shownAddress(0, l.line), l.address) << "line " << l.line;
            // The uint16_t cast keeps the expected column-79 address wrapping the same way as the
            // fetch: 65520 + 79 stays below 65536, but 65520 + 80 + 79 wraps to 143.
            EXPECT_EQ(shownAddress(79, l.line), static_cast<uint16_t>(l.address + 79))
                << "line " << l.line;
        }
    }
}

TEST_F(PlanarAddressTest, StartAddressTakesEffectAtTheNextRetrace) {
    display->startAddress = 8000;
    scanOut(*display, *frame);
    EXPECT_EQ(shownAddress(0, 0), 0);
    latchRetrace(*display);
    display->startAddress = 16000;  // written mid-frame: the beam still uses 8000
    scanOut(*display, *frame);
    EXPECT_EQ(shownAddress(0, 0), 8000);
    EXPECT_EQ(shownAddress(0, 10), 8800);
    latchRetrace(*display);
    scanOut(*display, *frame);
    EXPECT_EQ(shownAddress(0, 0), 16000);
}

class TextScanOutTest : public ScanOutTest {
protected:
    void SetUp() override {
        resetDisplay(*display, VideoMode::text80x25);
        // The cursor is hidden so it cannot draw over the cells under test. The cursor test turns
        // it back on.
        display->cursorVisible = false;
    }

    // The font holds 16 bytes per character, one per scan line. Bit 7 is the leftmost of the eight
    // glyph pixels, as the comparison in the ninth-column test assumes.
    static int glyphRow(uint8_t character, int line) { return textFont()[character * 16 + line]; }
};

TEST_F(TextScanOutTest, HorizontalBoxLineJoinsThroughTheNinthColumn) {
    // Attribute 0x1E is foreground E and background 1. Through the BIOS palette these are DAC 0x3E
    // and 0x01.
    putText(3, 5, 0xC4, 0x1E);  // yellow on blue
    putText(3, 6, 0xC4, 0x1E);
    scanOut(*display, *frame);
    const uint8_t yellow = 0x3E;
    const uint8_t blue = 0x01;
    int lineRows = 0;
    for (int line = 0; line < 16; ++line) {
        const uint8_t bits = static_cast<uint8_t>(glyphRow(0xC4, line));
        // Rows of 0xC4 are either solid or empty, so every one of the 18 pixels across both cells,
        // ninth columns included, must match that row.
        ASSERT_TRUE(bits == 0x00 || bits == 0xFF) << "line " << line;
        lineRows += bits == 0xFF;
        for (int x = 5 * 9; x < 7 * 9; ++x) {
            EXPECT_EQ(pixel(x, 3 * 16 + line), bits ? yellow : blue) << x << "," << line;
        }
    }
    EXPECT_GE(lineRows, 1);

    // Clearing attributeMode bit 2 turns off line graphics, so even a C0-DF character gets a
    // background ninth column.
    display->attributeMode &= ~0x04;  // without line graphics the ninth column is background
    scanOut(*display, *frame);
    for (int line = 0; line < 16; ++line) {
        EXPECT_EQ(pixel(5 * 9 + 8, 3 * 16 + line), blue);
    }
}

TEST_F(TextScanOutTest, DoubleVerticalLineHasTwoStrokesOnEveryLine) {
    putText(10, 40, 0xBA, 0x07);
    scanOut(*display, *frame);
    const int firstRow = glyphRow(0xBA, 0);
    for (int line = 0; line < 16; ++line) {
        EXPECT_EQ(glyphRow(0xBA, line), firstRow);
        const std::vector<bool> lit = cellLine(10, 40, line, 0x07);
        int strokes = 0;
        for (int x = 0; x < 8; ++x) {
            // Counts the starts of runs of lit pixels. The double line needs exactly two runs on
            // every line, and 0xBA lies outside C0-DF, so its ninth column stays background.
            strokes += lit[x] && (x == 0 || !lit[x - 1]);
        }
        EXPECT_EQ(strokes, 2) << "line " << line;
        EXPECT_FALSE(lit[8]);
    }
}

TEST_F(TextScanOutTest, NinthColumnIsBackgroundOutsideC0ToDF) {
    struct Case {
        uint8_t character;
        bool repeats;
    };
    // Only characters in C0-DF repeat their eighth column: 'M', B1 and B2 do not, while DB and C5
    // do. Attribute 0x4F gives foreground 0x3F on background 0x04.
    const Case cases[] = {{'M', false}, {0xB1, false}, {0xB2, false}, {0xDB, true}, {0xC5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.character));
        putText(0, 0, c.character, 0x4F);
        scanOut(*display, *frame);
        bool eighthSeen = false;
        for (int line = 0; line < 16; ++line) {
            const std::vector<bool> lit = cellLine(0, 0, line, 0x3F);
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(lit[x], ((glyphRow(c.character, line) >> (7 - x)) & 1) != 0);
            }
            EXPECT_EQ(lit[8], c.repeats && lit[7]) << "line " << line;
            EXPECT_EQ(pixel(8, line), lit[8] ? 0x3F : 0x04);
            eighthSeen = eighthSeen || lit[7];
        }
        // 'M' is exempt. Every other case must light the eighth column at least once, so the
        // ninth-column rule is tested against a lit neighbour.
        EXPECT_TRUE(eighthSeen || c.character == 'M');
    }
}

TEST_F(TextScanOutTest, BlinkingCharactersShowBackgroundForSixteenRetraces) {
    // Bit 7 of the attribute is blink here. The glyph shows through the first 15 retraces, hides
    // from the 16th to the 31st and returns at the 32nd.
    putText(2, 2, 'A', 0x9E);  // blinking yellow on blue
    const uint8_t yellow = 0x3E;
    const uint8_t blue = 0x01;
    auto glyphShown = [&] {
        scanOut(*display, *frame);
        bool anyForeground = false;
        for (int line = 0; line < 16; ++line) {
            for (int x = 0; x < 9; ++x) {
                const uint8_t index = pixel(2 * 9 + x, 2 * 16 + line);
                EXPECT_TRUE(index == yellow || index == blue);
                anyForeground = anyForeground || index == yellow;
            }
        }
        return anyForeground;
    };
    EXPECT_TRUE(glyphShown());
    runRetraces(15);
    EXPECT_TRUE(glyphShown());
    runRetraces(1);
    EXPECT_FALSE(glyphShown());
    runRetraces(15);
    EXPECT_FALSE(glyphShown());
    runRetraces(1);
    EXPECT_TRUE(glyphShown());

    // With blink disabled bit 7 selects the bright backgrounds and nothing blinks.
    display->attributeMode &= ~0x08;
    runRetraces(16);
    scanOut(*display, *frame);
    // With blink off, bit 7 makes the background colour 9, which becomes 0x39 through the BIOS
    // palette.
    EXPECT_EQ(pixel(2 * 9, 2 * 16), 0x39);
    // Yellow anywhere in the 720x400 frame shows the glyph is drawn at a retrace count that would
    // hide it if blink were on.
    EXPECT_TRUE(std::find(frame->indices.begin(), frame->indices.begin() + 720 * 400, yellow) !=
                frame->indices.begin() + 720 * 400);
}

TEST_F(TextScanOutTest, CursorCoversItsScanLinesInTheForegroundAndBlinks) {
    putText(24, 79, ' ', 0x2C);  // light red on green
    display->cursorVisible = true;
    display->cursorRow = 24;
    display->cursorColumn = 79;
    const uint8_t red = 0x3C;
    const uint8_t green = 0x02;
    const std::vector<bool> all(9, true);
    const std::vector<bool> none(9, false);
    scanOut(*display, *frame);
    for (int line = 0; line < 16; ++line) {
        EXPECT_EQ(cellLine(24, 79, line, red), line == 13 || line == 14 ? all : none)
            << "line " << line;
    }
    EXPECT_EQ(pixel(79 * 9, 24 * 16), green);

    // Sixteen retraces later the cursor is in its hidden phase, and sixteen more bring it back.
    runRetraces(16);
    scanOut(*display, *frame);
    EXPECT_EQ(cellLine(24, 79, 13, red), none);

    runRetraces(16);
    display->cursorStart = 0;
    display->cursorEnd = 15;
    scanOut(*display, *frame);
    EXPECT_EQ(cellLine(24, 79, 0, red), all);
    EXPECT_EQ(cellLine(24, 78, 0, 0x07), none);  // only the cursor's cell

    display->cursorVisible = false;
    scanOut(*display, *frame);
    EXPECT_EQ(cellLine(24, 79, 0, red), none);
}

TEST(FrameToRgb, ExpandsSixBitComponents) {
    // The expected values agree with (v << 2) | (v >> 4): 0x15 gives 0x54|0x01 = 0x55, 0x3F gives
    // 0xFF, and 0x10 gives 0x41.
    EXPECT_EQ(expandDacComponent(0x00), 0x00);
    EXPECT_EQ(expandDacComponent(0x01), 0x04);
    EXPECT_EQ(expandDacComponent(0x15), 0x55);
    EXPECT_EQ(expandDacComponent(0x2A), 0xAA);
    EXPECT_EQ(expandDacComponent(0x3F), 0xFF);

    auto display = std::make_unique<Display>();
    auto frame = std::make_unique<IndexedFrame>();
    resetDisplay(*display, VideoMode::chunky320x200);
    display->chunky[1] = 6;
    display->chunky[319] = 33;
    scanOut(*display, *frame);
    // Filling with a non-zero pattern means a zero read back proves frameToRgb wrote that pixel,
    // up to the last one.
    std::vector<uint32_t> rgb(320 * 200, 0xDEADBEEF);
    frameToRgb(*frame, rgb.data());
    EXPECT_EQ(rgb[0], 0x000000u);
    // The default layout is 0x00RRGGBB. Colour 6 of the reset DAC expands to red 0xAA, green 0x55,
    // blue 0.
    EXPECT_EQ(rgb[1], 0xAA5500u);
    EXPECT_EQ(rgb[319], 0x4100FFu);  // 10h expands to 41h
    EXPECT_EQ(rgb[320 * 200 - 1], 0x000000u);
    // For a canvas, red in the low byte.
    frameToRgb(*frame, rgb.data(), RedByte::low);
    // RedByte::low swaps the red and blue bytes, leaving green in the middle.
    EXPECT_EQ(rgb[1], 0x0055AAu);
    EXPECT_EQ(rgb[319], 0xFF0041u);
}

}  // namespace
