// Every frame of the show against the digests kept in tests/golden: a change to any picture,
// palette or video mode at any tick fails here, with the tick, the part of the show, the whole
// digest of this run and a PNG of its first differing frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/capture_options.h"
#include "app/contact_sheet.h"
#include "formats/png.h"
#include "hosts/headless/frame_digest.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "sequence/sequence.h"

namespace {

// A missing file gives no lines, which the baseline check catches as an empty digest.
std::vector<std::string> linesOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Difference {
    uint32_t tick = 0;  // 0: none
    std::string scene;
    std::string expected;
    std::string actual;
};

struct GoldenRun {
    std::vector<std::string> digest;  // this run's, a line a tick
    Difference first;
};

// Plays the run the capture's `args` describe, as frelkfest-capture plays it, comparing each
// tick's digest with `golden` as it comes; the first differing frame is written to `failures`.
GoldenRun playAgainst(const std::vector<std::string>& args, const std::vector<std::string>& golden,
                      const std::filesystem::path& failures) {
    std::string error;
    const std::optional<CaptureOptions> options = parseCaptureOptions(args, error);
    EXPECT_TRUE(options) << error;
    // A refused argument list gives an empty digest, and the run is then reported as differing in
    // its length.
    if (!options) return {};

    GoldenRun run;
    std::string scene;
    const auto frame = std::make_unique<IndexedFrame>();
    HeadlessOptions host;
    host.keys = scriptKeys(*options);
    host.timeOfDay = options->timeOfDay;
    // With toTick at 0 the show plays to its end.
    host.stopAfterTick = options->toTick;
    host.onScene = [&](const char* name) { scene = name; };
    host.onTickFrame = [&](const Display& display, uint32_t tick) {
        // Frames drawn after the last tick asked for are not part of the run's digest.
        if (options->toTick != 0 && tick > options->toTick) return;
        scanOut(display, *frame);
        std::string line = digestLine(tick, *frame);
        // getline strips the baseline's newlines, so this line has to lose its own to compare
        // equal.
        line.pop_back();  // the newline
        // Ticks start at 1, hence tick - 1. A tick past the baseline's end compares with "(no
        // frame)", so a run that is too long differs at its first extra tick.
        const std::string expected = tick <= golden.size() ? golden[tick - 1] : "(no frame)";
        // Only the first difference is kept and drawn as a PNG; later ticks still add to the
        // digest.
        if (run.first.tick == 0 && line != expected) {
            run.first = {tick, scene, expected, line};
            std::string pngError;
            const std::string name = "tick-" + std::to_string(tick) + "-actual.png";
            EXPECT_TRUE(writePng((failures / name).string(), rgbaImage(frameImage(*frame)), false,
                                 pngError))
                << pngError;
        }
        run.digest.push_back(std::move(line));
    };

    const std::filesystem::path home = std::filesystem::current_path();
    // The show is played from inside the data folder, and the working directory is put back
    // afterwards for the rest of the test.
    std::filesystem::current_path(FRELK_DATA_DIR);
    HeadlessHost headless(host);
    EXPECT_EQ(runMainFlow(headless, runShow), 0) << headless.err();
    std::filesystem::current_path(home);
    return run;
}

}  // namespace

TEST(GoldenFrames, EveryTickOfEachKeptRunShowsWhatTheBaselineShowed) {
    // Each kept run has a .args file holding the runner's arguments, one per line, and a .digest
    // file with one line per tick.
    for (const char* name : {"show", "keys"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path goldenFolder = FRELK_GOLDEN_DIR;
        const std::vector<std::string> args = linesOf(goldenFolder / (std::string(name) + ".args"));
        const std::vector<std::string> golden =
            linesOf(goldenFolder / (std::string(name) + ".digest"));
        ASSERT_FALSE(golden.empty()) << "no baseline: run scripts/rebaseline.sh";

        const std::filesystem::path failures =
            std::filesystem::path(FRELK_BINARY_DIR) / "golden-differences" / name;
        // Files from an earlier run are cleared. The folder is removed again when the run matches,
        // so only a differing run leaves files.
        std::filesystem::remove_all(failures);
        std::filesystem::create_directories(failures);
        const GoldenRun run = playAgainst(args, golden, failures);

        const bool same = run.digest == golden;
        if (same) {
            std::filesystem::remove_all(failures);
            continue;
        }
        std::ofstream actual(failures / "actual.digest");
        for (const std::string& line : run.digest) actual << line << '\n';
        const Difference& first = run.first;
        // A first.tick of 0 with the digests unequal means the run ended before the baseline did,
        // so the difference is reported as one of length.
        ADD_FAILURE() << "the run differs from tests/golden/" << name << ".digest"
                      << (first.tick != 0 ? " first at tick " + std::to_string(first.tick) +
                                                " in " + first.scene + ":\n  expected " +
                                                first.expected + "\n  actual   " + first.actual
                                          : std::string(" in its length: ") +
                                                std::to_string(run.digest.size()) + " ticks, " +
                                                std::to_string(golden.size()) + " expected")
                      << "\nThis run's digest and frame are in " << failures.string()
                      << "; scripts/rebaseline.sh --frame " << name << " TICK draws the expected"
                      << " frame from the baseline's commit, and scripts/rebaseline.sh makes this"
                      << " run the baseline when the change is meant.";
    }
}
