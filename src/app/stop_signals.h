// The signals that end the capture runner early: SIGINT, SIGTERM and SIGHUP. They are caught so the
// runner can stop ffmpeg and remove its unfinished files before it ends with 128 + the signal's
// number; blocking calls they interrupt return, and the runner then stops.
#pragma once

// Installs the handlers (without SA_RESTART, so a blocked call returns) and ignores SIGPIPE, so a
// write to an ffmpeg that has gone away fails instead of ending the runner.
void catchStopSignals();
// The number of the first of them caught, 0 while none was.
int caughtStopSignal();
