// Scream Tracker 3 module (.s3m) layout, as the music kit checks it and the song writer writes it.
// Little-endian; "parapointers" count 16-byte paragraphs from the start of the file.
//
// Header (0x60 bytes): 0x1D file type, 0x20 order count, 0x22 instrument count, 0x24 pattern
// count, 0x2A sample format (1 signed, 2 unsigned), 0x2C "SCRM", 0x35 pan table marker. Then the
// orders, the instruments' parapointers, the patterns' parapointers and, when marked, a pan table
// of 32 bytes.
// Instrument (0x50 bytes): 0x00 type, 0x0D..0x0F memseg (the sample data's parapointer, high byte
// first), 0x10 length, 0x14 loop begin, 0x18 loop end, 0x1E packing, 0x1F flags.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t s3mHeaderBytes = 0x60;
inline constexpr size_t s3mInstrumentBytes = 0x50;
inline constexpr size_t s3mPanTableBytes = 32;

inline constexpr size_t s3mFileTypeOffset = 0x1D;
inline constexpr size_t s3mOrderCountOffset = 0x20;
inline constexpr size_t s3mInstrumentCountOffset = 0x22;
inline constexpr size_t s3mPatternCountOffset = 0x24;
inline constexpr size_t s3mSampleFormatOffset = 0x2A;
inline constexpr size_t s3mSignatureOffset = 0x2C;
inline constexpr size_t s3mPanMarkerOffset = 0x35;

inline constexpr uint8_t s3mModuleType = 0x10;
inline constexpr uint16_t s3mSignedSamples = 1;
inline constexpr uint16_t s3mUnsignedSamples = 2;
inline constexpr uint8_t s3mPanTablePresent = 0xFC;

inline constexpr size_t s3mMemSegOffset = 0x0D;
inline constexpr size_t s3mLengthOffset = 0x10;
inline constexpr size_t s3mPackingOffset = 0x1E;
inline constexpr size_t s3mFlagsOffset = 0x1F;

inline constexpr uint8_t s3mEmptyInstrument = 0;
inline constexpr uint8_t s3mSampleInstrument = 1;
// ModPlug's 4-bit ADPCM: a 16-byte delta table, then two samples a byte.
inline constexpr uint8_t s3mAdpcmPacking = 4;
inline constexpr uint8_t s3mLooped = 1;
inline constexpr uint8_t s3mStereo = 2;
inline constexpr uint8_t s3m16Bit = 4;
