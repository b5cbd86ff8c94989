// The real frelkfest, built as shipped, played in a real X server and watched from outside: the
// set-up screen, the still pictures at 4:3 with crisp pixels and black bars, a key that ends a
// scene, the closing line and status, and ending at once when the window is closed or the program
// interrupted.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "formats/png.h"
#include "show_reference.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A desktop on which the default window is 2 x 640x480.
constexpr int desktopWidth = 1600;
constexpr int desktopHeight = 1200;
constexpr const char* closingLine = "Frelkfest... Stick it in ya head\n";
constexpr double mode13hHz = 25'175'000.0 / (800 * 449);

struct Rect {
    int x, y, width, height;
};

// How far a screenshot is from the picture the sharp scaler makes of `frame` in `picture`.
struct PictureMatch {
    bool windowSize = false;   // the screenshot has the expected window size
    size_t barsNotBlack = 0;   // pixels outside the picture that are not black
    size_t pixelsOff = 0;      // picture pixels more than `tolerance` from the reference
    size_t unevenColumns = 0;  // groups of whole-factor columns that are not one colour
    int worst = 0;

    // Linear filtering on the graphics side rounds a little differently from the reference.
    static constexpr int tolerance = 3;
    bool matches() const {
        return windowSize && barsNotBlack == 0 && pixelsOff == 0 && unevenColumns == 0;
    }
};

int channelDifference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    }
    return worst;
}

PictureMatch matchPicture(const RgbImage& shot, int windowWidth, int windowHeight,
                          const RgbImage& frame, const Rect& picture) {
    PictureMatch match;
    match.windowSize = shot.width == windowWidth && shot.height == windowHeight;
    if (!match.windowSize) return match;
    RgbImage expected{picture.width, picture.height, {}};
    scaleSharp(frame, expected);
    // Where a whole number of window pixels makes one frame pixel across, they must be equal.
    const int factor = picture.width % frame.width == 0 ? picture.width / frame.width : 1;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t pixel = shot.pixels[size_t(y) * shot.width + x];
            const int px = x - picture.x;
            const int py = y - picture.y;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) {
                match.barsNotBlack += pixel != 0;
                continue;
            }
            const int difference =
                channelDifference(pixel, expected.pixels[size_t(py) * picture.width + px]);
            match.worst = std::max(match.worst, difference);
            match.pixelsOff += difference > PictureMatch::tolerance;
            if (factor > 1 && px % factor != 0) {
                match.unevenColumns += pixel != shot.pixels[size_t(y) * shot.width + x - 1];
            }
        }
    }
    return match;
}

std::string describe(const PictureMatch& match) {
    std::ostringstream text;
    text << "window size " << (match.windowSize ? "as expected" : "wrong") << ", "
         << match.barsNotBlack << " bar pixels not black, " << match.pixelsOff
         << " picture pixels off (worst by " << match.worst << "), " << match.unevenColumns
         << " uneven columns";
    return text.str();
}

// In a sanitizer build: the libraries SDL loads (D-Bus, the GL driver) keep allocations to the end
// that LeakSanitizer would report. The window host's own code is leak-checked by its unit tests.
std::string withoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0";
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One run of frelkfest in the X server, in the generated data folder.
class ShowInWindow {
public:
    ShowInWindow(const XServer& server, const std::string& name, const std::string& audioDriver)
        : server_(server),
          outputPath_(std::string(FRELK_BINARY_DIR) + "/e2e-" + name + ".out"),
          errorPath_(std::string(FRELK_BINARY_DIR) + "/e2e-" + name + ".err"),
          snapshotPrefix_(std::string(FRELK_BINARY_DIR) + "/e2e-" + name),
          process_(ChildOptions{{FRELKFEST_PATH},
                                {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                                 "SDL_AUDIODRIVER=" + audioDriver, withoutLeakCheck()},
                                FRELK_DATA_DIR,
                                outputPath_,
                                errorPath_,
                                -1}) {
        if (process_.started()) window_ = server.findWindow("Frelkfest", 30s).value_or("");
    }

    // Processor time over wall time since the start, once the program has ended.
    double processorShare() const {
        const rusage& usage = process_.usage();
        const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        return cpu / std::chrono::duration<double>(Clock::now() - started_).count();
    }

    bool hasWindow() const { return !window_.empty(); }
    const std::string& window() const { return window_; }
    ChildProcess& process() { return process_; }
    std::string out() const { return readFile(outputPath_); }
    std::string err() const { return readFile(errorPath_); }

    // Polls the window until it shows `frame` in `picture`, or `timeout` has passed. A failure
    // leaves the last screenshot beside the test's output for a person to look at.
    PictureMatch waitForPicture(const RgbImage& frame, int windowWidth, int windowHeight,
                                const Rect& picture, std::chrono::milliseconds timeout,
                                const std::string& label) {
        const Clock::time_point deadline = Clock::now() + timeout;
        PictureMatch match;
        RgbImage last;
        do {
            if (std::optional<RgbImage> shot = server_.screenshot(window_)) {
                match = matchPicture(*shot, windowWidth, windowHeight, frame, picture);
                if (match.matches()) {
                    std::printf("%s: %s\n", label.c_str(), describe(match).c_str());
                    return match;
                }
                last = std::move(*shot);
            }
            std::this_thread::sleep_for(100ms);
        } while (Clock::now() < deadline && !process_.waitFor(0ms));
        std::string ignored;
        if (last.width > 0)
            writePng(snapshotPrefix_ + "-" + label + ".png", rgbaImage(last), false, ignored);
        return match;
    }

private:
    const XServer& server_;
    const Clock::time_point started_ = Clock::now();
    std::string outputPath_;
    std::string errorPath_;
    std::string snapshotPrefix_;
    ChildProcess process_;
    std::string window_;
};

std::chrono::milliseconds secondsOf13h(uint64_t retraces) {
    return std::chrono::milliseconds(static_cast<int64_t>(retraces * 1000 / mode13hHz));
}

class WindowedShow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.running()) << "Xvfb did not start (scripts/setup.sh installs xvfb)";
    }
    XServer server_{desktopWidth, desktopHeight};
};

}  // namespace

// The whole show, as a person sees it on a 1600x1200 desktop with no sound card.
TEST_F(WindowedShow, PlaysTheWholeShowAt4By3WithCrispPixelsAndEndsWithTheClosingLine) {
    const ShowReference plain = playReference(FRELK_DATA_DIR);
    ASSERT_EQ(plain.status, 0);
    // The four pictures held for seconds: presents, title, abomination, closing.
    ASSERT_EQ(plain.stills.size(), 4u);
    const StillPicture& title = plain.stills[1];
    // Space while the title is held waits for the next scene that reads keys, the rings, and
    // ends it at its first look; the reference run pressed it in the middle of the title.
    const ShowReference keyed =
        playReference(FRELK_DATA_DIR, (title.firstTick + title.lastTick) / 2);
    ASSERT_EQ(keyed.stills.size(), 4u);
    const uint64_t keyedGap = keyed.stills[2].firstRetrace - keyed.stills[1].firstRetrace;
    const uint64_t plainGap = plain.stills[2].firstRetrace - plain.stills[1].firstRetrace;
    ASSERT_GT(plainGap, keyedGap + 700) << "the key no longer shortens the show by ten seconds";

    // No sound card: SDL is pointed at an audio driver that does not exist, so it finds no
    // output and the set-up offers "No Sound" alone, as on a machine without one.
    ShowInWindow run(server_, "full", "none");
    ASSERT_TRUE(run.hasWindow()) << run.err();
    const Rect full{0, 0, 1280, 960};

    // The set-up screen in text mode, shown while the frame clock is stopped.
    PictureMatch match = run.waitForPicture(plain.setupScreen, 1280, 960, full, 30s, "setup");
    ASSERT_TRUE(match.matches()) << "set-up screen: " << describe(match);
    ASSERT_TRUE(server_.pressKeys(run.window(), {"Return"}));

    match = run.waitForPicture(plain.stills[0].frame, 1280, 960, full, 60s, "presents");
    ASSERT_TRUE(match.matches()) << "first picture: " << describe(match);

    match = run.waitForPicture(title.frame, 1280, 960, full, 60s, "title");
    ASSERT_TRUE(match.matches()) << "title: " << describe(match);
    ASSERT_TRUE(server_.pressKeys(run.window(), {"space"}));
    const Clock::time_point titleSeen = Clock::now();

    // Wider than 4:3: bars left and right, and the window keeps this size from now on.
    ASSERT_TRUE(server_.resize(run.window(), 1500, 960));
    const Rect pillarbox{110, 0, 1280, 960};
    // Sooner than the show could get there with the rings played to their end.
    const std::chrono::milliseconds byKey = secondsOf13h(keyedGap + (plainGap - keyedGap) / 2);
    match = run.waitForPicture(plain.stills[2].frame, 1500, 960, pillarbox, byKey, "abomination");
    ASSERT_TRUE(match.matches()) << "third picture: " << describe(match);
    EXPECT_LT(Clock::now() - titleSeen, byKey);

    // Taller than 4:3: bars above and below, through the scroller's mode 12h and back.
    ASSERT_TRUE(server_.resize(run.window(), 1280, 1100));
    const Rect letterbox{0, 70, 1280, 960};
    match = run.waitForPicture(plain.stills[3].frame, 1280, 1100, letterbox, 300s, "closing");
    ASSERT_TRUE(match.matches()) << "closing picture: " << describe(match);

    const std::optional<int> status = run.process().waitFor(60s);
    ASSERT_TRUE(status.has_value()) << "frelkfest did not end after the closing picture";
    EXPECT_EQ(*status, 0) << run.err();
    EXPECT_EQ(run.out(), closingLine);
    // Xvfb has no graphics card: Mesa's software rasteriser draws every presented frame on the
    // processor, about half a core here. A wait that spun instead of sleeping would add a whole
    // core of its own.
    const double share = run.processorShare();
    std::printf("frelkfest used %.0f %% of one core over the run\n", share * 100);
    RecordProperty("processor_share", std::to_string(share));
    EXPECT_LT(share, 1.0) << "frelkfest keeps a processor busy: does a wait spin?";
}

// Closing the window in the middle of the show, with music playing on a sound output, or another
// program destroying it: the show ends at once, as if it had been closed.
TEST_F(WindowedShow, ClosingOrDestroyingTheWindowEndsTheShowAtOnce) {
    const ShowReference plain = playReference(FRELK_DATA_DIR);
    ASSERT_FALSE(plain.stills.empty());
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        // SDL's dummy driver opens like a real sound card: the set-up lists it first, and the
        // music plays through the output's own thread until the window closes.
        ShowInWindow run(server_, destroy ? "destroy" : "close", "dummy");
        ASSERT_TRUE(run.hasWindow()) << run.err();
        ASSERT_TRUE(server_.pressKeys(run.window(), {"Return", "Return", "Return"}));
        const PictureMatch match = run.waitForPicture(plain.stills[0].frame, 1280, 960,
                                                      {0, 0, 1280, 960}, 60s, "presents");
        ASSERT_TRUE(match.matches()) << describe(match);

        ASSERT_TRUE(destroy ? server_.destroy(run.window()) : server_.close(run.window()));
        const std::optional<int> status = run.process().waitFor(2s);
        ASSERT_TRUE(status.has_value()) << "frelkfest still runs 2 s after its window went";
        EXPECT_EQ(*status, 0);
        EXPECT_FALSE(run.process().groupAlive());
        EXPECT_EQ(run.out(), "");
        EXPECT_EQ(run.err(), "");
    }
}

// Ctrl+C in the terminal, or another signal that ends programs, during the set-up screens: the
// status a shell reports for a process that signal ended.
TEST_F(WindowedShow, EndingSignalsEndTheShowAtOnce) {
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}}) {
        ShowInWindow run(server_, "signal-" + std::to_string(signal), "dummy");
        ASSERT_TRUE(run.hasWindow()) << run.err();
        run.process().signal(signal);
        const std::optional<int> ended = run.process().waitFor(2s);
        ASSERT_TRUE(ended.has_value()) << "frelkfest still runs 2 s after signal " << signal;
        EXPECT_EQ(*ended, status) << "signal " << signal;
        EXPECT_FALSE(run.process().groupAlive());
    }
}

// Where no display can be reached there is nothing to show: a message and a status of its own.
TEST(WindowlessShow, EndsWithStatus2AndSaysWhy) {
    const std::string err = std::string(FRELK_BINARY_DIR) + "/e2e-nowindow.err";
    ChildProcess run(ChildOptions{
        .args = {FRELKFEST_PATH},
        .environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", withoutLeakCheck()},
        .directory = FRELK_DATA_DIR,
        .errorPath = err});
    const std::optional<int> status = run.waitFor(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(readFile(err).rfind("Frelkfest: no window can be opened here: ", 0), 0u)
        << readFile(err);
}
