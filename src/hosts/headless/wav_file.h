// The mixed music as a 16-bit PCM RIFF WAVE file, written as it is mixed, so a whole show never
// has to be held in memory. The file is an output file (formats/output_file.h): it appears under
// its name only once finished. Where it is written in place (a FIFO, a device), the header that
// has to come first says the length is unknown, as streamed WAV files do.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/audio_output.h"
#include "formats/output_file.h"

struct WavStream {
    OutputFile file;
    uint32_t dataBytes = 0;
    bool headerWritten = false;
    std::vector<uint8_t> bytes;  // the samples in the file's byte order, reused chunk after chunk
};

// Each returns false with `stream.file.error` set on failure.
bool openWav(WavStream& stream, const std::string& path);
// A temporary WAV file of the program's own beside `besidePath` (openScratchFile).
bool openWavScratch(WavStream& stream, const std::string& besidePath);
// Interleaved samples in `format`, which stays the same for the whole file.
bool appendWav(WavStream& stream, const AudioFormat& format, std::span<const int16_t> samples);
// Writes the header's final sizes (or a whole header when no sample came); the file is then
// complete, to be committed or read.
bool finishWav(WavStream& stream, const AudioFormat& format);
