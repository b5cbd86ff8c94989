#include "machine/frame_timer.h"

#include "machine/machine.h"

int timerMeasureFrame(uint16_t* length) {
    // Times retrace to retrace, twice, the way the kit measures on hardware; the emulated beam
    // keeps exact time, so the two measurements always agree.
    for (int i = 0; i < 3; ++i) waitVerticalRetrace();
    *length = frameLengthUnits(machine().display.mode);
    return 0;
}

int timerStartFrameSync(uint16_t length, TimerCallback preRetrace, TimerCallback atRetrace,
                        TimerCallback inRetrace) {
    Machine& m = machine();
    if (length == 0 || preRetrace == nullptr || atRetrace != nullptr || inRetrace != nullptr) {
        return 22;  // "Invalid function arguments"
    }
    syncPoint();
    FrameTimerState& timer = m.timer;
    timer.running = true;
    timer.length = length;
    timer.preRetrace = preRetrace;
    // Count from the retrace that has just passed: the first tick comes before the next one.
    timer.lastTickRetrace = m.nextRetrace == 0
                                ? m.modeStart
                                : m.modeStart + retraceTime(m.display.mode, m.nextRetrace - 1);
    return 0;
}

int timerStopFrameSync() {
    Machine& m = machine();
    m.timer.running = false;
    m.timer.preRetrace = nullptr;
    return 0;
}
