// The picture loader on any file, and the show's ways of drawing what it hands out: placed on
// the screen, clipped at every edge, and copied as a full screen.

#include <cstdint>

#include "fuzz_scratch.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "show/pictures.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("fuzz.vek", data, size);
    // Blocks and the screen belong to a run of the show.
    HeadlessHost host(HeadlessOptions{});
    runMainFlow(host, [] {
        uint16_t width = 0;
        uint16_t height = 0;
        Palette palette{};
        const PixelBlock pixels = loadPicture("fuzz.vek", width, height, palette);
        if (!pixels) return;
        // Where the show places its pictures, and places that cut a picture at each edge.
        constexpr int16_t places[][2] = {{0, 0}, {100, 100}, {0, 80}, {-20, -7}, {310, 190}};
        for (const auto& place : places) blitPicture(place[0], place[1], width, height, pixels);
        copyToScreen(pixels);
    });
    return 0;
}
