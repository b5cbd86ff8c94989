// What one headless run of the show writes: snapshots, the digest, the music, the video, the
// contact sheet's file, progress.
//
// Every output is opened before the show starts, so one that cannot be written is refused before
// anything runs, and each is an output file (formats/output_file.h): it appears under its name
// only once complete. The first output that fails sets `error`, which ends the run at its next
// sync point (app/capture_host.h).
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/capture_options.h"
#include "app/video_capture.h"
#include "hosts/headless/wav_file.h"
#include "formats/output_file.h"
#include "hosts/scanout.h"

struct ScenePeriod {
    std::string name;
    uint32_t firstTick = 0;
    uint32_t lastTick = 0;
};

struct CaptureSession {
    const CaptureOptions& options;
    OutputFile digest;
    WavStream wav;
    OutputFile contactSheet;
    std::unique_ptr<IndexedFrame> frame = std::make_unique<IndexedFrame>();
    std::optional<VideoCapture> video;
    Nanos videoStart = -1;  // when the first captured frame was shown
    uint64_t retraces = 0;
    uint32_t ticks = 0;
    Nanos shownTime = 0;  // virtual time of the last tick
    std::vector<ScenePeriod> scenes;
    // Like git's, only where someone watches: on a terminal, never in a log.
    bool showProgress = false;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastProgress = wallStart;
    std::string error;

    explicit CaptureSession(const CaptureOptions& runOptions) : options(runOptions) {}
};

// Checks and opens every output and starts the video encoder; false with `error` set.
bool openCaptureSession(CaptureSession& session);
HeadlessOptions captureHostOptions(CaptureSession& session);
// The progress line's last state, and the end of its line.
void endProgress(CaptureSession& session);
// Finishes the digest, the music and the video, with the audio format of `host`; false with
// `error` set.
bool closeCaptureSession(CaptureSession& session, HeadlessHost& host);
// Stops the encoder and removes every output that is not complete; finished ones stay.
void abandonCaptureSession(CaptureSession& session);
// A warning on standard error for each asked snapshot the run never came to.
void warnUnreachedSnapshots(const CaptureSession& session);
