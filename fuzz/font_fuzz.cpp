// The scroller's font loader and text renderer on any font file and any text. An input is a
// 16-bit little-endian font length, that many bytes of font file ("nf5.dff"), then the text: each
// of its first lines is rendered in every pixel row and plane, as the scroller renders a line.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "fuzz_scratch.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "scenes/scroller/end_scroller.h"

namespace {

constexpr int linesRendered = 4;

std::span<const uint8_t> text;

void loadAndRender() {
    EndScroller scroller;
    loadScrollerFont(scroller);
    size_t line = 0;
    for (int count = 0; count < linesRendered && line < text.size(); ++count) {
        for (uint8_t row = 0; row < textLineRows; ++row) {
            scroller.lineBuffer.fill(0);
            for (uint8_t plane = 0; plane < 4; ++plane) {
                renderTextRow(scroller.render, row, plane, text.subspan(line),
                              std::span<uint8_t, textRowBytes>(
                                  &scroller.lineBuffer[plane * textRowBytes], textRowBytes));
            }
        }
        line = nextTextLine(text, line);
    }
    freeScrollerFonts(scroller);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t fontBytes = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    writeScratchFile("nf5.dff", data + 2, fontBytes);
    text = {data + 2 + fontBytes, size - 2 - fontBytes};
    // The loader ends the program on a font it cannot hold: the main flow then ends with 1.
    HeadlessHost host(HeadlessOptions{});
    runMainFlow(host, loadAndRender);
    return 0;
}
