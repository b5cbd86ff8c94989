/*
 * Streams interleaved 16-bit samples into a RIFF WAVE file. Before the first samples, appendWav
 * writes a header that states an unknown length; it then converts each chunk to little-endian
 * bytes and counts them. finishWav writes a complete header if no sample came, or rewrites the
 * header with the real sizes when the file is a temporary. The calls go in order: open, append any
 * number of times in one format, then finish.
 */
#include "hosts/headless/wav_file.h"

#include <array>

namespace {

// The fixed size of a PCM WAVE header: the RIFF chunk header, the 16-byte fmt chunk and the data
// chunk header.
constexpr uint32_t headerBytes = 44;
// What a streamed WAV file states for a length not known when its header is written.
constexpr uint32_t unknownLength = 0xFFFFFFFF;

void putLittle(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::array<uint8_t, headerBytes> wavHeader(const AudioFormat& format, uint32_t dataBytes) {
    // Bytes per frame, two for each 16-bit sample: stereo gives 4.
    const uint32_t blockAlign = format.channels * 2u;
    // The RIFF size counts everything after its own first 8 bytes: the 36 remaining header bytes
    // plus the data, so 1000 data bytes give 1036. The unknown marker is passed through unchanged.
    const uint32_t riffBytes = dataBytes == unknownLength ? unknownLength : 36 + dataBytes;
    std::array<uint8_t, headerBytes> header{'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A', 'V',
                                            'E', 'f', 'm', 't', ' ', 0,   0,   0, 0,   0,   0,
                                            0,   0,   0,   0,   0,   0,   0,   0, 0,   0,   0,
                                            0,   0,   0,   'd', 'a', 't', 'a', 0, 0,   0,   0};
    putLittle(&header[4], riffBytes, 4);
    putLittle(&header[16], 16, 4);
    putLittle(&header[20], 1, 2);  // PCM
    putLittle(&header[22], format.channels, 2);
    putLittle(&header[24], format.rate, 4);
    // The byte rate is rate x blockAlign: 44100 Hz stereo gives 44100 x 4 = 176400.
    putLittle(&header[28], format.rate * blockAlign, 4);
    putLittle(&header[32], blockAlign, 2);
    putLittle(&header[34], 16, 2);
    putLittle(&header[40], dataBytes, 4);
    return header;
}

}  // namespace

bool openWav(WavStream& stream, const std::string& path) {
    return openOutput(stream.file, path);
}

bool openWavScratch(WavStream& stream, const std::string& besidePath) {
    return openScratchFile(stream.file, besidePath);
}

bool appendWav(WavStream& stream, const AudioFormat& format, std::span<const int16_t> samples) {
    if (!stream.headerWritten) {
        stream.headerWritten = true;
        // Only the first call writes a header, with unknown lengths, because the final sizes are
        // known only in finishWav.
        if (!writeOutput(stream.file, wavHeader(format, unknownLength))) return false;
    }
    stream.bytes.resize(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The cast keeps the two's-complement bits, so -1 is stored as FF FF.
        putLittle(&stream.bytes[i * 2], static_cast<uint16_t>(samples[i]), 2);
    }
    // Kept in 32 bits, the width of the header's size fields.
    stream.dataBytes += static_cast<uint32_t>(stream.bytes.size());
    return writeOutput(stream.file, stream.bytes);
}

bool finishWav(WavStream& stream, const AudioFormat& format) {
    // Without an open file descriptor there is nothing to finish.
    if (stream.file.fd < 0) return false;
    const std::array<uint8_t, headerBytes> header = wavHeader(format, stream.dataBytes);
    if (!stream.headerWritten) {
        stream.headerWritten = true;
        // When no samples came, the header is the whole file and already carries a data size of 0
        // and a RIFF size of 36.
        return writeOutput(stream.file, header);
    }
    // Written in place, the file may not be seekable: its header keeps the unknown length.
    return stream.file.temporary.empty() || writeOutputAt(stream.file, 0, header);
}
