// What one headless run of the show writes: snapshots, the digest, the video, progress.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/capture_options.h"
#include "app/video_capture.h"
#include "platform/scanout.h"

struct ScenePeriod {
    std::string name;
    uint32_t firstTick = 0;
    uint32_t lastTick = 0;
};

struct CaptureSession {
    const CaptureOptions& options;
    std::FILE* digest = nullptr;
    std::unique_ptr<IndexedFrame> frame = std::make_unique<IndexedFrame>();
    std::optional<VideoCapture> video;
    Nanos videoStart = -1;  // when the first captured frame was shown
    uint64_t retraces = 0;
    uint32_t ticks = 0;
    Nanos shownTime = 0;  // virtual time of the last tick
    std::vector<ScenePeriod> scenes;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastProgress = wallStart;
    std::string error;

    explicit CaptureSession(const CaptureOptions& runOptions) : options(runOptions) {}
};

// Opens the digest and starts the video encoder as the options ask; false with `error` set.
bool openCaptureSession(CaptureSession& session);
HeadlessOptions captureHostOptions(CaptureSession& session);
// Closes the digest, ends the scene list, finishes the video with the music of `host`.
bool closeCaptureSession(CaptureSession& session, HeadlessHost& host);
