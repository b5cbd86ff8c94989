// Running the music kit on the headless host: a main flow with the host's audio kept, a scratch
// working directory for module files, and measures of the mixed samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"

struct FlowRun {
    int status = 0;
    std::string err;
    std::vector<int16_t> audio;
    AudioFormat format;
    size_t blocksLeft = 0;
};

// Runs `body` as the main flow; `keys` come one by one, a few retraces apart.
FlowRun runKitFlow(void (*body)(), const std::vector<KeyPress>& keys = {});

// Inside a body: lets `seconds` of virtual time pass, retrace by retrace.
void advanceSeconds(double seconds);
// Inside a body: sample frames the host has mixed so far.
size_t mixedFrames();

// A fresh directory the test works in; the previous working directory comes back afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

std::filesystem::path s3mTestData();
std::vector<uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

int16_t peakOf(std::span<const int16_t> samples);
