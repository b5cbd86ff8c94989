// The music kit's module loading on any file: the read, the structure check and the module
// library's load, and for a module that loads, a tenth of a second of it mixed.
#include <cstdint>

#include "fuzz_scratch.h"
#include "hosts/headless/headless_host.h"
#include "machine/kit/music.h"
#include "machine/machine.h"

namespace {

void loadAndPlay() {
    musicSetDefaults();
    musicInit();
    // A module the kit refuses ends the main flow here, through musicError.
    MusicModule* music = musicLoadModule("fuzz.s3m", s3mPlayer, nullptr);
    musicPlayModule(music, 0);
    Host& host = *machine().host;
    host.sleepUntil(host.now() + 100'000'000);
    musicStopModule(music);
    musicFreeModule(music);
    musicClose();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("fuzz.s3m", data, size);
    HeadlessHost host(HeadlessOptions{});
    runMainFlow(host, loadAndPlay);
    return 0;
}
