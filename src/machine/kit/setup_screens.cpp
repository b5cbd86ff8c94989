// The sound set-up: a DOS-style text screen asking for the sound card, then (for a real card)
// the mixing rate and the output mode.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard.h"
#include "machine/kit/devices.h"
#include "machine/kit/music.h"
#include "machine/kit/settings.h"
#include "machine/kit/text_window.h"
#include "machine/vga.h"

namespace {

constexpr std::string_view title = "MIDAS Sound System v0.40a configuration";
constexpr std::string_view helpLine = " Up/Down: select   Enter: accept   Esc: cancel";

// Colours: 1 blue, 3 cyan, 7 light grey, 14 yellow, 15 white.
constexpr uint8_t backdropCharacter = 0xB0;  // light shade
// Each attribute is textAttribute(foreground, background) with the colour numbers above; the
// highlight bar and the title frame share white on blue.
constexpr uint8_t backdropColours = textAttribute(7, 1);
constexpr uint8_t titleFrameColours = textAttribute(15, 1);
constexpr uint8_t titleColours = textAttribute(14, 1);
constexpr uint8_t windowColours = textAttribute(15, 3);
constexpr uint8_t itemColours = textAttribute(0, 3);
constexpr uint8_t headingColours = textAttribute(14, 3);
constexpr uint8_t barColours = textAttribute(15, 1);
constexpr uint8_t helpColours = textAttribute(0, 7);

// The three windows stand side by side, so every answer stays in view.
constexpr int maxItemWidth = 28;
// Left column of each step's window: the card list is step 0, the rates step 1, the output modes
// step 2.
constexpr std::array<int, 3> windowColumns = {2, 37, 58};
constexpr int windowRow = 5;

void drawBackdrop() {
    fillArea({0, 0, textRows, textColumns}, backdropCharacter, backdropColours);
    const TextArea titleBox{0, 0, 3, textColumns};
    drawWindow(titleBox, titleFrameColours);
    // Centred on the middle row of the three-row title box.
    writeText(1, static_cast<int>(textColumns - title.size()) / 2, title, titleColours);
    fillArea({textRows - 1, 0, 1, textColumns}, ' ', helpColours);
    writeText(textRows - 1, 0, helpLine, helpColours);
}

TextArea listWindowArea(std::string_view heading, std::span<const std::string> items, int step) {
    // Each side takes three cells: the frame, a blank cell and the bar cell beside the text.
    // Widths stop at maxItemWidth + 6 = 34, so longer names are cut.
    size_t widest = heading.size() + 6;
    for (const std::string& item : items) widest = std::max(widest, item.size() + 6);
    const int width = static_cast<int>(std::min<size_t>(widest, maxItemWidth + 6));
    // Items start two rows below the top frame, with one blank row above and below the list: six
    // mixing rates give a window 10 rows high.
    return {windowRow, windowColumns[step], static_cast<int>(items.size()) + 4, width};
}

void drawItem(const TextArea& window, const std::string& item, int index, bool highlighted) {
    const int row = window.row + 2 + index;
    const uint8_t colours = highlighted ? barColours : itemColours;
    fillArea({row, window.column + 2, 1, window.width - 4}, ' ', colours);
    // Text starts one cell inside the bar and is cut to width - 6 characters, so one bar cell
    // stays blank on each side of it.
    writeText(row, window.column + 3, std::string_view(item).substr(0, window.width - 6), colours);
}

// Lets the user move the bar over `items`; the confirmed index, or -1 when cancelled.
int chooseItem(std::string_view heading, std::span<const std::string> items, int selected,
               int step) {
    const TextArea window = listWindowArea(heading, items, step);
    drawWindow(window, windowColours);
    drawShadow(window);
    const int headingColumn = window.column + (window.width - static_cast<int>(heading.size())) / 2;
    // The heading sits centred on the top frame, with a space on each side breaking the frame
    // line.
    writeText(window.row, headingColumn - 1, " ", windowColours);
    writeText(window.row, headingColumn, heading, headingColours);
    writeText(window.row, headingColumn + static_cast<int>(heading.size()), " ", windowColours);
    const int last = static_cast<int>(items.size()) - 1;
    selected = std::clamp(selected, 0, last);
    for (int index = 0; index <= last; ++index) {
        drawItem(window, items[index], index, index == selected);
    }

    for (;;) {
        const KeyPress key = readKey();
        const int previous = selected;
        if (key.scanCode == scan::up) selected = std::max(selected - 1, 0);
        if (key.scanCode == scan::down) selected = std::min(selected + 1, last);
        if (key.scanCode == scan::enter) return selected;
        if (key.scanCode == scan::escape) return -1;
        // The old row is cleared before the new one is lit, so when the bar did not move (Up at
        // the top, Down at the bottom, any other key) it is still drawn.
        drawItem(window, items[previous], previous, false);
        drawItem(window, items[selected], selected, true);
    }
}

int indexOfRate(uint32_t rate) {
    const auto found = std::find(mixingRates.begin(), mixingRates.end(), rate);
    // A rate not in the list falls back to the first entry, 44100 Hz.
    return found == mixingRates.end() ? 0 : static_cast<int>(found - mixingRates.begin());
}

int indexOfMode(const AudioFormat& format) {
    const auto found = std::find_if(outputModes.begin(), outputModes.end(), [&](const auto& mode) {
        return mode.bits == format.bits && mode.channels == format.channels;
    });
    // Matches on bits and channels only: 8 bits and 1 channel give index 3; no match gives the
    // first entry, 16-bit stereo.
    return found == outputModes.end() ? 0 : static_cast<int>(found - outputModes.begin());
}

}  // namespace

int musicConfigure() {
    setVideoMode(VideoMode::text80x25);
    setTextCursor(textRows - 1, 0, false);
    drawBackdrop();

    // The screens edit a copy: kitSettings changes only at the end, so Esc at any of the three
    // steps leaves every setting as it was.
    KitSettings chosen = kitSettings();
    std::vector<std::string> devices;
    for (int device = 0; device < deviceCount(); ++device) devices.emplace_back(deviceName(device));
    chosen.device = chooseItem("Sound card", devices, chosen.device, 0);
    if (chosen.device < 0) return 0;

    // A card whose device has no output skips the rate and mode windows and keeps the format it
    // had.
    if (deviceOutput(chosen.device) != nullptr) {
        std::vector<std::string> rates;
        for (uint32_t rate : mixingRates) rates.push_back(std::to_string(rate) + " Hz");
        const int rate = chooseItem("Mixing rate", rates, indexOfRate(chosen.format.rate), 1);
        if (rate < 0) return 0;

        std::vector<std::string> modes;
        for (const OutputMode& mode : outputModes) modes.emplace_back(mode.name);
        const int mode = chooseItem("Output mode", modes, indexOfMode(chosen.format), 2);
        if (mode < 0) return 0;

        // The braces follow AudioFormat's field order: rate, channels, bits.
        chosen.format = {mixingRates[rate], outputModes[mode].channels, outputModes[mode].bits};
    }
    kitSettings() = chosen;
    return 1;
}
