// Damaged data files through the real executable: the headless runner started on a copy of the
// show's data, its status, standard output and standard error as a user sees them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "show_run.h"

namespace {

struct CaptureRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// "No Sound" in the set-up; a key at tick 1 for each of the four scenes that read one, and a fifth
// that ends the scroller after its first row. `timeout` turns a hang into a failure.
CaptureRun runCapture() {
    const std::string command = "timeout 600 " FRELK_CAPTURE
                                " --data data --quiet --setup-keys Down,Enter"
                                " --key 1:Space --key 1:Space --key 1:Space --key 1:Space"
                                " --key 1:Space 2>stderr.txt";
    CaptureRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, got);
    const int wait = pclose(pipe);
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    run.err = slurp("stderr.txt");
    return run;
}

struct Case {
    const char* file;
    const char* damage;
    int status;
    const char* err;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file << ", " << c.damage;
}

class DamagedDataOnTheCommandLine : public testing::TestWithParam<Case> {};

TEST_P(DamagedDataOnTheCommandLine, EndsWithTheShowsStatusAndMessage) {
    const Case& c = GetParam();
    TempDir dir;
    std::filesystem::create_directory("data");
    std::filesystem::current_path("data");
    copyShowData();
    const std::string damage = c.damage;
    if (damage == "missing") {
        std::filesystem::remove(c.file);
    } else if (damage == "a folder") {
        std::filesystem::remove(c.file);
        std::filesystem::create_directory(c.file);
    } else if (damage == "a FIFO") {  // opening it to read would wait for a writer for ever
        std::filesystem::remove(c.file);
        ASSERT_EQ(mkfifo(c.file, 0644), 0);
    } else if (damage == "unreadable") {  // a regular file whose every read fails
        std::filesystem::remove(c.file);
        std::filesystem::create_symlink("/proc/self/mem", c.file);
    } else if (damage == "empty") {
        std::filesystem::resize_file(c.file, 0);
    } else {
        std::filesystem::resize_file(c.file, std::filesystem::file_size(c.file) / 2);
    }
    std::filesystem::current_path(dir.path());

    const CaptureRun run = runCapture();
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, c.status == 0 ? closingLine : "");
}

INSTANTIATE_TEST_SUITE_P(
    ARepresentativeFew, DamagedDataOnTheCommandLine,
    testing::Values(Case{"ppre.vek", "missing", 255, ": No such file or directory\n"},
                    Case{"c96ad.vek", "empty", 255, ": Cannot allocate memory\n"},
                    Case{"texture.VEK", "cut in half", 0, ""},
                    Case{"floormap.vek", "empty", 255, ": Cannot allocate memory\n"},
                    Case{"woo.vek", "missing", 0, ""},
                    Case{"FRELK2.S3M", "cut in half", 1, "MIDAS Error: Unexpected end of file\n"},
                    Case{"nf5.dff", "missing", 1, ""}, Case{"nf5.dff", "cut in half", 0, ""},
                    Case{"ppre.vek", "a folder", 255, ": Is a directory\n"},
                    Case{"abom.vek", "a FIFO", 255, ": Invalid argument\n"},
                    Case{"titfrk.vek", "unreadable", 255, ": Input/output error\n"},
                    Case{"FRELK1.S3M", "a FIFO", 1, "MIDAS Error: Unable to open file\n"},
                    Case{"nf5.dff", "a FIFO", 1, ""}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = std::string(info.param.file) + "_" + info.param.damage;
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
