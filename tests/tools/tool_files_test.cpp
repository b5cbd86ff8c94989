// The tools' files, through the real executables: an output that cannot be written leaves what was
// at its path as it was, an input that is not a regular file is refused instead of waited on, and
// command lines say what they want.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "formats/png.h"
#include "formats/vek.h"
#include "support/file_checks.h"
#include "support/program.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace {

void writeImage(const std::string& path, const RgbaImage& image, bool withAlpha) {
    std::string error;
    ASSERT_TRUE(writePng(path, image, withAlpha, error)) << error;
}

// The path is built by joining adjacent string literals, so FRELK_BINARY_DIR has to expand to a
// string literal for this to compile; the next three lines rely on the same rule.
const std::string vektoolPath = FRELK_BINARY_DIR "/tools/vektool/vektool";
const std::string fontTool = FRELK_BINARY_DIR "/tools/font/frelk-font";
const std::string dataTool = FRELK_BINARY_DIR "/tools/frelk-data";
// The bitmap font that "frelk-font build" reads as its input.
const std::string bitmapFont = FRELK_SCROLLER_FONT_FILE;

// Each tool gets a two-minute bound; the request's other two fields are left as {} and false.
ProgramRun runTool(const std::vector<std::string>& args) {
    return runProgram({args, {}, false}, std::chrono::minutes(2));
}

// The inputs the commands below read: a small picture and a PNG.
void writeInputs() {
    Palette palette{};
    palette.fill(21);
    // A 4 by 2 picture whose eight pixel bytes use entries 0, 1, 2 and 7, with every palette byte
    // 21, under the 64 that the encoder refuses.
    writeVek("in.vek", 4, 2, palette, std::vector<uint8_t>{0, 1, 1, 2, 2, 2, 7, 0});
    // 2 by 2 RGBA needs 16 bytes; every channel is 200, and the image is written without alpha.
    writeImage("in.png", RgbaImage{2, 2, std::vector<uint8_t>(16, 200)}, false);
}

// What stands at the output path before the tool runs. "full" is a node of the kernel's device
// whose every write fails with "No space left on device".
enum class Target { device, linkToDevice, linkToFile, linkToNothing, folder };

// tool is one of the names commandFor matches, status is the exit status expected, and message is
// a text that standard error must contain.
struct OutputCase {
    const char* tool;
    Target target;
    int status;
    const char* message;
};

// GoogleTest prints a failing parameter through this; the target appears as its enumerator's
// index, so folder prints as 4.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.tool << ", target " << static_cast<int>(c.target);
}

// Each command writes data/ppre.vek (frelk-data writes it first of all its files).
std::vector<std::string> commandFor(const std::string& tool) {
    // Any name not matched below falls through to frelk-data, whose one argument is the folder
    // "data", so every case aims at the same data/ppre.vek.
    const std::string out = "data/ppre.vek";
    if (tool == "vektool topng") return {vektoolPath, "topng", "in.vek", out};
    if (tool == "vektool frompng") return {vektoolPath, "frompng", "in.png", out};
    if (tool == "frelk-font build") return {fontTool, "build", bitmapFont, out};
    return {dataTool, "data"};
}

class ToolOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(ToolOutput, AFailedWriteLeavesTheTargetAsItWas) {
    const OutputCase& c = GetParam();
    TempDir dir;
    writeInputs();
    std::filesystem::create_directory("data");
    // linkToDevice puts the node beside the link, as data/full, while device puts it at the output
    // path itself; mknod of a character device needs privileges, so without them the case is
    // skipped rather than failed.
    const bool needsDevice = c.target == Target::device || c.target == Target::linkToDevice;
    const char* node = c.target == Target::device ? "data/ppre.vek" : "data/full";
    if (needsDevice && mknod(node, S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "cannot make a device node (needs root): " << std::strerror(errno);
    }
    switch (c.target) {
        case Target::device:
            break;
        case Target::linkToDevice:
            // The link's target is relative to the link's own folder, so "full" resolves to
            // data/full.
            std::filesystem::create_symlink("full", "data/ppre.vek");
            break;
        case Target::linkToFile:
            // Three known bytes, so a write through the link shows as changed content.
            TempDir::write("data/real.vek", {1, 2, 3});
            std::filesystem::create_symlink("real.vek", "data/ppre.vek");
            break;
        case Target::linkToNothing:
            // A dangling link; the check at the end proves the tool did not create its target by
            // writing through it.
            std::filesystem::create_symlink("nowhere.vek", "data/ppre.vek");
            break;
        case Target::folder:
            std::filesystem::create_directory("data/ppre.vek");
            break;
    }
    // The names are taken after the setup, so a temporary file left behind, or a deleted link,
    // shows up as a difference below.
    const std::set<std::string> before = namesIn("data");

    const ProgramRun run = runTool(commandFor(c.tool));
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(contains(run.err, c.message)) << run.err;
    // Only a successful case may leave the output path out of its message.
    EXPECT_TRUE(c.status == 0 || contains(run.err, "data/ppre.vek")) << run.err;

    // Nothing removed or replaced, and no temporary file left.
    EXPECT_EQ(namesIn("data"), before);
    // lstat looks at the entry itself rather than what a link leads to, so a link replaced by a
    // regular file of the same name fails here even though the set of names matched.
    struct stat status {};
    ASSERT_EQ(lstat("data/ppre.vek", &status), 0);
    switch (c.target) {
        case Target::device:
            EXPECT_TRUE(S_ISCHR(status.st_mode));
            break;
        case Target::linkToDevice:
        case Target::linkToFile:
        case Target::linkToNothing:
            EXPECT_TRUE(S_ISLNK(status.st_mode));
            break;
        case Target::folder:
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            break;
    }
    // A PNG's signature has "PNG" in bytes 1 to 3, so this proves the tool wrote its output
    // through the link.
    if (c.target == Target::linkToFile) {
        // Written through the link: the file it leads to holds the picture now.
        EXPECT_EQ(slurp("data/real.vek").substr(1, 3), "PNG");
    }
    // This is checked in every case, but it only matters for linkToNothing.
    EXPECT_FALSE(std::filesystem::exists("data/nowhere.vek"));
}

// All four tools meet the device; the link and folder cases use vektool topng alone, and only
// linkToFile is expected to succeed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ToolOutput,
    testing::Values(OutputCase{"vektool topng", Target::device, 1, "No space left on device"},
                    OutputCase{"vektool frompng", Target::device, 1, "No space left on device"},
                    OutputCase{"frelk-font build", Target::device, 1, "No space left on device"},
                    OutputCase{"frelk-data", Target::device, 1, "No space left on device"},
                    OutputCase{"vektool topng", Target::linkToDevice, 1, "No space left on device"},
                    OutputCase{"vektool topng", Target::linkToFile, 0, ""},
                    OutputCase{"vektool topng", Target::linkToNothing, 1,
                               "a symbolic link to a file that does not exist"},
                    OutputCase{"vektool topng", Target::folder, 1, "Is a directory"}),
    [](const testing::TestParamInfo<OutputCase>& info) {
        // Names must be letters, digits and underscores, and a tool repeats, so the index is
        // appended: "vektool topng" at index 5 becomes vektool_topng_5 and "frelk-font build" at
        // index 2 becomes frelk_font_build_2.
        std::string name = std::string(info.param.tool) + "_" + std::to_string(info.index);
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(ToolOutput, AFullDiskKeepsTheFileThatWasThere) {
    SmallDisk disk;
    // Mounting the small disk may not be possible here; the disk's own reason is reported as the
    // skip.
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason;
    TempDir dir;
    writeInputs();
    const std::string out = disk.path() + "/out.vek";
    // The three bytes "old" are written before the disk is filled, so they are what must survive.
    TempDir::write(out, {'o', 'l', 'd'});
    disk.fill("filler", 0);

    // Both commands run against the same full disk, and every check is repeated after each one, so
    // the second run also shows that the first left nothing behind.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{vektoolPath, "frompng", "in.png", out},
          std::vector<std::string>{dataTool, disk.path()}}) {
        const ProgramRun run = runTool(command);
        EXPECT_EQ(run.status, 1) << command[0];
        EXPECT_TRUE(contains(run.err, disk.path() + "/")) << run.err;
        EXPECT_TRUE(contains(run.err, "No space left on device")) << run.err;
        EXPECT_EQ(slurp(out), "old");
        // Only the filler and the old file may be there: any temporary file from either tool would
        // add a name.
        EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"filler", "out.vek"}));
    }
}

// Inputs that would make a reader wait for ever (a FIFO), read without end (a device) or fail
// while reading (a folder): each is refused before anything is read, with one line and status 1.
TEST(ToolInput, WhatIsNotARegularFileIsRefusedUnread) {
    TempDir dir;
    writeInputs();
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    std::filesystem::create_directory("folder");
    // One byte over the 65535-byte limit quoted in the expected message.
    TempDir::write("big.dff", std::vector<uint8_t>(65536, 0));
    struct Case {
        std::vector<std::string> command;
        const char* message;
    };
    const Case cases[] = {
        {{fontTool, "show", "folder"}, "folder: Is a directory"},
        {{fontTool, "show", "/dev/zero"}, "/dev/zero: not a regular file"},
        {{fontTool, "show", "fifo"}, "fifo: not a regular file"},
        {{fontTool, "show", "big.dff"}, "big.dff: too large (65536 bytes, at most 65535)"},
        {{fontTool, "build", "fifo", "out.dff"}, "fifo: not a regular file"},
        {{vektoolPath, "info", "fifo"}, "fifo: not a regular file"},
        {{vektoolPath, "topng", "fifo", "out.png"}, "fifo: not a regular file"},
        {{vektoolPath, "frompng", "fifo", "out.vek"}, "fifo: not a regular file"},
        {{vektoolPath, "frompng", "in.png", "out.vek", "--fixed", "fifo"},
         "fifo: not a regular file"},
        {{vektoolPath, "sheet", "out.png", "--font", "fifo", "in.vek"}, "fifo: not a regular file"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runTool(c.command);
        // The failure messages name the subcommand and its first argument.
        const std::string what = c.command[1] + " " + c.command[2];
        EXPECT_EQ(run.status, 1) << what << ": " << run.err;
        EXPECT_TRUE(contains(run.err, c.message)) << what << ": " << run.err;
        // The refusal must be a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
    }
    // No out.dff, out.png or out.vek was made by any case.
    EXPECT_EQ(namesIn("."),
              (std::set<std::string>{"big.dff", "fifo", "folder", "in.png", "in.vek"}));
}

TEST(ToolCommandLine, HelpAnywherePrintsTheUsageAndUnknownOptionsAreRefused) {
    TempDir dir;
    struct Case {
        std::vector<std::string> command;
        int status;
        const char* out;
        const char* err;
    };
    // Help may come before or after other arguments and goes to standard output with status 0; an
    // unknown option in any position gives status 2 and the tool's name on standard error.
    const Case cases[] = {
        {{dataTool, "--help"}, 0, "usage: frelk-data OUTDIR", ""},
        {{dataTool, "-h"}, 0, "usage: frelk-data OUTDIR", ""},
        {{fontTool, "--help"}, 0, "usage: frelk-font build", ""},
        {{fontTool, "show", "x.dff", "--help"}, 0, "usage: frelk-font build", ""},
        {{vektoolPath, "--help"}, 0, "usage: vektool frompng", ""},
        {{vektoolPath, "topng", "--help"}, 0, "usage: vektool frompng", ""},
        {{dataTool, "--foo"}, 2, "", "frelk-data: unknown option \"--foo\""},
        {{dataTool, "out", "-x"}, 2, "", "frelk-data: unknown option \"-x\""},
        {{fontTool, "build", "a", "b", "--foo"}, 2, "", "frelk-font: unknown option \"--foo\""},
        {{fontTool, "show", "--foo"}, 2, "", "frelk-font: unknown option \"--foo\""},
        {{fontTool, "--foo"}, 2, "", "frelk-font: unknown option \"--foo\""},
        {{vektoolPath, "info", "--foo"}, 2, "", "vektool: unknown option \"--foo\""},
        {{vektoolPath, "topng", "--foo", "x.png"}, 2, "", "vektool: unknown option \"--foo\""},
        {{vektoolPath, "--foo"}, 2, "", "vektool: unknown option \"--foo\""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runTool(c.command);
        // Every case has at least one argument after the program, so command[1] exists.
        const std::string what = c.command[1];
        EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
        EXPECT_TRUE(contains(run.out, c.out)) << what << ": " << run.out;
        EXPECT_TRUE(contains(run.err, c.err)) << what << ": " << run.err;
    }
    // No data set written into a folder named after an option, nor anything else.
    EXPECT_TRUE(namesIn(".").empty());
}

}  // namespace
