// The show in a web page (web/index.html calls these): frelkPlay plays it on the page with
// sound, frelkDigest plays it on virtual time and hands back the per-tick frame digest, line for
// line what `frelkfest-capture --digest` writes for the same data.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/capture_options.h"
#include "hosts/headless/frame_digest.h"
#include "hosts/headless/headless_host.h"
#include "hosts/web/page_run.h"
#include "machine/machine.h"
#include "sequence/sequence.h"

extern "C" {

// `holdTicks` (ascending, `holdCount` of them) are the page's test hook: see PageOptions.
EMSCRIPTEN_KEEPALIVE int frelkPlay(const uint32_t* holdTicks, int holdCount) {
    PageOptions options;
    options.holdTicks.assign(holdTicks, holdTicks + std::max(holdCount, 0));
    return runInPage(runShow, options);
}

// The digest of a capture with the runner's defaults: the same set-up answers, the same time of
// day, every tick to the end. The caller frees the text.
EMSCRIPTEN_KEEPALIVE char* frelkDigest() {
    CaptureOptions options;
    options.setupKeys = setupKeysFor(options.mixingRate, options.mono);
    const auto frame = std::make_unique<IndexedFrame>();
    std::string digest;
    HeadlessOptions run;
    run.keys = scriptKeys(options);
    run.timeOfDay = options.timeOfDay;
    run.onTickFrame = [&frame, &digest](const Display& display, uint32_t tick) {
        scanOut(display, *frame);
        digest += digestLine(tick, *frame);
    };
    HeadlessHost host(run);
    runMainFlow(host, runShow);
    return strdup(digest.c_str());
}
}
