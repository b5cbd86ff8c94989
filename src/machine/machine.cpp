#include "machine/machine.h"

#include <algorithm>
#include <memory>

#include "machine/vga.h"

namespace {

// The run in progress: owned by runMainFlow, which points here for the services below.
Machine* running = nullptr;

struct ProgramExit {
    int status;
};

struct ModeTiming {
    int64_t dotClockHz;
    int64_t dotsPerFrame;  // horizontal total x vertical total
};

ModeTiming modeTiming(VideoMode mode) {
    switch (mode) {
        case VideoMode::text80x25:
            return {28'322'000, 900 * 449};
        case VideoMode::planar640x480:
            return {25'175'000, 800 * 525};
        case VideoMode::chunky320x200:
            break;
    }
    return {25'175'000, 800 * 449};
}

constexpr int64_t timerHz = 1'193'182;

// The frame timer fires at 96.5 % of its length after the retrace it counts from; the tick then
// belongs to the first retrace that starts after that moment.
Nanos timerThreshold(uint16_t length) {
    return static_cast<Nanos>(length) * 965'000'000 / timerHz;
}

Nanos nextRetraceTime(const Machine& m) {
    return m.modeStart + retraceTime(m.display.mode, m.nextRetrace);
}

void latch(Machine& m, bool ticked) {
    latchRetrace(m.display);
    ++m.retracesLatched;
    m.host->latchFrame(m.display, ticked, m.timer.ticks);
}

void flushPendingLatch(Machine& m) {
    if (m.latchPending) {
        m.latchPending = false;
        latch(m, true);
    }
}

// Delivers what has come by `now`, oldest first. A tick is announced before its retrace is
// latched, and the latch waits for the next sync point: whatever the main flow does right after a
// tick (a palette upload) shows in the frame that follows, as it does on the real machine.
void serviceRetraces(Machine& m, Nanos now) {
    flushPendingLatch(m);
    for (Nanos t = nextRetraceTime(m); t <= now; t = nextRetraceTime(m)) {
        ++m.nextRetrace;
        FrameTimerState& timer = m.timer;
        if (timer.running && t >= timer.lastTickRetrace + timerThreshold(timer.length)) {
            timer.lastTickRetrace = t;
            ++timer.ticks;
            timer.preRetrace();
            m.latchPending = true;
            return;
        }
        latch(m, false);
    }
}

}  // namespace

Machine& machine() {
    return *running;
}

Nanos retraceTime(VideoMode mode, uint64_t index) {
    // Exact integer time of retrace `index` after a mode set, so long runs never drift: split
    // the dot count so the nanosecond product cannot overflow.
    const ModeTiming timing = modeTiming(mode);
    const int64_t dots = static_cast<int64_t>(index + 1) * timing.dotsPerFrame;
    const int64_t seconds = dots / timing.dotClockHz;
    const int64_t rest = dots % timing.dotClockHz;
    return seconds * nanosPerSecond + rest * nanosPerSecond / timing.dotClockHz;
}

uint16_t frameLengthUnits(VideoMode mode) {
    const ModeTiming timing = modeTiming(mode);
    const int64_t units2 = 2 * timing.dotsPerFrame * timerHz / timing.dotClockHz;
    return static_cast<uint16_t>((units2 + 1) / 2);
}

int runMainFlow(Host& host, const std::function<void()>& mainFlow,
                const std::function<void(const Machine&)>& atEnd) {
    // Large (the display's memory): on the heap, once a run.
    const auto owned = std::make_unique<Machine>();
    Machine& m = *owned;
    Machine* const outer = running;
    running = &m;
    m.host = &host;
    resetDisplay(m.display, VideoMode::text80x25);
    m.modeStart = host.now();

    int status = 0;
    try {
        mainFlow();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    flushPendingLatch(m);  // the frame after the last tick is still shown
    // The kit and the timer never outlive the main flow, whichever way it ended.
    m.timer = FrameTimerState{};
    for (int i = std::size(m.shutdownHooks) - 1; i >= 0; --i) {
        if (ShutdownHook hook = m.shutdownHooks[i]) {
            m.shutdownHooks[i] = nullptr;
            try {
                hook();
            } catch (const ProgramExit& exit) {
                status = exit.status;
            }
        }
    }
    m.locals.clear();
    if (atEnd) atEnd(m);
    running = outer;
    return status;
}

void exitProgram(int status) {
    throw ProgramExit{status};
}

void addShutdownHook(ShutdownHook hook) {
    ShutdownHook* hooks = running->shutdownHooks;
    ShutdownHook* end = hooks + std::size(running->shutdownHooks);
    if (std::find(hooks, end, hook) != end) return;
    ShutdownHook* slot = std::find(hooks, end, nullptr);
    if (slot != end) *slot = hook;
}

void removeShutdownHook(ShutdownHook hook) {
    for (ShutdownHook& slot : running->shutdownHooks) {
        if (slot == hook) slot = nullptr;
    }
}

void syncPoint() {
    Machine& m = *running;
    serviceRetraces(m, m.host->now());
    if (std::optional<int> status = m.host->pollInput(m.keys, m.timer.ticks)) {
        exitProgram(*status);
    }
}

void waitRetraceEvent() {
    Machine& m = *running;
    flushPendingLatch(m);
    m.host->sleepUntil(nextRetraceTime(m));
    syncPoint();
}

void waitVerticalRetrace() {
    Machine& m = *running;
    // A retrace whose latch is still pending has already begun: wait for the one after it.
    const uint64_t target = m.retracesLatched + (m.latchPending ? 2 : 1);
    while (m.retracesLatched < target) waitRetraceEvent();
}

void setVideoMode(VideoMode mode) {
    Machine& m = *running;
    flushPendingLatch(m);
    resetDisplay(m.display, mode);
    m.modeStart = m.host->now();
    m.nextRetrace = 0;
}

void markScene(const char* name) {
    running->host->sceneStarted(name);
}

std::time_t timeOfDay() {
    return running->host->timeOfDay();
}
void writeStdout(std::string_view text) {
    running->host->writeOut(text);
}
void writeStderr(std::string_view text) {
    running->host->writeErr(text);
}
