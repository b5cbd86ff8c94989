// The end scroller's work per frame: one pixel row of the current text line in four planes.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "scenes/scroller/credits_text.h"
#include "scenes/scroller/text_renderer.h"

namespace {

// Reads the whole font file; if the file cannot be opened, the iterator range is empty and so is
// the result.
std::vector<uint8_t> showFont() {
    std::ifstream in(FRELK_DATA_DIR "/nf5.dff", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The buffer is cleared, then filled with four slices of textRowBytes each. Slice `part` gets
// plane 3 - part, so the buffer holds planes 3, 2, 1 and 0 in that order.
void renderFrameRow(RenderState& state, std::span<const uint8_t> line, uint8_t row,
                    std::array<uint8_t, 4 * textRowBytes>& lineBuffer) {
    lineBuffer.fill(0);
    for (uint8_t part = 0; part < 4; ++part) {
        renderTextRow(
            state, row, static_cast<uint8_t>(3 - part), line,
            std::span<uint8_t, textRowBytes>(&lineBuffer[part * textRowBytes], textRowBytes));
    }
}

// The fullest line of the credits, on a row every glyph covers.
void scrollerFullRow(benchmark::State& state) {
    const std::vector<uint8_t> font = showFont();
    RenderState render;
    initFonts(render.fonts, font);
    const std::span<const uint8_t> text = scrollerText();
    size_t widest = 0;
    size_t widestBytes = 0;
    // Steps through the text with nextTextLine and keeps the start of the line with the most
    // bytes. On a tie the earlier line stays, because the test is strictly greater.
    for (size_t line = 0; line < text.size();) {
        const size_t next = nextTextLine(text, line);
        if (next - line > widestBytes) {
            widestBytes = next - line;
            widest = line;
        }
        line = next;
    }
    std::array<uint8_t, 4 * textRowBytes> lineBuffer{};
    for (auto _ : state) {
        renderFrameRow(render, text.subspan(widest), 15, lineBuffer);
        benchmark::DoNotOptimize(lineBuffer.data());
    }
}
BENCHMARK(scrollerFullRow);

// Every row of the whole roll: the average frame.
void scrollerWholeText(benchmark::State& state) {
    const std::vector<uint8_t> font = showFont();
    std::array<uint8_t, 4 * textRowBytes> lineBuffer{};
    const std::span<const uint8_t> text = scrollerText();
    int64_t rows = 0;
    for (auto _ : state) {
        // The render state and fonts are rebuilt on each iteration, so each pass over the roll
        // starts fresh and the font set-up counts in the time.
        RenderState render;
        initFonts(render.fonts, font);
        for (size_t line = 0; line < text.size(); line = nextTextLine(text, line)) {
            for (uint8_t row = 0; row < textLineRows; ++row, ++rows) {
                renderFrameRow(render, text.subspan(line), row, lineBuffer);
                benchmark::DoNotOptimize(lineBuffer.data());
            }
        }
    }
    // `rows` adds up over all iterations, textLineRows for each line, so items are text rows
    // rendered.
    state.SetItemsProcessed(rows);
}
BENCHMARK(scrollerWholeText)->Unit(benchmark::kMillisecond);

}  // namespace
