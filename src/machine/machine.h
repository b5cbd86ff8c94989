// The emulated machine a run of the show owns, and the services that tie it to its host: sync
// points, retrace waits, the frame timer, ending the program.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string_view>

#include "machine/blocks.h"
#include "machine/display.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/run_locals.h"

using ShutdownHook = void (*)();

struct FrameTimerState {
    bool running = false;
    uint16_t length = 0;        // in timer units (1193182 Hz)
    Nanos lastTickRetrace = 0;  // the retrace the current period counts from
    void (*preRetrace)() = nullptr;
    uint32_t ticks = 0;  // pre-retrace callbacks made so far
};

struct Machine {
    Host* host = nullptr;
    Display display;
    KeyBuffer keys;
    FrameTimerState timer;

    Nanos modeStart = 0;           // when the current mode's retrace schedule began
    uint64_t nextRetrace = 0;      // index of the next retrace in that schedule
    bool latchPending = false;     // a tick was delivered; its retrace is latched at the next sync
    uint64_t retracesLatched = 0;  // every retrace since the run began
    ShutdownHook shutdownHooks[4] = {};
    BlockCounts blocks;
    RunLocals locals;  // the upper layers' state for this run
};

// The machine of the run in progress: only the main flow, and what its host calls back while it
// runs, touch it.
Machine& machine();

// Everything one run owns: made for the run, destroyed when it ends.
template <class T>
T& runLocal() {
    return machine().locals.get<T>();
}

// Runs `mainFlow` on a machine made for it, bound to `host`, and returns its exit status: 0 when
// it returns, or the status handed to exitProgram. Shutdown hooks run on every exit, last added
// first; then the run's locals are destroyed, `atEnd` (when given) sees the machine as the run
// left it, and the machine is gone.
int runMainFlow(Host& host, const std::function<void()>& mainFlow,
                const std::function<void(const Machine&)>& atEnd = {});

// Ends the main flow at once with `status`: unwinds it, so blocks are released and shutdown hooks
// run, then the host gets the status.
[[noreturn]] void exitProgram(int status);

// Registered by a subsystem that must be shut down on every exit (the music kit). Adding the same
// hook twice keeps one entry.
void addShutdownHook(ShutdownHook hook);
void removeShutdownHook(ShutdownHook hook);

// A sync point: delivers the frame-timer ticks and retrace latches whose time has come and polls
// the host's input. At most one tick is delivered per call, so the main flow sees every tick.
void syncPoint();

// Sleeps until the next retrace event (a tick or a latch) and services it.
void waitRetraceEvent();

// Waits until the next vertical retrace has started (what polling port 3DAh does). Works with
// the frame timer stopped; the set-up screens and the timer measurement use it.
void waitVerticalRetrace();

// Retrace period of a mode in nanoseconds for retrace `index` counted from the mode set.
Nanos retraceTime(VideoMode mode, uint64_t index);
// Frame length of a mode in timer units, rounded: 17024 (13h, 03h), 19906 (12h).
uint16_t frameLengthUnits(VideoMode mode);

// Tells the host which part of the show begins; changes nothing in the machine.
void markScene(const char* name);

// Time of day in seconds, from the host.
std::time_t timeOfDay();
void writeStdout(std::string_view text);
void writeStderr(std::string_view text);
