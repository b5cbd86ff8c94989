// The capture runner stopped from outside, and ffmpeg that stops working: the runner ends with the
// status that says so, leaves no unfinished file and no ffmpeg running behind it.
//
// The test process takes in the orphans of what it starts (a child subreaper), so an ffmpeg left
// running by the runner becomes its child: it is seen, then killed by its process id.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_checks.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

// Processes whose parent is this one.
std::vector<pid_t> children() {
    std::vector<pid_t> found;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold spaces, the last ')' ends it.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string state, parent;
        fields >> state >> parent;
        if (parent == self) found.push_back(std::stoi(entry.path().filename().string()));
    }
    return found;
}

// Takes in orphans for the test's lifetime; on the way out kills and reaps any still there.
class OrphanCatcher {
public:
    OrphanCatcher() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~OrphanCatcher() {
        for (pid_t pid : children()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    // Orphans still running; reaps the ones that have ended.
    std::vector<pid_t> running() const {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        return children();
    }
};

// Waits until a file in `folder` is written to, or the deadline passes.
bool waitForAWrite(int watch, std::chrono::milliseconds timeout) {
    pollfd event{watch, POLLIN, 0};
    return poll(&event, 1, static_cast<int>(timeout.count())) == 1;
}

}  // namespace

class StopSignal : public testing::TestWithParam<int> {};

TEST_P(StopSignal, StopsFfmpegRemovesEveryUnfinishedFileAndEndsWithTheSignalsStatus) {
    const int signal = GetParam();
    OrphanCatcher orphans;
    TempDir dir;
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, ".", IN_MODIFY), 0);

    Program program(
        {{FRELK_CAPTURE, "--data", FRELK_DATA_DIR, "--quiet", "--video", "show.mkv", "--height",
          "100", "--wav", "show.wav", "--digest", "digest.txt", "--contact-sheet", "sheet.png"},
         {},
         false});
    // The first write comes once ffmpeg runs and the show has begun.
    ASSERT_TRUE(waitForAWrite(watch, std::chrono::minutes(2)));
    close(watch);
    program.signal(signal);
    EXPECT_EQ(program.wait(std::chrono::minutes(2)), 128 + signal) << program.err();
    EXPECT_NE(program.err().find(std::string("stopped by SIG") + sigabbrev_np(signal)),
              std::string::npos)
        << program.err();
    EXPECT_EQ(program.out(), "") << "the show claims to have ended";
    EXPECT_TRUE(namesIn(".").empty()) << *namesIn(".").begin();
    EXPECT_TRUE(orphans.running().empty()) << "ffmpeg left running";
}

INSTANTIATE_TEST_SUITE_P(IntTermHup, StopSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// Stand-ins for ffmpeg that stop working: one never reads its input, one reads it all and then
// never ends. A bound of one second without progress stands for the real one of minutes.
TEST(FfmpegStall, EndsTheRunWithAMessageAndNoFileLeft) {
    OrphanCatcher orphans;
    TempDir dir;
    std::filesystem::create_directory("bin");
    const std::string path = "PATH=" + (dir.path() / "bin").string() + ":" + std::getenv("PATH");
    for (const char* script : {"exec sleep 600", "cat >/dev/null\nexec sleep 600"}) {
        {
            std::ofstream standIn("bin/ffmpeg");
            standIn << "#!/bin/sh\n" << script << "\n";
        }
        std::filesystem::permissions("bin/ffmpeg", std::filesystem::perms::owner_all);
        const ProgramRun run = runProgram({{FRELK_CAPTURE, "--data", FRELK_DATA_DIR, "--quiet",
                                            "--to", "50", "--video", "x.mkv", "--height", "100"},
                                           {path, "FRELK_FFMPEG_STALL_SECONDS=1"},
                                           false},
                                          std::chrono::minutes(2));
        EXPECT_EQ(run.status, 2) << script;
        EXPECT_NE(run.err.find("ffmpeg "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(" for 1 s: gave up on it"), std::string::npos) << run.err;
        EXPECT_EQ(namesIn("."), std::set<std::string>{"bin"}) << script;
        EXPECT_TRUE(orphans.running().empty()) << script << ": the stand-in left running";
    }
}
