// The headless host as the capture runner drives it: the run ends at the next sync point once
// the capture cannot go on (an output failed) or a stop signal came, with the runner's status for
// that, and otherwise exactly as the headless host runs it.
#pragma once

#include <optional>
#include <string>

#include "app/stop_signals.h"
#include "hosts/headless/headless_host.h"

// The runner's status when an output fails.
inline constexpr int outputFailureStatus = 2;

class CaptureHost final : public Host {
public:
    // `error` is the capture's: empty while every output is fine.
    CaptureHost(HeadlessHost& host, const std::string& error) : host_(host), error_(error) {}

    std::optional<int> pollInput(KeyBuffer& keys, uint32_t ticks) override {
        if (const int signal = caughtStopSignal()) return 128 + signal;
        if (!error_.empty()) return outputFailureStatus;
        return host_.pollInput(keys, ticks);
    }
    Nanos now() override { return host_.now(); }
    void sleepUntil(Nanos deadline) override { host_.sleepUntil(deadline); }
    void latchFrame(const Display& display, bool ticked, uint32_t ticks) override {
        host_.latchFrame(display, ticked, ticks);
    }
    std::time_t timeOfDay() override { return host_.timeOfDay(); }
    void writeOut(std::string_view text) override { host_.writeOut(text); }
    void writeErr(std::string_view text) override { host_.writeErr(text); }
    void sceneStarted(const char* name) override { host_.sceneStarted(name); }
    std::span<AudioOutput* const> audioOutputs() override { return host_.audioOutputs(); }

private:
    HeadlessHost& host_;
    const std::string& error_;
};
