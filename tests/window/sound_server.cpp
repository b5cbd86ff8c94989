/*
 * Runs a private PulseAudio daemon with one null sink in a fresh temporary folder, and records
 * what that sink plays by running parec on its monitor. The SoundServer constructor starts the
 * daemon and polls its Unix socket until it accepts connections, and environment() gives client
 * programs the variables that point them at it. SoundRecording pipes parec's raw output to a
 * reader thread, which appends packed frames under mutex_ and notes when each read arrived. Call
 * stop() before relying on timeOf or frameAt for the fitted timing: until then they use plain
 * frame counts at the rate from start_.
 */
#include "sound_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>

namespace {

using Clock = std::chrono::steady_clock;

// The server's null sink, the clients' PULSE_SINK and the recorder's ".monitor" device all use
// this one name.
constexpr const char* sinkName = "frelk";

std::string socketPath(const std::filesystem::path& folder) {
    return (folder / "native").string();
}

// True only if a connection to the socket succeeds; the path is cut one byte short of sun_path so
// it stays zero-terminated.
bool answers(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace

SoundServer::SoundServer() {
    char pattern[] = "/tmp/frelk-sound-XXXXXX";
    // When this fails, folder_ stays empty, server_ stays null and ready_ stays false, so the
    // destructor removes nothing.
    if (mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    // Every home, config, runtime and state variable points into the private folder, so the daemon
    // reads no user settings and its files go when the folder is removed.
    const std::string folder = folder_.string();
    // As a desktop runs it: with real-time priority for its own threads where it may have it.
    server_ = std::make_unique<ChildProcess>(ChildOptions{
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
         "--realtime=yes", "--high-priority=yes", "--log-target=stderr", "--log-level=error", "-L",
         std::string("module-null-sink sink_name=") + sinkName +
             " rate=44100 format=s16le channels=2",
         "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socketPath(folder_)},
        {"HOME=" + folder, "XDG_RUNTIME_DIR=" + folder, "XDG_CONFIG_HOME=" + folder,
         "PULSE_RUNTIME_PATH=" + folder, "PULSE_STATE_PATH=" + folder},
        {},
        {},
        (folder_ / "server.log").string()});
    if (!server_->started()) return;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    // Polls every 20 ms. ready_ keeps the last answer, so it is false if the 20 s pass without
    // one.
    while (!(ready_ = answers(socketPath(folder_))) && Clock::now() < deadline) {
        // A status back from waitFor means the daemon has exited, so waiting longer is pointless.
        if (server_->waitFor(std::chrono::milliseconds(20))) return;  // it gave up
    }
}

SoundServer::~SoundServer() {
    if (server_) {
        server_->signal(SIGTERM);
        server_->waitFor(std::chrono::seconds(10));
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> SoundServer::environment() const {
    const std::string folder = folder_.string();
    return {"PULSE_SERVER=unix:" + socketPath(folder_), "PULSE_SINK=" + std::string(sinkName),
            "HOME=" + folder, "XDG_CONFIG_HOME=" + folder, "PULSE_RUNTIME_PATH=" + folder};
}

SoundRecording::SoundRecording(const SoundServer& server) {
    int fds[2];
    // Without a pipe there is no recorder and no reader thread, so running() reports false.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The recorder is the test's instrument: it reads with real-time priority where it may (below
    // the server's own), so the load the test puts on the machine does not blur when each part
    // was played.
    std::vector<std::string> args{"parec",
                                  "--raw",
                                  "--format=s16le",
                                  "--channels=2",
                                  "--rate=44100",
                                  "--latency-msec=5",
                                  "-d",
                                  std::string(sinkName) + ".monitor"};
    // As root, chrt runs parec under the FIFO scheduler at priority 3.
    if (geteuid() == 0) args.insert(args.begin(), {"chrt", "-f", "3"});
    recorder_ = std::make_unique<ChildProcess>(
        ChildOptions{args, server.environment(), {}, {}, {}, -1, fds[1]});
    // The parent must drop the write end, or the reader would never see end of file once parec
    // exits.
    close(fds[1]);
    pipe_ = fds[0];
    reader_ = std::thread([this] { read(pipe_); });
}

SoundRecording::~SoundRecording() {
    stop();
}

void SoundRecording::read(int fd) {
    std::vector<uint8_t> buffer(4096);
    size_t carried = 0;  // bytes of an incomplete frame
    for (;;) {
        // Reads in after any carried bytes, completing a frame split across reads. For example,
        // 4090 bytes give 1022 frames and carry 2 bytes to the front.
        const ssize_t got = ::read(fd, buffer.data() + carried, buffer.size() - carried);
        const Clock::time_point arrived = Clock::now();
        if (got <= 0) return;
        const size_t bytes = carried + static_cast<size_t>(got);
        const std::lock_guard lock(mutex_);
        for (size_t at = 0; at + 4 <= bytes; at += 4) {
            uint32_t frame = 0;
            std::memcpy(&frame, &buffer[at], 4);
            // Silence is an all-zero frame, so the first nonzero frame marks the first sound.
            if (frame != 0 && !firstSound_) firstSound_ = static_cast<int64_t>(frames_.size());
            frames_.push_back(frame);
        }
        carried = bytes % 4;
        std::memmove(buffer.data(), buffer.data() + bytes - carried, carried);
        // A part cannot arrive before it is played, so arrival time minus the duration of every
        // frame so far bounds frame 0's moment from above. The minimum over all reads keeps the
        // tightest bound: 44100 frames arriving at t give t − 1 s.
        const auto played = std::chrono::nanoseconds(static_cast<int64_t>(frames_.size()) *
                                                     1'000'000'000 / SoundServer::rate);
        start_ = std::min(start_, arrived - played);
        arrivals_.push_back({arrived, static_cast<int64_t>(frames_.size())});
    }
}

std::optional<Clock::time_point> SoundRecording::firstSound() {
    const std::lock_guard lock(mutex_);
    if (!firstSound_) return std::nullopt;
    return timeOf(*firstSound_);
}

int64_t SoundRecording::recordedFrames() {
    const std::lock_guard lock(mutex_);
    return static_cast<int64_t>(frames_.size());
}

std::vector<uint32_t> SoundRecording::newest(size_t count) {
    const std::lock_guard lock(mutex_);
    const size_t taken = std::min(count, frames_.size());
    return {frames_.end() - static_cast<std::ptrdiff_t>(taken), frames_.end()};
}

void SoundRecording::stop() {
    // Order matters: parec's exit closes the pipe, so the blocked read returns and the join can
    // finish. The read end is closed only after that, and the fit runs once arrivals_ no longer
    // changes.
    if (recorder_) recorder_->signal(SIGTERM);
    if (reader_.joinable()) reader_.join();
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    if (recorder_) recorder_->waitFor(std::chrono::seconds(10));
    fitTiming();
}

// The sound server's clock and this machine's steady clock run at rates a little apart (two
// hundred parts in a million here), which over minutes adds up to frames. So the timing is a line,
// fitted through the earliest arrival of each few seconds: each part arrives a little after it
// was played, never before.
void SoundRecording::fitTiming() {
    constexpr size_t window = 400;                    // parts, a few seconds
    std::vector<std::pair<double, double>> earliest;  // frame, seconds after start_
    // Only whole windows count; a shorter tail of arrivals is left out.
    for (size_t first = 0; first + window <= arrivals_.size(); first += window) {
        double best = std::numeric_limits<double>::max();
        double frame = 0;
        for (size_t i = first; i < first + window; ++i) {
            const auto [arrived, frames] = arrivals_[i];
            // How far this arrival lies after the pure-rate line; the smallest lag in a window is
            // the part that was delayed least.
            const double lag = std::chrono::duration<double>(arrived - start_).count() -
                               double(frames) / SoundServer::rate;
            if (lag < best) {
                best = lag;
                frame = double(frames);
            }
        }
        earliest.emplace_back(frame, best);
    }
    // With fewer than 800 arrivals, lag_ and drift_ stay zero and the timing stays at frames over
    // the rate.
    if (earliest.size() < 2) return;
    double meanFrame = 0, meanLag = 0;
    for (const auto& [frame, lag] : earliest) {
        meanFrame += frame / double(earliest.size());
        meanLag += lag / double(earliest.size());
    }
    double covariance = 0, variance = 0;
    for (const auto& [frame, lag] : earliest) {
        covariance += (frame - meanFrame) * (lag - meanLag);
        variance += (frame - meanFrame) * (frame - meanFrame);
    }
    // This is the least-squares slope of lag against frame, in seconds per frame, and the next
    // line gives the intercept.
    drift_ = covariance / variance;
    lag_ = meanLag - drift_ * meanFrame;
}

Clock::time_point SoundRecording::timeOf(int64_t index) const {
    // Example: index 44100, lag_ 0.002 and drift_ 4.5e-9 give 1 + 0.002 + 0.000198 = 1.002198 s
    // after start_.
    const double seconds = double(index) / SoundServer::rate + lag_ + drift_ * double(index);
    return start_ + std::chrono::nanoseconds(static_cast<int64_t>(seconds * 1e9));
}

int64_t SoundRecording::frameAt(Clock::time_point time) const {
    const double seconds = std::chrono::duration<double>(time - start_).count() - lag_;
    // This inverts timeOf by solving seconds = f × (1/rate + drift_) for f. The result is
    // truncated, so any moment within a frame gives that frame.
    return static_cast<int64_t>(seconds / (1.0 / SoundServer::rate + drift_));
}
