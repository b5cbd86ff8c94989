// The capture runner end to end, on the show's generated data.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/file_checks.h"
#include "support/program.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "app/capture_options.h"

namespace {

// Puts the runner's path and --data before the caller's arguments. --quiet is the default, and
// with the third field false the run is not on a terminal (see the progress test), so standard
// error holds only warnings and errors.
ProgramRun capture(const std::vector<std::string>& arguments, bool quiet = true) {
    std::vector<std::string> args = {FRELK_CAPTURE, "--data", FRELK_DATA_DIR};
    if (quiet) args.push_back("--quiet");
    args.insert(args.end(), arguments.begin(), arguments.end());
    return runProgram({args, {}, false});
}

// What a run that reaches the end of the show prints on standard output; a run stopped early by
// --to never prints it.
const std::string closingLine = "Frelkfest... Stick it in ya head\n";

}  // namespace

// The frames are held to the golden digests (golden_frames_test.cpp); the music depends on the
// system's module library, so it is held to another run.
TEST(Capture, TwoRunsOfTheShowMixTheSameMusicAndWriteItsFiles) {
    // The outputs are named relative to the working directory, and namesIn(".") checks elsewhere
    // expect only the test's own files, so each such test relies on TempDir's fresh directory.
    TempDir dir;
    const std::vector<std::string> snapshots = {"--png-at", "205", "--png-dir", "."};
    // Both runs take the same snapshot, so the two mixes are made with the same work around them
    // and can be compared byte for byte.
    std::vector<std::string> first = snapshots, second = snapshots;
    first.insert(first.end(), {"--digest", "one.txt", "--wav", "one.wav"});
    second.insert(second.end(), {"--wav", "two.wav"});
    const ProgramRun one = capture(first);
    const ProgramRun two = capture(second);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, closingLine);
    EXPECT_EQ(two.status, 0);

    EXPECT_EQ(slurp("one.wav"), slurp("two.wav"));
    // For example, a 44-byte header plus 4 bytes per stereo 16-bit frame × 44100 × 25 makes
    // 4,410,044 bytes, the least for more than 25 seconds.
    EXPECT_GT(slurp("one.wav").size(), 44u + 4u * 44100 * 25);  // stereo 16-bit, > 25 s
    EXPECT_EQ(slurp("one.txt"), slurp(std::string(FRELK_GOLDEN_DIR) + "/show.digest"));
    // Each snapshot tick gives two files: the tick padded to six digits, and the same name with
    // -4x3.
    EXPECT_FALSE(slurp("tick-000205.png").empty());
    EXPECT_FALSE(slurp("tick-000205-4x3.png").empty());
}

TEST(Capture, ExplainsItselfAndRefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;  // on standard output for the help, on standard error otherwise
    };
    // --help or -h anywhere gives the usage text and status 0, even after other options or beside
    // an unknown one. Every refusal is status 2. 4294967295 and 18446744073709551615 are the
    // largest 32- and 64-bit unsigned values, so a range ending there could wrap while counting.
    // --time-of-day accepts only 0 to 4294967295, so both 9223372036854775807 and -1 are refused.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: frelkfest-capture"},
        {{"--help", "--foo"}, 0, "Usage: frelkfest-capture"},
        {{"--wav", "x.wav", "-h"}, 0, "Usage: frelkfest-capture"},
        {{"--foo"}, 2, "unknown option: --foo"},
        {{"--frobnicate", "1"}, 2, "unknown option: --frobnicate"},
        {{"stray"}, 2, "unknown argument: stray"},
        {{"--wav"}, 2, "--wav needs a value"},
        {{"--png-at", "x"}, 2, "bad value for --png-at: x"},
        {{"--key", "5"}, 2, "bad value for --key: 5"},
        {{"--key", "5:Nokey"}, 2, "bad value for --key: 5:Nokey"},
        // Ranges that would wrap, never end or build a list for minutes.
        {{"--png-at", "4294967294-4294967295"}, 2, "4294967295 lies past any run of the show"},
        {{"--png-at", "1-100000000"}, 2, "100000000 lies past any run of the show"},
        {{"--png-retrace", "18446744073709551614-18446744073709551615"},
         2,
         "18446744073709551615 lies past any run of the show"},
        {{"--time-of-day", "9223372036854775807"}, 2, "from 0 to 4294967295"},
        {{"--time-of-day", "-1"}, 2, "from 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = capture(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.err;
        // The usage text goes to standard output; a refusal goes to standard error.
        EXPECT_TRUE(contains(c.status == 0 ? run.out : run.err, c.message))
            << c.args[0] << ": " << run.out << run.err;
        if (c.status != 0) {
            // rfind(prefix, 0) == 0 tests that standard error starts with the program's name.
            EXPECT_EQ(run.err.rfind("frelkfest-capture: ", 0), 0u) << run.err;
        }
    }
}

// Progress shows only when the run is on a terminal and --quiet is absent. Each run is stopped
// after tick 30 by --to.
TEST(Capture, ShowsProgressOnlyOnATerminalAndStopsAfterTheLastTickAsked) {
    struct Case {
        bool terminal;
        bool quiet;
        bool progress;
    };
    for (const Case c :
         {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        std::vector<std::string> args = {FRELK_CAPTURE, "--data", FRELK_DATA_DIR, "--to", "30"};
        if (c.quiet) args.push_back("--quiet");
        // Started directly, not through capture(), so the terminal flag can vary.
        const ProgramRun run = runProgram({args, {}, c.terminal});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(contains(run.err, "tick     30"), c.progress) << run.err;
        EXPECT_EQ(contains(run.err, "x real time"), c.progress) << run.err;
        // A log never holds a line of carriage returns that later text would run on from.
        EXPECT_EQ(contains(run.err, "\r"), c.progress) << run.err;
        // A run stopped by --to never reaches the closing line.
        EXPECT_FALSE(contains(run.out, "Frelkfest...")) << "stopped before the end";
    }
}

// Five parts at four cells to a row make two rows: 1280 pixels wide and 2 × (240 + 20) = 520 high.
TEST(Capture, AContactSheetHasAFrameOfEveryPartShown) {
    TempDir dir;
    // Up to the rings: presents, burst logo, burst, title and rings, four to a row.
    ASSERT_EQ(capture({"--to", "1300", "--contact-sheet", "sheet.png"}).status, 0);
    const std::string png = slurp("sheet.png");
    // A PNG opens with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // so its width is at byte 16 and its height at byte 20.
    ASSERT_GT(png.size(), 24u);
    // Reads a big-endian 32-bit value. Each char goes through uint8_t first so that bytes of 0x80
    // and up are not sign-extended.
    auto big32 = [&png](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(big32(16), 4u * 320);         // IHDR width
    EXPECT_EQ(big32(20), 2u * (240 + 20));  // two rows of cells with their labels
}

TEST(Capture, WarnsOfSnapshotsTheRunNeverCameTo) {
    TempDir dir;
    // 0,20,40-55/5 asks for ticks 0, 20, 40, 45, 50 and 55; a run of ticks 1 to 30 reaches only
    // 20. The warning names the first three missed and counts the other two.
    const ProgramRun run =
        capture({"--to", "30", "--png-at", "0,20,40-55/5", "--png-retrace", "99999"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.err,
                         "frelkfest-capture: warning: no snapshot of tick 0, 40, 45 and "
                         "2 more: the run showed ticks 1 to 30\n"))
        << run.err;
    EXPECT_TRUE(contains(run.err, "no snapshot of retrace 99999: the run showed retraces 1 to "))
        << run.err;
    // Only the tick that was reached leaves files, and a warning does not change the exit status.
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"tick-000020.png", "tick-000020-4x3.png"}));
}

// Each output is opened before the show starts: one that cannot be written ends the run before
// anything plays, and leaves nothing behind.
TEST(Capture, RefusesOutputsThatCannotWorkBeforeTheShowStarts) {
    TempDir dir;
    // A folder and a one-byte file provoke the "Is a directory" and "Not a directory" refusals.
    std::filesystem::create_directory("folder");
    TempDir::write("file", {1});
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A lossless video goes only in .mkv, and h264 in .mkv, .mp4 or .mov. The last case names one
    // file two ways and is still caught.
    const Case cases[] = {
        {{"--video", "x.mp4", "--video-format", "lossless"},
         "--video x.mp4: the name chooses the container: h264 (H.264 and AAC) goes in .mkv, .mp4 "
         "or .mov, lossless (FFV1 and FLAC) in .mkv"},
        {{"--video", "x.wav"}, "--video x.wav: the name chooses the container"},
        {{"--video", "x.png"}, "--video x.png: the name chooses the container"},
        {{"--video", "x.avi", "--video-format", "lossless"}, "--video x.avi: the name chooses"},
        {{"--video", "missing/x.mkv"}, "/missing/x.mkv: No such file or directory"},
        {{"--wav", "missing/x.wav"}, "/missing/x.wav: No such file or directory"},
        {{"--digest", "folder"}, "/folder: Is a directory"},
        {{"--contact-sheet", "file/sheet.png"}, "/file/sheet.png: Not a directory"},
        {{"--png-at", "5", "--png-dir", "missing"}, "/missing: No such file or directory"},
        {{"--png-at", "5", "--png-dir", "file"}, "/file: Not a directory"},
        {{"--wav", "same", "--digest", "./same"}, "--wav and --digest name the same file"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = capture(c.args);
        EXPECT_EQ(run.status, 2) << c.args[1];
        EXPECT_TRUE(contains(run.err, c.message)) << c.args[1] << ": " << run.err;
        // Nothing on standard output means the show never started, and an unchanged directory
        // means no output was left half made.
        EXPECT_EQ(run.out, "") << c.args[1] << ": the show ran";
        EXPECT_EQ(namesIn("."), (std::set<std::string>{"file", "folder"})) << c.args[1];
    }
}

TEST(Capture, AFullDiskEndsTheRunWithTheReasonAndLeavesNoPartialFile) {
    SmallDisk disk;
    // Skipped rather than failed where the small disk cannot be mounted.
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason;
    disk.fill("filler", 0);
    const std::string at = disk.path() + "/";
    struct Case {
        std::vector<std::string> args;
        std::string path;  // named in the message
    };
    // After the fill every case expects "No space left on device" for its own output: WAV, digest,
    // snapshot, contact sheet and video.
    const Case cases[] = {
        {{"--to", "300", "--wav", at + "show.wav"}, at + "show.wav"},
        {{"--to", "300", "--digest", at + "digest.txt"}, at + "digest.txt"},
        {{"--to", "300", "--png-at", "205", "--png-dir", disk.path()}, at + "tick-000205.png"},
        {{"--to", "1300", "--contact-sheet", at + "sheet.png"}, at + "sheet.png"},
        {{"--to", "300", "--video", at + "show.mkv", "--height", "100"}, at + "show.mkv"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = capture(c.args);
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_TRUE(contains(run.err, c.path + ": No space left on device")) << run.err;
        // Only the filler is left, so each output that failed partway was removed.
        EXPECT_EQ(namesIn(disk.path()), std::set<std::string>{"filler"}) << c.path;
    }
}

// A module that cannot be loaded ends the show before any music is mixed: the WAV file holds a
// header and no samples.
TEST(Capture, AWavFileOfNoMusicIsAnEmptyWavFile) {
    TempDir dir;
    std::filesystem::create_directory("data");
    // A copy of the data folder, so that one module can be spoiled without touching the shared
    // data.
    for (const auto& entry : std::filesystem::directory_iterator(FRELK_DATA_DIR)) {
        std::filesystem::copy_file(entry.path(), "data" / entry.path().filename());
    }
    // 4096 repeated bytes that do not form a module make the load fail before any mixing.
    TempDir::write("data/FRELK1.S3M", std::vector<uint8_t>(4096, 0x5A));
    const ProgramRun run = runProgram(
        {{FRELK_CAPTURE, "--data", "data", "--quiet", "--wav", "silence.wav"}, {}, false});
    // A failed module load ends the run with status 1 and the library's own message, not the
    // runner's status 2 for bad arguments or outputs.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "MIDAS Error: Invalid module file\n");
    const std::string wav = slurp("silence.wav");
    // Only the 44-byte header, with "data" at byte 36 followed by a chunk size of zero.
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(36, 8), std::string("data\0\0\0\0", 8));
}

TEST(Capture, AWholeShowWithItsMusicOnDiskStaysSmallInMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' own memory would count toward ru_maxrss.
    GTEST_SKIP() << "the sanitizers' own memory would be measured";
#endif
    TempDir dir;
    Program program(
        {{FRELK_CAPTURE, "--data", FRELK_DATA_DIR, "--quiet", "--wav", "show.wav"}, {}, false});
    ASSERT_EQ(program.wait(std::chrono::minutes(10)), 0) << program.err();
    // Four minutes at 4 bytes × 44100 a second is 42,336,000 bytes.
    EXPECT_GT(std::filesystem::file_size("show.wav"), 40'000'000u);  // four minutes of music
    // ru_maxrss is in kilobytes here, so the limit is 20 MiB, well below the WAV file's size: the
    // whole mix cannot have been held in memory.
    EXPECT_LT(program.usage().ru_maxrss, 20 * 1024) << "kilobytes at the peak";
}

TEST(CaptureOptions, ParsesListsRangesAndKeys) {
    std::string error;
    // 10-20/5 expands to 10, 15 and 20. The two setup keys come first in the script, at
    // setupKeyInterval retraces, then Esc at tick 300 with character 27.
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

TEST(CaptureOptions, RangesNeverWrapAndStopAtTheLastFrameAnyRunCanReach) {
    const std::string limit = std::to_string(captureFrameLimit);
    struct Case {
        std::string list;
        std::set<uint32_t> ticks;  // empty: refused
    };
    // A step longer than the range still yields its start. 1-10/4 stops at 9 because 13 passes the
    // end. captureFrameLimit itself is allowed and one past it is refused, as are reversed ranges,
    // a step of 0, and ranges near the 32-bit top.
    const Case cases[] = {
        {"5-5/4294967295", {5}},
        {"1-10/4", {1, 5, 9}},
        {"0", {0}},
        {limit, {captureFrameLimit}},
        {"4294967290-4294967295/2", {}},
        {std::to_string(captureFrameLimit + 1), {}},
        {"7-3", {}},
        {"1-5/0", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = parseCaptureOptions({"--png-at", c.list}, error);
        EXPECT_EQ(options.has_value(), !c.ticks.empty()) << c.list << ": " << error;
        if (options) {
            EXPECT_EQ(options->pngTicks, c.ticks) << c.list;
        }
    }
    std::string error;
    // The largest time of day, 4294967295, is accepted.
    const auto latest = parseCaptureOptions({"--time-of-day", "4294967295"}, error);
    ASSERT_TRUE(latest) << error;
    EXPECT_EQ(latest->timeOfDay, 4294967295);
}
