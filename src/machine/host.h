// What a host (the window, or the headless virtual-time runner) provides to the emulated machine.
// The machine calls these only from the main flow.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string_view>

#include "machine/audio_output.h"
#include "machine/display.h"
#include "machine/keyboard.h"
#include "machine/nanos.h"

struct Host {
    virtual ~Host() = default;

    // The time source. A real host reads a steady clock and sleeps; a virtual host advances its
    // own time to the deadline at once (and mixes the audio belonging to the interval).
    virtual Nanos now() = 0;
    virtual void sleepUntil(Nanos deadline) = 0;

    // One vertical retrace: `display` is what the beam shows in the coming frame. `ticked` says
    // whether the frame timer ticked just before this retrace; `ticks` counts those ticks.
    virtual void latchFrame(const Display& display, bool ticked, uint32_t ticks) = 0;

    // Called at every sync point: moves key presses that have arrived into the buffer. Returns an
    // exit status when the run must end now (the window was closed, Ctrl+C, a headless run that
    // can no longer make progress): the main flow then ends with it.
    virtual std::optional<int> pollInput(KeyBuffer& keys, uint32_t ticks) = 0;

    virtual std::time_t timeOfDay() = 0;
    virtual void writeOut(std::string_view text) = 0;
    virtual void writeErr(std::string_view text) = 0;

    // The show announces each part as it begins (for progress lines and contact sheets).
    virtual void sceneStarted(const char* name) { (void)name; }

    // Sound outputs that can work here, best first. The music kit adds "No Sound".
    virtual std::span<AudioOutput* const> audioOutputs() = 0;
};
