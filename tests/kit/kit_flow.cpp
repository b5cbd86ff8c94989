/*
 * Helpers for the kit tests that run the music kit on the headless host. runKitFlow builds
 * headless options that keep the audio and schedule each key four retraces after the last, runs
 * the body through runFlow, and returns the status, error text, mixed samples, audio format and
 * blocks left. advanceSeconds and mixedFrames work only inside a running body, through
 * waitVerticalRetrace and headlessHost(). ScratchDirectory switches the working directory to a
 * fresh temporary one for its lifetime, and the file and peak helpers read fixtures and measure
 * the mixed output.
 */
#include "kit_flow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/flow_run.h"

FlowRun runKitFlow(void (*body)(), const std::vector<KeyPress>& keys) {
    HeadlessOptions options;
    options.keepAudio = true;
    // One key every few retraces, as a person types: each screen is shown before its answer.
    uint64_t retrace = 0;
    // The first key lands on retrace 4, then 8, 12 and so on, because the running total is
    // increased before it is stored.
    for (const KeyPress& key : keys) options.keys.push_back({.retrace = retrace += 4, .key = key});
    const FlowEnd end = runFlow(body, std::move(options));
    return {end.status, end.err, end.host->audio(), end.host->audioFormat(), end.blocksLeft};
}

void advanceSeconds(double seconds) {
    // Text mode retraces come 70.086 times a second.
    const long retraces = std::lround(seconds * 70.086);
    for (long i = 0; i < retraces; ++i) waitVerticalRetrace();
}

size_t mixedFrames() {
    const HeadlessHost& host = headlessHost();
    // The host's audio holds interleaved samples, so dividing by the channel count gives frames;
    // 88200 stereo samples are 44100 frames.
    return host.audio().size() / host.audioFormat().channels;
}

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
    // mkdtemp rewrites the six X's in place, so the pattern must be a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "frelk_kit_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a scratch directory";
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    // The old directory is restored first, so the directory being removed is no longer the working
    // one; the error_code overload keeps remove_all from throwing inside a destructor.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path s3mTestData() {
    return std::filesystem::path(FRELK_SHARED_TESTDATA) / "s3m";
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

int16_t peakOf(std::span<const int16_t> samples) {
    int32_t peak = 0;
    // Widening to int32 before abs lets -32768 become 32768, which the final min brings back to
    // 32767.
    for (int16_t sample : samples) peak = std::max(peak, std::abs(int32_t{sample}));
    return static_cast<int16_t>(std::min(peak, int32_t{INT16_MAX}));
}
