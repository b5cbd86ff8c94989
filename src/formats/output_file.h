// Output files that are never left half-written and never destroy what they replace.
//
// A regular file, or a name that does not exist yet, is written under a temporary name in the same
// folder and renamed over its target only once it is complete and on disk; a failure removes only
// the temporary file, so the target keeps what it held. A target that exists and is not a regular
// file (a device, a FIFO) is written in place and never removed. A symbolic link is followed: the
// regular file it leads to is replaced and the link stays as it is, a device or a FIFO at its end
// is written in place, and a link that leads nowhere is refused rather than followed to create a
// file wherever it points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct OutputFile {
    std::string path;       // as the caller named it
    std::string target;     // where the finished file goes: `path`, or where its links lead
    std::string temporary;  // the file being written; empty when written in place
    int fd = -1;
    std::string error;  // "PATH: reason" after a failure

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // abandons a file that was not committed
};

// Opens `path` for writing as above. Each function returns false with `error` set on failure;
// after one, every later write fails too.
bool openOutput(OutputFile& file, const std::string& path);
// A temporary file of the program's own beside `besidePath`, for intermediate results: it is
// never committed, and abandoning it removes it.
bool openScratchFile(OutputFile& file, const std::string& besidePath);
bool writeOutput(OutputFile& file, std::span<const uint8_t> bytes);
// Overwrites bytes already written (a header whose sizes are known at the end).
bool writeOutputAt(OutputFile& file, uint64_t offset, std::span<const uint8_t> bytes);
// Flushes the file to disk and renames it over its target (closes it when written in place).
bool commitOutput(OutputFile& file);
// Closes the file and removes the temporary one; the target is never touched.
void abandonOutput(OutputFile& file);
// Where the bytes are going now: the temporary file, or the target written in place.
const std::string& outputWritePath(const OutputFile& file);

// The whole file at once; false with `error` set to "PATH: reason".
bool writeWholeOutput(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
