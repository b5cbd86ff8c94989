// Loading modules: every module the library can read plays; damaged and missing files end the
// program with the kit's error text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <libopenmpt/libopenmpt.hpp>
#include <string>
#include <vector>

#include "kit_flow.h"
#include "machine/blocks.h"
#include "machine/kit/music.h"

namespace {

const char* const defaultModuleName = "MUSIC.S3M";
// Changed for one fixture at a time and then put back, so other tests load the default name.
std::string moduleName = defaultModuleName;
bool failModuleMemory = false;

void loadAndPlay() {
    musicSetDefaults();
    musicInit();
    // Set after musicInit, so the failed request falls on the module load and not on
    // initialisation.
    if (failModuleMemory) failBlockRequest(1);
    MusicModule* module = musicLoadModule(moduleName.c_str(), s3mPlayer, nullptr);
    musicPlayModule(module, 0);
    advanceSeconds(2.0);
    musicStopModule(module);
    musicFreeModule(module);
    musicClose();
}

bool libraryAccepts(const std::vector<uint8_t>& bytes) {
    // A stream with no buffer discards the library's log messages.
    std::ostream quiet(nullptr);
    try {
        openmpt::module module(bytes, quiet);
        return true;
    } catch (const openmpt::exception&) {
        return false;
    }
}

std::string kitErrorLine(int code) {
    return std::string("MIDAS Error: ") + errorText(code) + "\n";
}

TEST(KitLoad, PlaysEveryCompleteModuleTheLibraryReads) {
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(s3mTestData())) {
        const std::filesystem::path& path = entry.path();
        // This fixture is left out because the library opens it but the kit refuses it; a separate
        // test covers that case.
        if (path.extension() != ".s3m" || path.filename() == "invalid_sample_size.s3m") continue;
        const std::vector<uint8_t> bytes = readFile(path);
        // Only modules the library itself opens are required to play.
        if (!libraryAccepts(bytes)) continue;
        SCOPED_TRACE(path.filename().string());

        const ScratchDirectory scratch;
        // The show names its modules in capitals; files on disk may be in any case.
        writeFile(path.filename(), bytes);
        // For example, stereo.s3m is requested as STEREO.S3M.
        moduleName = path.filename().string();
        for (char& c : moduleName)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const FlowRun run = runKitFlow(loadAndPlay);
        moduleName = defaultModuleName;

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.format.rate, 44100u);
        // The audio is stereo, so half its size is frames: about 88200 for two seconds, within
        // 882.
        EXPECT_NEAR(static_cast<double>(run.audio.size()) / 2, 2.0 * 44100, 44100 * 0.02);
        EXPECT_GT(peakOf(run.audio), 500);
        ++played;
    }
    // At least six fixtures must get this far, so a run that skips everything cannot pass.
    EXPECT_GE(played, 6);
}

TEST(KitLoad, RefusesTheModuleWithAnImpossibleSampleSize) {
    const ScratchDirectory scratch;
    const std::vector<uint8_t> bytes = readFile(s3mTestData() / "invalid_sample_size.s3m");
    ASSERT_TRUE(libraryAccepts(bytes)) << "the library alone would play it as silence";
    writeFile(defaultModuleName, bytes);
    const FlowRun run = runKitFlow(loadAndPlay);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "MIDAS Error: Unexpected end of file\n");
    EXPECT_EQ(peakOf(run.audio), 0);
}

// The case name for the trace, a step that builds the faulty file in the scratch directory, and
// the error code whose text must be printed.
struct FileFault {
    const char* name;
    std::function<void()> makeFile;
    int code;
};

std::vector<uint8_t> fixture(const char* name) {
    return readFile(s3mTestData() / name);
}

std::function<void()> writeTruncated(const char* fixtureName, size_t size) {
    return [=] {
        std::vector<uint8_t> bytes = fixture(fixtureName);
        bytes.resize(size);
        writeFile(defaultModuleName, bytes);
    };
}

// Copies mm2flash.s3m with one byte replaced.
std::function<void()> writePatched(size_t offset, uint8_t value) {
    return [=] {
        std::vector<uint8_t> bytes = fixture("mm2flash.s3m");
        bytes[offset] = value;
        writeFile(defaultModuleName, bytes);
    };
}

TEST(KitLoad, ReportsEachFileFaultByItsErrorText) {
    // Files that are not modules at all give 15; cuts made after the signature give 29. The 0x20
    // cut stops before the signature and so still gives 15.
    const std::vector<FileFault> faults = {
        {"missing", [] {}, 23},
        {"a directory", [] { std::filesystem::create_directory(defaultModuleName); }, 13},
        {"a text file",
         [] {
             const std::string text = "This is not a module, only a few words of text.\n";
             writeFile(defaultModuleName,
                       {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
         },
         15},
        {"empty", [] { writeFile(defaultModuleName, {}); }, 15},
        {"signature damaged", writePatched(0x2F, 'X'), 15},
        {"file type not S3M", writePatched(0x1D, 0x11), 15},
        {"sample format unknown", writePatched(0x2A, 3), 15},
        {"too large to be a module",
         [] {
             writeFile(defaultModuleName, fixture("mm2flash.s3m"));
             // This is one byte over 16 MiB (16777217); resize_file fills the added length with
             // zeros.
             std::filesystem::resize_file(defaultModuleName, (size_t{16} << 20) + 1);
         },
         15},
        {"cut before the signature", writeTruncated("mm2flash.s3m", 0x20), 15},
        {"cut in the header", writeTruncated("mm2flash.s3m", 0x50), 29},
        {"cut in the pointers", writeTruncated("mm2flash.s3m", 0x70), 29},
        {"cut in the instrument headers", writeTruncated("mm2flash.s3m", 300), 29},
        {"cut in a pattern", writeTruncated("mm2flash.s3m", 2600), 29},
        {"cut in the last ADPCM sample", writeTruncated("mm2flash.s3m", 57000), 29},
        {"cut in 16-bit stereo sample data", writeTruncated("stereo.s3m", 1300), 29},
        {"last byte missing", writeTruncated("stereo.s3m", 1487), 29},
    };
    for (const FileFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Each case gets a fresh directory, so a directory or file left by the previous case
        // cannot carry over.
        const ScratchDirectory scratch;
        fault.makeFile();
        const FlowRun run = runKitFlow(loadAndPlay);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, kitErrorLine(fault.code));
        EXPECT_EQ(peakOf(run.audio), 0);
    }
}

TEST(KitLoad, ReportsAFileItCannotOpen) {
    const ScratchDirectory scratch;
    writeFile(defaultModuleName, fixture("stereo.s3m"));
    // Mode 0 removes every permission; the access check catches users who can still read the file.
    chmod(defaultModuleName, 0);
    if (access(defaultModuleName, R_OK) == 0)
        GTEST_SKIP() << "running with rights that read any file";
    const FlowRun run = runKitFlow(loadAndPlay);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "MIDAS Error: Unable to open file\n");
}

TEST(KitLoad, ReportsOutOfMemoryForTheModuleFile) {
    const ScratchDirectory scratch;
    writeFile(defaultModuleName, fixture("stereo.s3m"));
    failModuleMemory = true;
    const FlowRun run = runKitFlow(loadAndPlay);
    // Reset straight after the run, so later tests load normally.
    failModuleMemory = false;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "MIDAS Error: Out of conventional memory\n");
    // No blocks may remain allocated after the failed load.
    EXPECT_EQ(run.blocksLeft, 0u);
}

TEST(KitErrors, TextsOfTheCodesTheShowPrints) {
    EXPECT_STREQ(errorText(1), "Undefined error");
    EXPECT_STREQ(errorText(15), "Invalid module file");
    EXPECT_STREQ(errorText(21), "Sound Device hardware failure");
    EXPECT_STREQ(errorText(29), "Unexpected end of file");
    EXPECT_STREQ(errorText(37), "Out of system resources");
    // Codes outside the table fall back to the same text as code 1.
    for (int code : {0, -1, 38, 1000}) EXPECT_STREQ(errorText(code), "Undefined error") << code;
}

}  // namespace
