// The retrace-synchronised frame timer: it fires at 96.5 % of the frame length after the retrace
// it last synchronised to, then calls the pre-retrace callback just before the next retrace.
#pragma once

#include <cstdint>

using TimerCallback = void (*)();

// Times retrace start to retrace start in the current mode, in timer units (1193182 Hz).
int timerMeasureFrame(uint16_t* length);
// Callbacks from the next frame on. Only the pre-retrace callback is supported; the others must be
// null.
int timerStartFrameSync(uint16_t length, TimerCallback preRetrace, TimerCallback atRetrace,
                        TimerCallback inRetrace);
int timerStopFrameSync();
