/*
 * Checks the emulated VGA state: the EGA and VGA default DAC tables, what resetDisplay leaves in
 * memory and registers for each video mode, and how the register writers mask values and wrap
 * indices and addresses. Each test builds its own Display on the heap and resets it first where a
 * mode matters. The DAC helpers read the flat Palette three bytes an entry.
 */
#include "machine/display.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

struct Rgb {
    uint8_t red, green, blue;
};

// Entry n is bytes 3n to 3n+2, red first; entry 5 is bytes 15, 16 and 17.
Rgb dacEntry(const Palette& dac, int entry) {
    return {dac[entry * 3], dac[entry * 3 + 1], dac[entry * 3 + 2]};
}

void expectEntry(const Palette& dac, int entry, Rgb expected) {
    const Rgb actual = dacEntry(dac, entry);
    EXPECT_EQ(actual.red, expected.red) << "entry " << entry;
    EXPECT_EQ(actual.green, expected.green) << "entry " << entry;
    EXPECT_EQ(actual.blue, expected.blue) << "entry " << entry;
}

// The 16 BIOS colours, as the text-mode and mode 13h tables list them.
constexpr std::array<Rgb, 16> biosColours = {{{0x00, 0x00, 0x00},
                                              {0x00, 0x00, 0x2A},
                                              {0x00, 0x2A, 0x00},
                                              {0x00, 0x2A, 0x2A},
                                              {0x2A, 0x00, 0x00},
                                              {0x2A, 0x00, 0x2A},
                                              {0x2A, 0x15, 0x00},
                                              {0x2A, 0x2A, 0x2A},
                                              {0x15, 0x15, 0x15},
                                              {0x15, 0x15, 0x3F},
                                              {0x15, 0x3F, 0x15},
                                              {0x15, 0x3F, 0x3F},
                                              {0x3F, 0x15, 0x15},
                                              {0x3F, 0x15, 0x3F},
                                              {0x3F, 0x3F, 0x15},
                                              {0x3F, 0x3F, 0x3F}}};

// Text and planar colours reach the DAC through the attribute palette: colour 6 picks register
// 0x14, which is EGA entry {0x2A, 0x15, 0}. In mode 13h, colour n is VGA entry n directly.
TEST(DefaultDac, SixteenColoursInModes13hAndThroughTheEgaAttributePalette) {
    auto display = std::make_unique<Display>();
    resetDisplay(*display, VideoMode::planar640x480);
    for (int colour = 0; colour < 16; ++colour) {
        expectEntry(defaultVgaDac(), colour, biosColours[colour]);
        expectEntry(defaultEgaDac(), display->attributePalette[colour], biosColours[colour]);
    }
}

// An EGA index holds six colour bits. Bits 0 to 2 are B, G and R at two thirds (0x2A), and bits 3
// to 5 are b, g and r at one third (0x15). So 0x14 sets R and g, giving {0x2A, 0x15, 0}, and 0x2D
// sets B, R, b and r, giving {0x3F, 0, 0x3F}.
TEST(DefaultDac, EgaEntriesFollowTheTwoIntensityBits) {
    const Palette& dac = defaultEgaDac();
    expectEntry(dac, 0x08, {0x00, 0x00, 0x15});  // bit 3 is 1/3 blue
    expectEntry(dac, 0x14, {0x2A, 0x15, 0x00});
    expectEntry(dac, 0x2D, {0x3F, 0x00, 0x3F});
    expectEntry(dac, 0x38, {0x15, 0x15, 0x15});
    expectEntry(dac, 0x3F, {0x3F, 0x3F, 0x3F});
    // Indices past six bits, 64 to 255, are black.
    for (int entry = 64; entry < 256; ++entry) {
        expectEntry(dac, entry, {0, 0, 0});
    }
}

// Entries 16 to 31 are a grey ramp from black to 0x3F. Nine 24-entry colour blocks follow from 32:
// three topping out at 0x3F (32, 56, 80), three at 0x1C (104, 128, 152) and three at 0x10 (176,
// 200, 224). Since 32 + 9 x 24 = 248, entries 248 to 255 stay black.
TEST(DefaultDac, VgaGreysAndColourBlocks) {
    struct Case {
        int entry;
        Rgb rgb;
    };
    const std::vector<Case> cases = {
        {16, {0x00, 0x00, 0x00}},
        {23, {0x18, 0x18, 0x18}},
        {31, {0x3F, 0x3F, 0x3F}},
        // First block, one entry at each turn of the wheel.
        {32, {0x00, 0x00, 0x3F}},
        {33, {0x10, 0x00, 0x3F}},
        {35, {0x2F, 0x00, 0x3F}},
        {36, {0x3F, 0x00, 0x3F}},
        {37, {0x3F, 0x00, 0x2F}},
        {40, {0x3F, 0x00, 0x00}},
        {41, {0x3F, 0x10, 0x00}},
        {44, {0x3F, 0x3F, 0x00}},
        {45, {0x2F, 0x3F, 0x00}},
        {48, {0x00, 0x3F, 0x00}},
        {49, {0x00, 0x3F, 0x10}},
        {52, {0x00, 0x3F, 0x3F}},
        {53, {0x00, 0x2F, 0x3F}},
        {55, {0x00, 0x10, 0x3F}},
        // Later blocks start at lo, lo, hi.
        {56, {0x1F, 0x1F, 0x3F}},
        {80, {0x2D, 0x2D, 0x3F}},
        {104, {0x00, 0x00, 0x1C}},
        {128, {0x0E, 0x0E, 0x1C}},
        {152, {0x14, 0x14, 0x1C}},
        {176, {0x00, 0x00, 0x10}},
        {200, {0x08, 0x08, 0x10}},
        {224, {0x0B, 0x0B, 0x10}},
        {130, {0x15, 0x0E, 0x1C}},
        {246, {0x0B, 0x0D, 0x10}},
        {247, {0x0B, 0x0C, 0x10}},
    };
    for (const Case& c : cases) {
        expectEntry(defaultVgaDac(), c.entry, c.rgb);
    }
    for (int entry = 248; entry < 256; ++entry) {
        expectEntry(defaultVgaDac(), entry, {0, 0, 0});
    }
}

// Every field is first set to a value a reset never leaves, so each expectation proves that
// resetDisplay wrote that field itself.
TEST(ResetDisplay, ClearsMemoryAndLoadsTheBiosRegistersOfEachMode) {
    struct Case {
        VideoMode mode;
        uint8_t attributeMode;
        const Palette* dac;
    };
    // Only the attribute mode and the DAC table differ by mode: text and planar modes load the EGA
    // DAC, and mode 13h loads the VGA one.
    const Case cases[] = {{VideoMode::text80x25, 0x0C, &defaultEgaDac()},
                          {VideoMode::planar640x480, 0x01, &defaultEgaDac()},
                          {VideoMode::chunky320x200, 0x41, &defaultVgaDac()}};
    // Colour 6 maps to 0x14 and colours 8 to 15 map to 0x38 to 0x3F, the EGA indices whose DAC
    // entries match biosColours 6 and 8 to 15.
    const std::array<uint8_t, 16> biosAttributePalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                          0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B,
                                                          0x3C, 0x3D, 0x3E, 0x3F};
    auto display = std::make_unique<Display>();
    for (const Case& c : cases) {
        display->chunky.fill(0x55);
        for (auto& plane : display->planes) {
            plane.fill(0xAA);
        }
        display->text.fill(0x41);
        display->dac.fill(0x11);
        display->pelMask = 0x0F;
        display->attributePalette.fill(0x3F);
        display->attributeMode = 0xFF;
        display->colourPlaneEnable = 0x01;
        display->colourSelect = 0x0F;
        display->mapMask = 0x02;
        display->startAddress = 0x1234;
        display->latchedStartAddress = 0x1234;
        display->lineCompare = 100;
        display->cursorRow = 5;
        display->cursorColumn = 6;
        display->cursorStart = 1;
        display->cursorEnd = 2;
        display->cursorVisible = false;
        display->retraces = 99;

        resetDisplay(*display, c.mode);

        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(display->mode, c.mode);
        EXPECT_EQ(display->attributeMode, c.attributeMode);
        EXPECT_EQ(display->dac, *c.dac);
        EXPECT_EQ(display->attributePalette, biosAttributePalette);
        EXPECT_EQ(display->pelMask, 0xFF);
        EXPECT_EQ(display->colourPlaneEnable, 0x0F);
        EXPECT_EQ(display->colourSelect, 0x00);
        EXPECT_EQ(display->mapMask, 0x0F);
        EXPECT_EQ(display->startAddress, 0);
        EXPECT_EQ(display->latchedStartAddress, 0);
        // 0x3FF is all ten line-compare bits set.
        EXPECT_EQ(display->lineCompare, 0x3FF);
        EXPECT_EQ(display->cursorRow, 0);
        EXPECT_EQ(display->cursorColumn, 0);
        EXPECT_EQ(display->cursorStart, 13);
        EXPECT_EQ(display->cursorEnd, 14);
        EXPECT_TRUE(display->cursorVisible);
        EXPECT_EQ(display->retraces, 0u);
        for (uint8_t value : display->chunky) {
            ASSERT_EQ(value, 0);
        }
        for (const auto& plane : display->planes) {
            for (uint8_t value : plane) {
                ASSERT_EQ(value, 0);
            }
        }
        // Each text cell resets to a space (0x20) with attribute 0x07, grey on black.
        for (size_t cell = 0; cell < display->text.size(); cell += 2) {
            ASSERT_EQ(display->text[cell], 0x20);
            ASSERT_EQ(display->text[cell + 1], 0x07);
        }
    }
}

// Three entries written from 254 land in 254, 255 and then 0. Components keep their low six bits,
// so 0x40 becomes 0 and 0xFF becomes 0x3F. Entries 1 and 253 keep their reset values.
TEST(Registers, DacWritesKeepSixBitsAndTheIndexWrapsAfter255) {
    auto display = std::make_unique<Display>();
    resetDisplay(*display, VideoMode::chunky320x200);
    const uint8_t components[] = {1, 2, 3, 0x3F, 0x40, 0xFF, 7, 8, 9};
    writeDac(*display, 254, components, 3);
    expectEntry(display->dac, 254, {1, 2, 3});
    expectEntry(display->dac, 255, {0x3F, 0x00, 0x3F});
    expectEntry(display->dac, 0, {7, 8, 9});
    expectEntry(display->dac, 1, biosColours[1]);
    expectEntry(display->dac, 253, {0, 0, 0});
}

// The call with 2, 2 writes registers 2 and 3 from table[2] and table[3]. The call with 14, 4
// reaches only 14 and 15, since the registers stop at 0Fh, and it leaves 13 at its reset 0x3D.
TEST(Registers, AttributePaletteRegisterRTakesTableEntryRUpToRegister0Fh) {
    auto display = std::make_unique<Display>();
    resetDisplay(*display, VideoMode::planar640x480);
    std::array<uint8_t, 18> table{};
    for (size_t r = 0; r < table.size(); ++r) table[r] = static_cast<uint8_t>(0x20 + r);
    table[2] = 0xFF;
    writeAttributePalette(*display, table.data(), 2, 2);
    EXPECT_EQ(display->attributePalette[1], 0x01);
    EXPECT_EQ(display->attributePalette[2], 0x3F);  // the registers are six bits wide
    EXPECT_EQ(display->attributePalette[3], 0x23);
    EXPECT_EQ(display->attributePalette[4], 0x04);
    writeAttributePalette(*display, table.data(), 14, 4);
    EXPECT_EQ(display->attributePalette[13], 0x3D);
    EXPECT_EQ(display->attributePalette[14], 0x2E);
    EXPECT_EQ(display->attributePalette[15], 0x2F);
}

TEST(Registers, LineCompareKeepsTenBits) {
    auto display = std::make_unique<Display>();
    // 0xFFFF keeps its low ten bits; the writer works without a reset.
    writeLineCompare(*display, 0xFFFF);
    EXPECT_EQ(display->lineCompare, 0x3FF);
    writeLineCompare(*display, 0x1C8);
    EXPECT_EQ(display->lineCompare, 0x1C8);
}

TEST(Registers, PlaneWritesGoToTheMapMaskPlanesAndWrapAt64KiB) {
    auto display = std::make_unique<Display>();
    resetDisplay(*display, VideoMode::planar640x480);
    // Map mask bits pick the planes: 0x05 is planes 0 and 2.
    display->mapMask = 0x05;
    writePlanes(*display, 100, 0xA5);
    EXPECT_EQ(display->planes[0][100], 0xA5);
    EXPECT_EQ(display->planes[1][100], 0x00);
    EXPECT_EQ(display->planes[2][100], 0xA5);
    EXPECT_EQ(display->planes[3][100], 0x00);

    display->mapMask = 0x08;
    const uint8_t bytes[] = {1, 2, 3, 4};
    // Four bytes from 0xFFFE go into plane 3 alone, at offsets 0xFFFE, 0xFFFF, then 0 and 1.
    writePlanes(*display, 0xFFFE, bytes, 4);
    EXPECT_EQ(display->planes[3][0xFFFE], 1);
    EXPECT_EQ(display->planes[3][0xFFFF], 2);
    EXPECT_EQ(display->planes[3][0], 3);
    EXPECT_EQ(display->planes[3][1], 4);
    EXPECT_EQ(display->planes[0][0], 0);
}

TEST(Registers, RetraceLatchesTheStartAddressAndCountsFrames) {
    auto display = std::make_unique<Display>();
    resetDisplay(*display, VideoMode::planar640x480);
    display->startAddress = 800;
    // Until a retrace, the scanned-out start stays at the reset value of 0, so a start address
    // written mid-frame does not show.
    EXPECT_EQ(display->latchedStartAddress, 0);
    latchRetrace(*display);
    EXPECT_EQ(display->latchedStartAddress, 800);
    EXPECT_EQ(display->retraces, 1u);
}

}  // namespace
