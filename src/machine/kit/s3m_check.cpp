#include "machine/kit/s3m_check.h"

#include <cstring>

#include "machine/kit/music.h"

namespace {

constexpr size_t headerBytes = 0x60;
constexpr size_t instrumentBytes = 0x50;
constexpr size_t panTableBytes = 32;
constexpr uint8_t panTableMarker = 0xFC;
constexpr uint8_t moduleType = 0x10;
constexpr uint8_t sampleInstrument = 1;
constexpr uint8_t adpcmPacking =
    4;  // ModPlug's 4-bit ADPCM: a 16-byte delta table, 2 samples a byte
constexpr uint8_t sampleStereo = 2;
constexpr uint8_t sample16Bit = 4;

uint16_t readU16(std::span<const uint8_t> file, size_t offset) {
    return static_cast<uint16_t>(file[offset] | file[offset + 1] << 8);
}

uint32_t readU32(std::span<const uint8_t> file, size_t offset) {
    return readU16(file, offset) | static_cast<uint32_t>(readU16(file, offset + 2)) << 16;
}

// Offsets are 64-bit: a 32-bit sample length times four cannot wrap.
bool fits(std::span<const uint8_t> file, uint64_t offset, uint64_t bytes) {
    return offset + bytes <= file.size();
}

uint64_t sampleDataBytes(std::span<const uint8_t> file, size_t instrument) {
    const uint64_t length = readU32(file, instrument + 0x10);
    const uint8_t packing = file[instrument + 0x1E];
    const uint8_t flags = file[instrument + 0x1F];
    if (packing == adpcmPacking && (flags & (sampleStereo | sample16Bit)) == 0) {
        return 16 + (length + 1) / 2;
    }
    return length * ((flags & sample16Bit) ? 2 : 1) * ((flags & sampleStereo) ? 2 : 1);
}

int checkInstrument(std::span<const uint8_t> file, uint16_t paraPointer) {
    const size_t instrument = size_t{paraPointer} * 16;
    if (!fits(file, instrument, instrumentBytes)) return kitError::unexpectedEof;
    // AdLib instruments and empty slots carry no sample data; their memseg field means nothing.
    if (file[instrument] != sampleInstrument || readU32(file, instrument + 0x10) == 0) return 0;
    const uint64_t memSeg =
        uint64_t{file[instrument + 0x0D]} << 16 | readU16(file, instrument + 0x0E);
    if (!fits(file, memSeg * 16, sampleDataBytes(file, instrument))) return kitError::unexpectedEof;
    return 0;
}

int checkPattern(std::span<const uint8_t> file, uint16_t paraPointer) {
    if (paraPointer == 0) return 0;  // an empty pattern
    const size_t pattern = size_t{paraPointer} * 16;
    if (!fits(file, pattern, 2)) return kitError::unexpectedEof;
    // The packed length counts its own two bytes.
    const uint16_t packedBytes = readU16(file, pattern);
    if (!fits(file, pattern, packedBytes < 2 ? 2 : packedBytes)) return kitError::unexpectedEof;
    return 0;
}

}  // namespace

int checkS3m(std::span<const uint8_t> file) {
    if (file.size() < 0x30 || std::memcmp(&file[0x2C], "SCRM", 4) != 0) {
        return kitError::invalidModule;
    }
    if (!fits(file, 0, headerBytes)) return kitError::unexpectedEof;
    const uint16_t sampleFormat = readU16(file, 0x2A);
    if (file[0x1D] != moduleType || (sampleFormat != 1 && sampleFormat != 2)) {
        return kitError::invalidModule;
    }

    const uint16_t orders = readU16(file, 0x20);
    const uint16_t instruments = readU16(file, 0x22);
    const uint16_t patterns = readU16(file, 0x24);
    const size_t instrumentPointers = headerBytes + orders;
    const size_t patternPointers = instrumentPointers + size_t{instruments} * 2;
    const size_t pointersEnd = patternPointers + size_t{patterns} * 2;
    const size_t panTable = file[0x35] == panTableMarker ? panTableBytes : 0;
    if (!fits(file, 0, pointersEnd + panTable)) return kitError::unexpectedEof;

    for (size_t i = 0; i < instruments; ++i) {
        if (int error = checkInstrument(file, readU16(file, instrumentPointers + i * 2))) {
            return error;
        }
    }
    for (size_t i = 0; i < patterns; ++i) {
        if (int error = checkPattern(file, readU16(file, patternPointers + i * 2))) return error;
    }
    return 0;
}
