// The text-mode sound set-up: what the keys choose, what Esc keeps, and what the screen shows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kit_flow.h"
#include "machine/display.h"
#include "machine/keyboard.h"
#include "machine/kit/music.h"
#include "machine/vga.h"

namespace {

// Set inside each run and read after it. Starting at -1, it matches neither the 1 nor the 0 a case
// expects, so a run that never reaches musicConfigure fails.
int configureResult = -1;
// Copy of text memory as musicConfigure left it, two bytes a cell: character, then attribute.
std::array<uint8_t, textBytes> shownText{};

// Runs the set-up screens on the scripted keys and copies the text they left before musicInit. It
// then plays the chosen output for half a second so the opened format can be checked.
void configureThenPlay() {
    musicSetDefaults();
    configureResult = musicConfigure();
    const uint8_t* text = textMemory();
    std::copy(text, text + textBytes, shownText.begin());
    musicInit();
    MusicModule* module = musicLoadModule("MUSIC.S3M", s3mPlayer, nullptr);
    musicPlayModule(module, 0);
    advanceSeconds(0.5);
    musicClose();
}

// Column c of row r is byte (r x textColumns + c) x 2, so each index of the returned string is a
// screen column.
std::string rowText(int row) {
    std::string line;
    for (int column = 0; column < textColumns; ++column) {
        line += static_cast<char>(shownText[(row * textColumns + column) * 2]);
    }
    return line;
}

// The attribute of the first cell of the row that shows `label`, or 0 when no row does.
uint8_t labelAttribute(std::string_view label) {
    // Rows are searched top down and the first match wins. One byte past the label's first
    // character is that cell's attribute.
    for (int row = 0; row < textRows; ++row) {
        const size_t column = rowText(row).find(label);
        if (column != std::string::npos) return shownText[(row * textColumns + column) * 2 + 1];
    }
    return 0;
}

constexpr KeyPress enter{scan::enter, '\r'};
constexpr KeyPress escape{scan::escape, 27};
constexpr KeyPress up{scan::up, 0};
constexpr KeyPress down{scan::down, 0};

struct SetupCase {
    const char* name;
    std::vector<KeyPress> keys;
    int result;
    AudioFormat format;  // what the output was opened with; rate 0: "No Sound", nothing opened
};

// Enter confirms the card, then the rate, then the mode; down on the card screen picks No Sound.
// Rates run 44100, 32000, 22050 down to 8000, and extra downs don't go past 8000. Modes run 16-bit
// stereo, 16-bit mono, 8-bit stereo, 8-bit mono, so two downs on the rate and three on the mode
// give 22050 Hz 8-bit mono.
TEST(KitSetupScreens, KeysChooseCardRateAndMode) {
    const ScratchDirectory scratch;
    writeFile("music.s3m", readFile(s3mTestData() / "stereo.s3m"));
    const std::vector<SetupCase> cases = {
        {"accept every default", {enter, enter, enter}, 1, {44100, 2, 16}},
        {"next rate", {enter, down, enter, enter}, 1, {32000, 2, 16}},
        {"lowest rate, past the end of the list, mono",
         {enter, down, down, down, down, down, down, enter, down, enter},
         1,
         {8000, 1, 16}},
        {"up at the top stays, 8-bit stereo",
         {enter, up, enter, down, down, enter},
         1,
         {44100, 2, 8}},
        {"8-bit mono", {enter, down, down, enter, down, down, down, enter}, 1, {22050, 1, 8}},
        {"no sound", {down, enter}, 1, {0, 0, 0}},
        {"cancel at once", {escape}, 0, {44100, 2, 16}},
        {"cancel a later screen", {enter, down, enter, escape}, 0, {44100, 2, 16}},
    };
    for (const SetupCase& setup : cases) {
        SCOPED_TRACE(setup.name);
        const FlowRun run = runKitFlow(configureThenPlay, setup.keys);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(configureResult, setup.result);
        // Rate 0 marks No Sound: configuration still returns 1, but no samples reach the host.
        if (setup.format.rate == 0) {
            EXPECT_TRUE(run.audio.empty());
            continue;
        }
        EXPECT_EQ(run.format.rate, setup.format.rate);
        EXPECT_EQ(run.format.channels, setup.format.channels);
        EXPECT_EQ(run.format.bits, setup.format.bits);
        // Frames are samples over channels, and the tolerance is 2% of the rate, so at 32000 Hz
        // anything within 16000 ± 640 passes.
        EXPECT_NEAR(static_cast<double>(run.audio.size()) / run.format.channels,
                    0.5 * run.format.rate, run.format.rate * 0.02);
        EXPECT_GT(peakOf(run.audio), 500);
        // 8-bit output reaches the host widened to 16 bits, so each sample's low byte is zero.
        if (setup.format.bits == 8) {
            for (int16_t sample : run.audio) ASSERT_EQ(sample & 0xFF, 0) << "8-bit output";
        }
    }
}

TEST(KitSetupScreens, LookLikeADosSetupScreen) {
    const ScratchDirectory scratch;
    writeFile("MUSIC.S3M", readFile(s3mTestData() / "stereo.s3m"));
    const FlowRun run = runKitFlow(configureThenPlay, {enter, down, enter, enter});
    ASSERT_EQ(run.status, 0);

    EXPECT_NE(rowText(1).find("MIDAS Sound System v0.40a configuration"), std::string::npos);
    EXPECT_NE(rowText(textRows - 1).find("Esc"), std::string::npos);
    EXPECT_EQ(shownText[0], 0xC9) << "a double frame, code page 437";
    // Bits 4 to 6 of the attribute hold the background colour; bit 7 is masked off.
    EXPECT_EQ(shownText[1] >> 4 & 7, 1) << "on blue";
    for (const char* label : {"Sound card", "Virtual Mixer Output", "No Sound", "Mixing rate",
                              "44100 Hz", "8000 Hz", "Output mode", "8-bit mono"}) {
        EXPECT_NE(labelAttribute(label), 0) << label;
    }
    // The bar stays on each confirmed choice and on no other entry.
    EXPECT_NE(labelAttribute("32000 Hz"), labelAttribute("44100 Hz"));
    // Unchosen entries share one plain attribute, and the bar looks the same on all three screens.
    // All three screens are still shown in the copy.
    EXPECT_EQ(labelAttribute("44100 Hz"), labelAttribute("22050 Hz"));
    EXPECT_EQ(labelAttribute("32000 Hz"), labelAttribute("Virtual Mixer Output"));
    EXPECT_EQ(labelAttribute("32000 Hz"), labelAttribute("16-bit stereo"));
    EXPECT_NE(labelAttribute("16-bit stereo"), labelAttribute("16-bit mono"));
}

}  // namespace
