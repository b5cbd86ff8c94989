// The whole show headless on virtual time, from the generated data, writing nothing: the set-up
// answered with its defaults (the virtual mixer at 44.1 hz 16-bit stereo), every scene played to
// its end, the music mixed throughout. `realTime` is shown time over processor time: how many
// times faster than real time the show runs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "sequence/sequence.h"

namespace {

void wholeShow(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(FRELK_DATA_DIR);
    const KeyPress enter{scan::enter, 13};
    double shownSeconds = 0;
    for (auto _ : state) {
        HeadlessOptions options;
        // Sound card, mixing rate, output mode: each default confirmed, half a second apart.
        for (uint64_t answer = 1; answer <= 3; ++answer)
            options.keys.push_back({0, 35 * answer, enter});
        HeadlessHost host(options);
        if (runMainFlow(host, runShow) != 0) {
            state.SkipWithError(host.err().c_str());
            break;
        }
        shownSeconds += static_cast<double>(host.now()) / 1e9;
    }
    std::filesystem::current_path(previous);
    state.counters["realTime"] = benchmark::Counter(shownSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(wholeShow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
