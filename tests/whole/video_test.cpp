// Video capture end to end: the real runner, checked with ffprobe and ffmpeg's own decoder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[65536];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    const int wait = pclose(pipe);
    if (status) *status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return out;
}

int capture(const std::string& arguments) {
    int status = -1;
    run(std::string(FRELK_CAPTURE) + " --quiet --data " FRELK_DATA_DIR " " + arguments +
            " >/dev/null 2>&1",
        &status);
    return status;
}

std::string probe(const std::string& file, const std::string& stream, const std::string& entries) {
    return run("ffprobe -v error -select_streams " + stream +
               " -count_frames -show_entries stream=" + entries + " -of default=nw=1:nk=1 " + file);
}

}  // namespace

TEST(Video, AShortRangeHasItsFramesAtTheirOwnRateWithMusicAndA43Picture) {
    TempDir dir;
    ASSERT_EQ(capture("--to 140 --video short.mkv --video-format lossless --height 240"), 0);
    // Ticks 1 to 140 in mode 13h: one frame each, 70.086 a second.
    EXPECT_EQ(probe("short.mkv", "v:0", "width,height,nb_read_frames"), "320\n240\n140\n");
    const double duration =
        std::stod(run("ffprobe -v error -show_entries format=duration "
                      "-of default=nw=1:nk=1 short.mkv"));
    EXPECT_NEAR(duration, 140 / 70.0863, 0.03);
    EXPECT_EQ(probe("short.mkv", "a:0", "codec_name,sample_rate,channels"), "flac\n44100\n2\n");

    ASSERT_EQ(capture("--to 140 --video fixed.mp4 --timing 60 --height 120"), 0);
    EXPECT_EQ(probe("fixed.mp4", "v:0", "codec_name,width,height,r_frame_rate"),
              "h264\n160\n120\n60/1\n");
}

TEST(Video, TheMusicStartsWithTheFirstFadeIn) {
    TempDir dir;
    ASSERT_EQ(capture("--to 70 --video sync.mkv --video-format lossless --height 200 --mono"), 0);
    // The first frame that is not black is the first fade-in step.
    const std::string frames = run("ffmpeg -v error -i sync.mkv -f rawvideo -pix_fmt gray -");
    const size_t frameBytes = 266 * 200;
    ASSERT_GE(frames.size(), 10 * frameBytes);
    size_t firstLit = 0;
    while (firstLit * frameBytes < frames.size()) {
        const std::string_view frame(frames.data() + firstLit * frameBytes, frameBytes);
        if (frame.find_first_not_of('\0') != std::string_view::npos) break;
        ++firstLit;
    }
    const double frameSeconds = 1 / 70.0863;
    const std::string audio = run("ffmpeg -v error -i sync.mkv -f s16le -ac 1 -");
    size_t onset = 0;
    const auto* samples = reinterpret_cast<const int16_t*>(audio.data());
    while (onset < audio.size() / 2 && std::abs(samples[onset]) < 64) ++onset;
    ASSERT_LT(onset, audio.size() / 2) << "no music in the capture";
    EXPECT_NEAR(onset / 44100.0, firstLit * frameSeconds, frameSeconds);
}

// The frames themselves are held to the golden digests; this is about the encoding: the same
// frames and music make the same file. Up to the burst: a mode change, fades and the music.
TEST(Video, APartOfTheShowIsTheSameWhenCapturedTwice) {
    TempDir dir;
    for (const char* name : {"one.mkv", "two.mkv"}) {
        ASSERT_EQ(capture(std::string("--video ") + name +
                          " --video-format lossless --height 100 --to 1000"),
                  0);
    }
    const std::string hashOne = run("ffmpeg -v error -i one.mkv -map 0 -f hash -hash sha256 -");
    EXPECT_FALSE(hashOne.empty());
    EXPECT_EQ(hashOne, run("ffmpeg -v error -i two.mkv -map 0 -f hash -hash sha256 -"));
}
