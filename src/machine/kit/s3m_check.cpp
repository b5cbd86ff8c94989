/*
 * Checks an S3M image in memory before it is played: first the signature and file type, then the
 * header's counts, then every instrument and pattern the header points at. Pointers in the file
 * are paragraph numbers, so each becomes a byte offset when multiplied by 16, and every offset and
 * length is tested with fits before any byte there is read. Instruments are checked before
 * patterns, and the first block that fails decides the result.
 */
#include "machine/kit/s3m_check.h"

#include <cstring>

#include "formats/little_endian.h"
#include "formats/s3m_layout.h"
#include "machine/kit/music.h"

namespace {

// Callers check that the field lies inside the file first.
uint16_t readU16(std::span<const uint8_t> file, size_t offset) {
    return ::readU16(&file[offset]);
}

uint32_t readU32(std::span<const uint8_t> file, size_t offset) {
    return ::readU32(&file[offset]);
}

// Offsets are 64-bit: a 32-bit sample length times four cannot wrap.
bool fits(std::span<const uint8_t> file, uint64_t offset, uint64_t bytes) {
    return offset + bytes <= file.size();
}

uint64_t sampleDataBytes(std::span<const uint8_t> file, size_t instrument) {
    const uint64_t length = readU32(file, instrument + s3mLengthOffset);
    const uint8_t packing = file[instrument + s3mPackingOffset];
    const uint8_t flags = file[instrument + s3mFlagsOffset];
    if (packing == s3mAdpcmPacking && (flags & (s3mStereo | s3m16Bit)) == 0) {
        // ADPCM packing keeps 16 bytes ahead of the data, then half a byte per sample rounded up:
        // a length of 1001 needs 16 + 501 = 517 bytes.
        return 16 + (length + 1) / 2;
    }
    // Otherwise a 16-bit stereo sample of length 1000 takes 1000 x 2 x 2 = 4000 bytes.
    return length * ((flags & s3m16Bit) ? 2 : 1) * ((flags & s3mStereo) ? 2 : 1);
}

int checkInstrument(std::span<const uint8_t> file, uint16_t paraPointer) {
    const size_t instrument = size_t{paraPointer} * 16;
    if (!fits(file, instrument, s3mInstrumentBytes)) return kitError::unexpectedEof;
    // AdLib instruments and empty slots carry no sample data; their memseg field means nothing.
    if (file[instrument] != s3mSampleInstrument ||
        readU32(file, instrument + s3mLengthOffset) == 0) {
        return 0;
    }
    // The sample's paragraph is 24 bits, high byte first and then a 16-bit low word: high 0x01 and
    // low 0x0002 give paragraph 0x10002, which is byte 0x100020.
    const uint64_t memSeg = uint64_t{file[instrument + s3mMemSegOffset]} << 16 |
                            readU16(file, instrument + s3mMemSegOffset + 1);
    if (!fits(file, memSeg * 16, sampleDataBytes(file, instrument))) return kitError::unexpectedEof;
    return 0;
}

int checkPattern(std::span<const uint8_t> file, uint16_t paraPointer) {
    if (paraPointer == 0) return 0;  // an empty pattern
    const size_t pattern = size_t{paraPointer} * 16;
    if (!fits(file, pattern, 2)) return kitError::unexpectedEof;
    // The packed length counts its own two bytes.
    const uint16_t packedBytes = readU16(file, pattern);
    // A stored length below 2 still needs room for the two length bytes themselves.
    if (!fits(file, pattern, packedBytes < 2 ? 2 : packedBytes)) return kitError::unexpectedEof;
    return 0;
}

}  // namespace

int checkS3m(std::span<const uint8_t> file) {
    // A file too short to hold the signature counts as not an S3M; one that holds it but is
    // shorter than the header counts as cut off.
    if (file.size() < s3mSignatureOffset + 4 ||
        std::memcmp(&file[s3mSignatureOffset], "SCRM", 4) != 0) {
        return kitError::invalidModule;
    }
    if (!fits(file, 0, s3mHeaderBytes)) return kitError::unexpectedEof;
    const uint16_t sampleFormat = readU16(file, s3mSampleFormatOffset);
    if (file[s3mFileTypeOffset] != s3mModuleType ||
        (sampleFormat != s3mSignedSamples && sampleFormat != s3mUnsignedSamples)) {
        return kitError::invalidModule;
    }

    const uint16_t orders = readU16(file, s3mOrderCountOffset);
    const uint16_t instruments = readU16(file, s3mInstrumentCountOffset);
    const uint16_t patterns = readU16(file, s3mPatternCountOffset);
    // The order list follows the header at one byte per order, then the two-byte instrument
    // pointers, then the two-byte pattern pointers: 10 orders, 3 instruments and 4 patterns put
    // the pointers between header + 10 and header + 24.
    const size_t instrumentPointers = s3mHeaderBytes + orders;
    const size_t patternPointers = instrumentPointers + size_t{instruments} * 2;
    const size_t pointersEnd = patternPointers + size_t{patterns} * 2;
    const size_t panTable = file[s3mPanMarkerOffset] == s3mPanTablePresent ? s3mPanTableBytes : 0;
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
