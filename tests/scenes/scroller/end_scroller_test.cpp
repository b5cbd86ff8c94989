/*
 * Runs the end scroller inside a headless flow and checks what it leaves on the screen, how long
 * it takes, how keys end it early and how a bad font ends the program. runScroller takes its setup
 * from the global `entry`, then calls enterScene, loadScrollerFont, scrollText and
 * freeScrollerFonts in that order. It brackets the run with frameCount and copies the flow's
 * status, error, waiting keys, display and remaining blocks into a ScrollRun. The roll test builds
 * its expected picture with renderAllRows, from the same renderer and font, and compares selected
 * frames against it with firstDifference.
 */
#include "scenes/scroller/end_scroller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hosts/scanout.h"
#include "support/flow_run.h"
#include "support/temp_dir.h"
#include "test_fonts.h"

namespace {

// Black frames before the first row scrolls in: the roll test counts frame = ticks - pauseTicks,
// so frames up to 0 are the pause.
constexpr uint32_t pauseTicks = 61;
// 233 is the number of lines in the credits text; the roll moves one pixel row a frame, so this is
// also the number of scrolling frames.
constexpr uint32_t shippedRows = 233 * textLineRows;

struct ScrollRun {
    int status = 0;
    std::string err;
    uint32_t startTick = 0;
    uint32_t endTick = 0;
    int keysWaiting = 0;
    VideoMode mode = VideoMode::text80x25;
    // Moved out of the flow's end result, so it keeps the last frame the scene drew.
    std::unique_ptr<Display> display;  // as the run left it
    size_t blocksLeft = 0;
};

// The scene as the show enters it: mode 12h, the clock ticking once a mode-12h frame. A test
// that needs another text or mode sets these first.
struct Entry {
    VideoMode mode = VideoMode::planar640x480;
    std::span<const uint8_t> text = scrollerText();
    // Passed to failBlockRequest before the font loads; the "no block for it" case sets 1 here.
    uint32_t failingBlock = 0;
};
// Read inside the flow and reset to its defaults at the end of every runScroller, so a setting
// applies only to the next run.
Entry entry;

// `onTickFrame` sees every frame that follows a tick, with the ticks since the scroller began.
ScrollRun runScroller(std::vector<ScriptedKey> keys = {},
                      std::function<void(const Display&, uint32_t)> onTickFrame = {}) {
    ScrollRun run;
    HeadlessOptions options;
    options.keys = std::move(keys);
    if (onTickFrame) {
        // Captures `run` by reference, so startTick is read at call time, after the flow has set
        // it; the callback then receives ticks counted from the scroller's start.
        options.onTickFrame = [&run, onTickFrame](const Display& display, uint32_t tick) {
            onTickFrame(display, tick - run.startTick);
        };
    }
    FlowEnd end = runFlow(
        [&run] {
            enterScene(entry.mode, VideoMode::planar640x480);
            failBlockRequest(entry.failingBlock);
            // Taken after enterScene and the block setup, so endTick - startTick counts only the
            // font load, the pause and the roll.
            run.startTick = frameCount();
            EndScroller scroller;
            scroller.text = entry.text;
            loadScrollerFont(scroller);
            scrollText(scroller);
            freeScrollerFonts(scroller);
            run.endTick = frameCount();
        },
        std::move(options));
    run.status = end.status;
    run.err = end.err;
    run.keysWaiting = end.keysWaiting;
    run.mode = end.display->mode;
    run.display = std::move(end.display);
    run.blocksLeft = end.blocksLeft;
    // Without this reset, a text, mode or failing block set by one test would carry into the next
    // run.
    entry = {};
    return run;
}

void writeFile(const std::vector<uint8_t>& bytes) {
    // Written into the test's TempDir, so each test starts without the file unless it writes one.
    TempDir::write("nf5.dff", bytes);
}

// Every pixel row of the text as the scroller should render it: the four plane rows of each.
using PlaneRows = std::array<PixelRow, 4>;
// One RenderState is kept across every call, so the control codes read on one line stay in effect
// for the lines after it, as they would on screen. The result holds textLineRows entries for each
// text line, in order, so index n is text row n.
std::vector<PlaneRows> renderAllRows(const std::vector<uint8_t>& font,
                                     std::span<const uint8_t> text) {
    RenderState state;
    initFonts(state.fonts, font);
    std::vector<PlaneRows> rows;
    for (size_t line = 0; line < text.size(); line = nextTextLine(text, line)) {
        for (uint8_t row = 0; row < textLineRows; ++row) {
            PlaneRows planes{};
            for (uint8_t plane = 0; plane < 4; ++plane) {
                renderTextRow(state, row, plane, text.subspan(line), planes[plane]);
            }
            rows.push_back(planes);
        }
    }
    return rows;
}

// After `frame` scrolled frames the bottom scan line shows text row frame - 1 and each line
// above it the row before; above the first row the screen is still black from the mode set.
// Font plane p is colour bit 3 - p; every colour but 0 shows DAC entry 63.
std::string firstDifference(const IndexedFrame& shown, const std::vector<PlaneRows>& rows,
                            int frame) {
    for (int line = 0; line < 480; ++line) {
        const int textRow = frame - 480 + line;
        for (int x = 0; x < 640; ++x) {
            bool lit = false;
            if (textRow >= 0) {
                for (const PixelRow& plane : rows[size_t(textRow)]) {
                    // A pixel counts as lit if any of the four planes sets its bit, most
                    // significant bit first. This works because every non-zero colour maps to DAC
                    // 63.
                    lit = lit || ((plane[size_t(x >> 3)] >> (7 - (x & 7))) & 1);
                }
            }
            const uint8_t index = shown.indices[size_t(line) * 640 + size_t(x)];
            if (index != (lit ? 63 : 0)) {
                return "scan line " + std::to_string(line) + " pixel " + std::to_string(x) +
                       " shows " + std::to_string(index) + " where text row " +
                       std::to_string(textRow) + " belongs";
            }
        }
    }
    return {};
}

int litPixels(const IndexedFrame& shown) {
    int lit = 0;
    for (int i = 0; i < shown.width * shown.height; ++i) lit += shown.indices[size_t(i)] != 0;
    return lit;
}

// Scans out every pause frame and each checked frame, and compares the checked ones with the
// reference. It then checks the total duration, the final mode and palette, and that the last
// frame is black.
TEST(EndScroller, RollsEveryRenderedRowUpTheScreenInOrderWithoutASeam) {
    TempDir dir;
    const std::vector<uint8_t> font = generatedFont();
    ASSERT_FALSE(font.empty()) << "the generated nf5.dff is missing";
    writeFile(font);
    const std::vector<PlaneRows> rows = renderAllRows(font, scrollerText());
    ASSERT_EQ(rows.size(), shippedRows);

    // Around the first fill, across the wraps at 480, 960 and 3840, and the end.
    const std::set<int> checked = {1,    2,    479,  480,  481,  959,  960, 961,
                                   1441, 3839, 3840, 3841, 5000, 7455, 7456};
    auto shown = std::make_unique<IndexedFrame>();
    std::vector<std::string> problems;
    int pauseFramesLit = 0;
    int lastFrame = 0;
    const ScrollRun run = runScroller({}, [&](const Display& display, uint32_t ticks) {
        const int frame = int(ticks) - int(pauseTicks);
        lastFrame = frame;
        // Frames that are neither in the pause nor in `checked` are not scanned out, so the shown
        // buffer keeps an older picture until the next scan.
        if (frame <= 0 || checked.count(frame)) scanOut(display, *shown);
        if (frame <= 0) pauseFramesLit += litPixels(*shown);
        if (!checked.count(frame)) return;
        const std::string problem = firstDifference(*shown, rows, frame);
        if (!problem.empty()) problems.push_back("frame " + std::to_string(frame) + ": " + problem);
        // At the final frame the bottom line shows the last text row, and the test expects no ink
        // on the screen at all.
        if (frame == int(shippedRows)) {
            EXPECT_EQ(litPixels(*shown), 0) << "the last frame is black";
        }
    });

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(pauseFramesLit, 0);
    // 61 pause ticks plus one tick for each pixel row; for the shipped text this is 61 + 233 ×
    // textLineRows.
    EXPECT_EQ(run.endTick - run.startTick, pauseTicks + shippedRows) << "61 black, then one a row";
    EXPECT_EQ(lastFrame, int(shippedRows));
    EXPECT_EQ(run.mode, VideoMode::planar640x480);
    EXPECT_EQ(run.display->attributePalette, attributeColours);
    EXPECT_EQ(run.blocksLeft, 0u);
}

// One 16-pixel glyph on all 32 rows in 4 planes, so each row takes 2 bytes. After its textLineRows
// frames, display row r of plane k must hold glyph plane 3 - k, row r, in bytes 0 and 1. The other
// 78 bytes of the 80-byte row must be zero.
TEST(EndScroller, SendsFontPlaneThreeMinusKToDisplayPlaneK) {
    TempDir dir;
    const DffGlyph glyph = makeGlyph(16, 0, 31, 4, 5);
    writeFile(fontFile('A', 4, {glyph}));
    const std::vector<uint8_t> text = {'A', 0x00, 0xFF};
    entry.text = text;
    const ScrollRun run = runScroller();
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.endTick - run.startTick, pauseTicks + textLineRows);
    const Display& display = *run.display;
    for (int row = 0; row < textLineRows; ++row) {
        for (int k = 0; k < 4; ++k) {
            const uint8_t* line = &display.planes[size_t(k)][size_t(row) * 80];
            const uint8_t* bits = glyphBits(glyph, uint16_t(3 - k), row);
            EXPECT_EQ(line[0], bits[0]) << "row " << row << " plane " << k;
            EXPECT_EQ(line[1], bits[1]) << "row " << row << " plane " << k;
            EXPECT_EQ(std::count(line + 2, line + 80, 0), 78) << "row " << row << " plane " << k;
        }
    }
}

TEST(EndScroller, AWaitingKeyEndsTheRollAfterTheCurrentRowAndStaysUnread) {
    struct Case {
        const char* when;
        uint32_t keyTick;  // after the start
        uint32_t endTick;  // after the start
    };
    // A key pressed at tick 0 or 10 still lets the 61-tick pause finish and one row scroll, ending
    // at pauseTicks + 1. A key at pauseTicks + 100 ends the roll on that same tick. In every case
    // the key stays queued.
    for (Case c :
         {Case{"during the pause", 10, pauseTicks + 1}, Case{"before the pause", 0, pauseTicks + 1},
          Case{"at row 100", pauseTicks + 100, pauseTicks + 100}}) {
        TempDir dir;
        writeFile(generatedFont());
        // The key arrives on the given tick at retrace 0, as scan code 39h with character space.
        const ScrollRun run = runScroller({ScriptedKey{c.keyTick, 0, KeyPress{0x39, ' '}}});
        EXPECT_EQ(run.status, 0) << c.when;
        EXPECT_EQ(run.endTick - run.startTick, c.endTick) << c.when;
        EXPECT_EQ(run.keysWaiting, 1) << c.when;
    }
}

// Each case must end with status 1 and an empty error. The mode must still be the chunky one set
// just before the run, and no blocks may be left.
TEST(EndScroller, AFontItCannotHoldEndsTheProgramWithStatus1BeforeTheModeSet) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const std::vector<uint8_t> font = generatedFont();
    const Case cases[] = {
        {"no font file", [] {}},
        {"an empty file", [] { writeFile({}); }},
        {"a file of 64 KiB",
         [&] {
             std::vector<uint8_t> big = font;
             // One byte over the 65535-byte size that HoldsAFontOfJustUnder64KiB accepts.
             big.resize(65536);
             writeFile(big);
         }},
        {"a directory in its place", [] { std::filesystem::create_directory("NF5.DFF"); }},
        {"no block for it",
         [&] {
             writeFile(font);
             entry.failingBlock = 1;
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.prepare();
        // Set inside the loop because every runScroller resets `entry`.
        entry.mode = VideoMode::chunky320x200;
        const ScrollRun run = runScroller();
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_EQ(run.mode, VideoMode::chunky320x200) << c.what;
        EXPECT_EQ(run.blocksLeft, 0u) << c.what;
    }
}

TEST(EndScroller, HoldsAFontOfJustUnder64KiB) {
    TempDir dir;
    std::vector<uint8_t> font = generatedFont();
    font.resize(65535);
    writeFile(font);
    // The key at tick 0 cuts the roll short after the pause; only the status and the mode are
    // checked.
    const ScrollRun run = runScroller({ScriptedKey{0, 0, KeyPress{0x39, ' '}}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.mode, VideoMode::planar640x480);
}

}  // namespace
