// A real sound server for the real-time tests: PulseAudio with one null sink, private to the test,
// and a recording of what the sink plays, taken from its monitor with the moment each part of it
// was played.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

class SoundServer {
public:
    static constexpr uint32_t rate = 44100;  // 16-bit stereo

    // Starts the server and waits until it answers (up to 20 s).
    SoundServer();
    // Stops it by its own process id and removes its folder.
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool running() const { return ready_; }
    // What a program needs to play through this server and nowhere else.
    std::vector<std::string> environment() const;

private:
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> server_;
    bool ready_ = false;
};

// Everything the sink plays from the moment it starts, as 16-bit stereo frames packed as
// left | right << 16, with the steady-clock moment at which frame 0 was played.
class SoundRecording {
public:
    explicit SoundRecording(const SoundServer& server);
    ~SoundRecording();
    SoundRecording(const SoundRecording&) = delete;
    SoundRecording& operator=(const SoundRecording&) = delete;

    bool running() const { return recorder_ && recorder_->started(); }
    // The moment of the first frame that is not silent, once there is one.
    std::optional<std::chrono::steady_clock::time_point> firstSound();
    // Stops recording; the frames and their timing stay.
    void stop();

    // While recording: how many frames have come, and the newest `count` of them.
    int64_t recordedFrames();
    std::vector<uint32_t> newest(size_t count);

    const std::vector<uint32_t>& frames() const { return frames_; }
    // When frame `index` was played, worked out from when the parts of the recording arrived.
    std::chrono::steady_clock::time_point timeOf(int64_t index) const;
    // The frame being played at `time`.
    int64_t frameAt(std::chrono::steady_clock::time_point time) const;

private:
    void read(int fd);
    void fitTiming();

    std::unique_ptr<ChildProcess> recorder_;
    int pipe_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<uint32_t> frames_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::time_point::max();
    std::optional<int64_t> firstSound_;
    // When each part arrived, and the frames recorded by then.
    std::vector<std::pair<std::chrono::steady_clock::time_point, int64_t>> arrivals_;
    // Seconds from start_ to frame f: f / rate + lag_ + drift_ x f (until stop: f / rate).
    double lag_ = 0;
    double drift_ = 0;
};
