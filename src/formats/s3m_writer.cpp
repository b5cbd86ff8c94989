/*
 * Turns a validated S3mSong into the bytes of a .s3m file in one growing vector. encodeS3m writes
 * the 0x60-byte header, the orders, zeroed parapointer slots and the pan table, then places sample
 * headers, packed patterns and sample data on 16-byte paragraphs, filling each slot once its
 * target's offset is known. Sample headers get their memseg patched after their data is placed.
 */
#include "formats/s3m_writer.h"

#include <stdexcept>

#include "formats/byte_output.h"
#include "formats/s3m_layout.h"
#include "formats/s3m_validation.h"

namespace {

constexpr uint16_t trackerVersion = 0x1320;  // Scream Tracker 3.20
// ST3.20 saves 16, 24 or 32 here; players use the value to tell ST3's files from ModPlug's.
constexpr uint8_t ultraClickRemoval = 16;
// ORed into the master volume byte; validation keeps that volume at 127 or below, so the bit is
// free.
constexpr uint8_t stereo = 0x80;
constexpr uint8_t unusedChannel = 0xFF;
constexpr uint8_t panSet = 0x20;
constexpr uint8_t orderEnd = 0xFF;
// ST3 with the Sound Blaster driver saves Int:Gp 1 for every sample that has data.
constexpr uint16_t soundBlasterGp = 1;

// Bits of a packed cell's leading byte; the channel number sits in its low bits.
constexpr uint8_t hasNote = 0x20;
constexpr uint8_t hasVolume = 0x40;
constexpr uint8_t hasCommand = 0x80;

// ST3 names its PCM channels L1-L8 (settings 0-7) and R1-R8 (8-15); the pan table then places
// each one precisely.
std::array<uint8_t, 32> channelSettings(const std::vector<uint8_t>& pans) {
    // Pans {3, 12, 5} give settings 0, 8, 1 (L1, R1, L2); a ninth left-leaning channel goes right,
    // and with at most 16 channels neither side runs out.
    std::array<uint8_t, 32> settings;
    settings.fill(unusedChannel);
    uint8_t nextLeft = 0;
    uint8_t nextRight = 8;
    for (size_t channel = 0; channel < pans.size(); ++channel) {
        const bool wantsLeft = pans[channel] < 8;
        if ((wantsLeft && nextLeft < 8) || nextRight == 16) {
            settings[channel] = nextLeft++;
        } else {
            settings[channel] = nextRight++;
        }
    }
    return settings;
}

uint16_t paragraphOf(size_t offset) {
    return static_cast<uint16_t>(offset / 16);
}

// Field by field this makes exactly 0x60 bytes, the pan marker landing at 0x35, which the resize
// in encodeS3m relies on.
void appendHeader(std::vector<uint8_t>& bytes, const S3mSong& song, uint16_t orderCount) {
    appendFixedText(bytes, song.name, 28);
    appendU8(bytes, 0x1A);
    appendU8(bytes, s3mModuleType);
    appendU16(bytes, 0);
    appendU16(bytes, orderCount);
    appendU16(bytes, static_cast<uint16_t>(song.samples.size()));
    appendU16(bytes, static_cast<uint16_t>(song.patterns.size()));
    appendU16(bytes, 0);  // flags
    appendU16(bytes, trackerVersion);
    appendU16(bytes, s3mUnsignedSamples);
    appendFixedText(bytes, "SCRM", 4);
    appendU8(bytes, song.globalVolume);
    appendU8(bytes, song.initialSpeed);
    appendU8(bytes, song.initialTempo);
    appendU8(bytes, static_cast<uint8_t>(song.masterVolume | stereo));
    appendU8(bytes, ultraClickRemoval);
    appendU8(bytes, s3mPanTablePresent);
    bytes.insert(bytes.end(), 8, 0);
    appendU16(bytes, 0);  // special: no song message
    const std::array<uint8_t, 32> settings = channelSettings(song.channelPans);
    bytes.insert(bytes.end(), settings.begin(), settings.end());
}

// Writes the instrument's header with a zero memseg; the caller patches it once the data is placed.
void appendSampleHeader(std::vector<uint8_t>& bytes, const S3mSample& sample) {
    // Eighty bytes with memseg at 0x0D and length at 0x10; a sample without data becomes an empty
    // instrument with no tag.
    const bool hasData = !sample.data.empty();
    appendU8(bytes, hasData ? s3mSampleInstrument : s3mEmptyInstrument);
    bytes.insert(bytes.end(), 12, 0);  // DOS file name
    appendU8(bytes, 0);
    appendU16(bytes, 0);
    appendU32(bytes, static_cast<uint32_t>(sample.data.size()));
    appendU32(bytes, sample.loop ? sample.loopBegin : 0);
    appendU32(bytes, sample.loop ? sample.loopEnd : 0);
    appendU8(bytes, sample.volume);
    appendU8(bytes, 0);
    appendU8(bytes, 0);  // not packed
    appendU8(bytes, sample.loop ? s3mLooped : 0);
    appendU32(bytes, sample.c2Spd);
    appendU32(bytes, 0);
    appendU16(bytes, hasData ? soundBlasterGp : 0);
    appendU16(bytes, 0);
    appendU32(bytes, 0);
    appendFixedText(bytes, sample.name, 28);
    appendFixedText(bytes, hasData ? "SCRS" : "", 4);
}

void appendPackedPattern(std::vector<uint8_t>& bytes, const S3mPattern& pattern,
                         size_t channelCount) {
    const size_t start = bytes.size();
    appendU16(bytes, 0);
    for (const auto& row : pattern.rows) {
        for (size_t channel = 0; channel < channelCount; ++channel) {
            const S3mCell& cell = row[channel];
            uint8_t what = 0;
            // An instrument alone still sets the note flag, so note byte 255 goes with it; a cell
            // with nothing set writes no bytes.
            if (cell.note != s3mNoNote || cell.instrument != 0) what |= hasNote;
            if (cell.volume != s3mNoVolume) what |= hasVolume;
            if (cell.command != 0) what |= hasCommand;
            if (what == 0) continue;
            appendU8(bytes, static_cast<uint8_t>(what | channel));
            if (what & hasNote) {
                appendU8(bytes, cell.note);
                appendU8(bytes, cell.instrument);
            }
            if (what & hasVolume) appendU8(bytes, cell.volume);
            if (what & hasCommand) {
                appendU8(bytes, cell.command);
                appendU8(bytes, cell.info);
            }
        }
        // Each row ends with a zero byte even when empty, so an empty pattern takes 2 + 64 bytes.
        appendU8(bytes, 0);
    }
    // The length counts its own two bytes; 64 rows of 16 full cells stay far below 64 KiB.
    putU16(bytes, start, static_cast<uint16_t>(bytes.size() - start));
}

}  // namespace

std::vector<uint8_t> encodeS3m(const S3mSong& song) {
    // Validation comes first, so the counts narrowed to 16 bits below and the channel numbers
    // packed into cells are in range.
    validateS3mSong(song);
    // ST3 keeps OrdNum even; the padding entry is an end marker.
    const size_t orderCount = (song.orders.size() + 1) / 2 * 2;

    std::vector<uint8_t> bytes;
    appendHeader(bytes, song, static_cast<uint16_t>(orderCount));
    // Three orders give orderCount 4: they sit at 0x60..0x62 and the resize fills 0x63 with
    // orderEnd.
    bytes.insert(bytes.end(), song.orders.begin(), song.orders.end());
    bytes.resize(s3mHeaderBytes + orderCount, orderEnd);
    const size_t samplePointers = bytes.size();
    bytes.resize(bytes.size() + 2 * song.samples.size(), 0);
    const size_t patternPointers = bytes.size();
    bytes.resize(bytes.size() + 2 * song.patterns.size(), 0);
    // The 0x20 bit marks each used channel's pan as set; unused channels get 0.
    for (size_t channel = 0; channel < 32; ++channel) {
        appendU8(bytes, channel < song.channelPans.size()
                            ? static_cast<uint8_t>(panSet | song.channelPans[channel])
                            : 0);
    }

    // ST3's own order: sample headers, then patterns, then sample data, each on a paragraph.
    padToParagraph(bytes);
    std::vector<size_t> sampleHeaders;
    // Each header is 80 bytes, five paragraphs, so after one pad every header starts on a
    // paragraph.
    for (size_t i = 0; i < song.samples.size(); ++i) {
        sampleHeaders.push_back(bytes.size());
        putU16(bytes, samplePointers + 2 * i, paragraphOf(bytes.size()));
        appendSampleHeader(bytes, song.samples[i]);
    }
    for (size_t i = 0; i < song.patterns.size(); ++i) {
        padToParagraph(bytes);
        putU16(bytes, patternPointers + 2 * i, paragraphOf(bytes.size()));
        appendPackedPattern(bytes, song.patterns[i], song.channelPans.size());
    }
    for (size_t i = 0; i < song.samples.size(); ++i) {
        const S3mSample& sample = song.samples[i];
        if (sample.data.empty()) continue;
        padToParagraph(bytes);
        // The parapointer can exceed 16 bits: data at 0x12340 gives 0x1234, stored as 0x00 at
        // 0x0D, then 0x34, 0x12.
        const size_t memseg = bytes.size() / 16;
        bytes[sampleHeaders[i] + s3mMemSegOffset] = static_cast<uint8_t>(memseg >> 16);
        putU16(bytes, sampleHeaders[i] + s3mMemSegOffset + 1,
               static_cast<uint16_t>(memseg & 0xFFFF));
        bytes.insert(bytes.end(), sample.data.begin(), sample.data.end());
        // Past the limit the remaining samples are not copied; the throw below reports the size
        // reached.
        if (bytes.size() >= s3mMaxFileSize) break;
    }
    if (bytes.size() >= s3mMaxFileSize) {
        throw std::invalid_argument("s3m: the song needs " + std::to_string(bytes.size()) +
                                    " bytes or more; files must stay under 1 MiB");
    }
    return bytes;
}
