/*
 * Writes a 44-byte RIFF WAVE header followed by the samples, every field little-endian whatever
 * the host's byte order. Header and sample bytes are built in memory first, then written with two
 * fwrite calls.
 */
#include "platform/headless/wav_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Appends the lowest `bytes` bytes of `value`, least significant first.
void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool writeWav(const std::string& path, const AudioFormat& format, std::span<const int16_t> samples,
              std::string& error) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t blockAlign = format.channels * 2u;
    std::vector<uint8_t> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: 36 more header bytes plus the data. For
    // 1000 stereo frames, 2000 samples give 4000 data bytes and a size of 4036.
    putLittle(header, 36 + dataBytes, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLittle(header, 16, 4);
    putLittle(header, 1, 2);  // PCM
    putLittle(header, format.channels, 2);
    putLittle(header, format.rate, 4);
    // Byte rate: at 44100 Hz stereo, a block of 4 bytes gives 176400 bytes a second.
    putLittle(header, format.rate * blockAlign, 4);
    putLittle(header, blockAlign, 2);
    putLittle(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    putLittle(header, dataBytes, 4);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> data;
    data.reserve(dataBytes);
    for (int16_t sample : samples) putLittle(data, static_cast<uint16_t>(sample), 2);
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
              std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose runs even after a failed fwrite, so the file is closed on every path past fopen.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = path + ": cannot write the WAV file";
    return ok;
}
