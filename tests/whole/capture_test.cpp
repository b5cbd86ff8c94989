// The capture runner end to end, on the show's generated data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/temp_dir.h"
#include "app/capture_options.h"

namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result capture(const std::string& arguments, bool quiet = true) {
    const std::string command = std::string(FRELK_CAPTURE) + (quiet ? " --quiet" : "") +
                                " --data " FRELK_DATA_DIR " " + arguments + " 2>&1";
    Result result;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, got);
    const int wait = pclose(pipe);
    result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return result;
}

std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

TEST(Capture, TwoRunsOfTheShowGiveIdenticalDigestsAndSound) {
    TempDir dir;
    const std::string outputs = " --png-at 205 --png-dir . ";
    Result first = capture(outputs + "--digest one.txt --wav one.wav");
    Result second = capture(outputs + "--digest two.txt --wav two.wav");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out, "Frelkfest... Stick it in ya head\n");
    EXPECT_EQ(second.status, 0);

    const std::string digest = slurp("one.txt");
    EXPECT_EQ(digest, slurp("two.txt"));
    EXPECT_EQ(slurp("one.wav"), slurp("two.wav"));
    EXPECT_GT(slurp("one.wav").size(), 44u + 4u * 44100 * 25);  // stereo 16-bit, > 25 s
    EXPECT_EQ(digest.rfind("1 13 ", 0), 0u) << digest.substr(0, 80);
    EXPECT_FALSE(slurp("tick-000205.png").empty());
    EXPECT_FALSE(slurp("tick-000205-4x3.png").empty());
}

TEST(Capture, ExplainsItselfAndRefusesBadArguments) {
    Result help = capture("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: frelkfest-capture"), std::string::npos);
    for (const char* bad : {"--png-at x", "--key 5", "--key 5:Nokey", "--frobnicate 1", "--wav"}) {
        Result result = capture(bad);
        EXPECT_EQ(result.status, 2) << bad;
        EXPECT_NE(result.out.find("frelkfest-capture: "), std::string::npos) << bad;
    }
}

TEST(Capture, ShowsProgressUnlessQuietAndStopsAfterTheLastTickAsked) {
    Result progress = capture("--to 30", false);
    EXPECT_EQ(progress.status, 0);
    EXPECT_NE(progress.out.find("tick     30"), std::string::npos) << progress.out;
    EXPECT_NE(progress.out.find("x real time"), std::string::npos);
    EXPECT_EQ(progress.out.find("Frelkfest..."), std::string::npos);  // stopped before the end
}

TEST(Capture, AContactSheetHasAFrameOfEveryPartShown) {
    TempDir dir;
    // Up to the rings: presents, burst logo, burst, title and rings, four to a row.
    ASSERT_EQ(capture("--to 1300 --contact-sheet sheet.png").status, 0);
    const std::string png = slurp("sheet.png");
    ASSERT_GT(png.size(), 24u);
    auto big32 = [&png](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(big32(16), 4u * 320);         // IHDR width
    EXPECT_EQ(big32(20), 2u * (240 + 20));  // two rows of cells with their labels
}

TEST(CaptureOptions, ParsesListsRangesAndKeys) {
    std::string error;
    auto options = parseCaptureOptions({"--png-at", "5,10-20/5", "--key", "300:Esc", "--setup-keys",
                                        "Down,Enter", "--time-of-day", "7"},
                                       error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->pngTicks, (std::set<uint32_t>{5, 10, 15, 20}));
    EXPECT_EQ(options->timeOfDay, 7);
    std::vector<ScriptedKey> keys = scriptKeys(*options);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].retrace, setupKeyInterval);
    EXPECT_EQ(keys[1].key.scanCode, scan::enter);
    EXPECT_EQ(keys[2].tick, 300u);
    EXPECT_EQ(keys[2].key.character, 27);
}
