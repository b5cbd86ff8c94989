/*
 * Checks an S3mSong against the ranges the writer and Scream Tracker 3 accept, throwing
 * std::invalid_argument at the first value out of place. validateS3mSong checks song-wide fields
 * first, then the orders against the pattern count, then each sample, then every cell, so the
 * later checks can rely on counts already accepted. Nothing is changed or returned.
 */
#include "formats/s3m_validation.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void reject(const std::string& what) {
    throw std::invalid_argument("s3m: " + what);
}

// Both bounds are inclusive: checkRange("initial tempo", 32, 33, 255) rejects with "initial tempo
// is 32, must be 33..255".
void checkRange(const std::string& field, uint32_t value, uint32_t low, uint32_t high) {
    if (value < low || value > high) {
        reject(field + " is " + std::to_string(value) + ", must be " + std::to_string(low) + ".." +
               std::to_string(high));
    }
}

// Names are stored NUL-terminated in 28 bytes, so 27 characters fit, and an inner NUL would cut
// the name short.
void checkName(const std::string& field, const std::string& name) {
    if (name.size() > s3mMaxNameLength) {
        reject(field + " \"" + name + "\" is longer than " + std::to_string(s3mMaxNameLength) +
               " characters");
    }
    if (name.find('\0') != std::string::npos) {
        reject(field + " contains a NUL character");
    }
}

bool isEmpty(const S3mCell& cell) {
    return cell.note == s3mNoNote && cell.instrument == 0 && cell.volume == s3mNoVolume &&
           cell.command == 0 && cell.info == 0;
}

// Octave in the high nibble, semitone in the low: 0x4B (B-4) passes, 0x4C fails as semitone 12,
// 0x80 fails as octave 8.
bool isValidNote(uint8_t note) {
    // ST3 plays C-0 .. B-7.
    return note == s3mNoNote || note == s3mNoteCut || ((note >> 4) <= 7 && (note & 15) <= 11);
}

// Pattern and row count from 0 and the channel from 1: (2, 10, 0) gives "pattern 2 row 10 channel
// 1".
std::string cellPlace(size_t pattern, int row, int channel) {
    return "pattern " + std::to_string(pattern) + " row " + std::to_string(row) + " channel " +
           std::to_string(channel + 1);
}

void checkCell(const S3mCell& cell, size_t pattern, int row, int channel, size_t sampleCount) {
    if (!isValidNote(cell.note)) {
        reject(cellPlace(pattern, row, channel) + ": note byte " + std::to_string(cell.note) +
               " is not a note");
    }
    // Instruments are 1-based, so a value equal to the sample count names the last sample and 0
    // means none.
    if (cell.instrument > sampleCount) {
        reject(cellPlace(pattern, row, channel) + ": instrument " +
               std::to_string(cell.instrument) + " of " + std::to_string(sampleCount));
    }
    if (cell.volume != s3mNoVolume && cell.volume > s3mMaxVolume) {
        reject(cellPlace(pattern, row, channel) + ": volume " + std::to_string(cell.volume) +
               " above 64");
    }
    if (cell.command > 26) {
        reject(cellPlace(pattern, row, channel) + ": command " + std::to_string(cell.command) +
               " is not A..Z");
    }
    // The writer stores info only alongside a command, so info alone would be silently lost.
    if (cell.command == 0 && cell.info != 0) {
        reject(cellPlace(pattern, row, channel) + ": command info without a command");
    }
}

// All 16 stored channels are checked, because the writer packs only the first channelCount of them
// and would drop anything in the rest.
void checkPatterns(const S3mSong& song) {
    const size_t channelCount = song.channelPans.size();
    for (size_t p = 0; p < song.patterns.size(); ++p) {
        for (int row = 0; row < s3mRows; ++row) {
            for (int channel = 0; channel < s3mMaxChannels; ++channel) {
                const S3mCell& cell = song.patterns[p].rows[row][channel];
                if (static_cast<size_t>(channel) < channelCount) {
                    checkCell(cell, p, row, channel, song.samples.size());
                } else if (!isEmpty(cell)) {
                    reject(cellPlace(p, row, channel) + " is not in use (the song has " +
                           std::to_string(channelCount) + " channels)");
                }
            }
        }
    }
}

void checkSample(const S3mSample& sample, size_t index) {
    const std::string where = "sample " + std::to_string(index + 1);
    checkName(where + " name", sample.name);
    if (sample.data.size() > s3mMaxSampleFrames) {
        reject(where + " has " + std::to_string(sample.data.size()) + " frames, more than " +
               std::to_string(s3mMaxSampleFrames));
    }
    checkRange(where + " volume", sample.volume, 0, s3mMaxVolume);
    // ST3 keeps only the low 16 bits of C2Spd.
    checkRange(where + " C2Spd", sample.c2Spd, 1, 0xFFFF);
    // Loop bounds matter only when looping, as the writer stores zeros otherwise; for 1000 frames,
    // 0..1000 passes while 500..500 and 900..1001 fail.
    if (sample.loop &&
        (sample.loopBegin >= sample.loopEnd || sample.loopEnd > sample.data.size())) {
        reject(where + " loop " + std::to_string(sample.loopBegin) + ".." +
               std::to_string(sample.loopEnd) + " is not inside its " +
               std::to_string(sample.data.size()) + " frames");
    }
}

}  // namespace

void validateS3mSong(const S3mSong& song) {
    checkName("song name", song.name);
    checkRange("initial speed", song.initialSpeed, 1, 254);
    checkRange("initial tempo", song.initialTempo, 33, 255);
    checkRange("global volume", song.globalVolume, 0, 64);
    checkRange("master volume", song.masterVolume, 16, 127);
    checkRange("channel count", static_cast<uint32_t>(song.channelPans.size()), 1, s3mMaxChannels);
    for (size_t channel = 0; channel < song.channelPans.size(); ++channel) {
        checkRange("channel " + std::to_string(channel + 1) + " pan", song.channelPans[channel], 0,
                   15);
    }
    checkRange("sample count", static_cast<uint32_t>(song.samples.size()), 0, s3mMaxSamples);
    checkRange("pattern count", static_cast<uint32_t>(song.patterns.size()), 1, s3mMaxPatterns);
    checkRange("order count", static_cast<uint32_t>(song.orders.size()), 1, s3mMaxOrders);
    for (size_t i = 0; i < song.orders.size(); ++i) {
        const uint8_t entry = song.orders[i];
        // With at most 100 patterns, any entry of 100 or more other than the skip marker is
        // refused, 255 included.
        if (entry != s3mOrderSkip && entry >= song.patterns.size()) {
            reject("order " + std::to_string(i) + " names pattern " + std::to_string(entry) +
                   " of " + std::to_string(song.patterns.size()));
        }
    }
    for (size_t i = 0; i < song.samples.size(); ++i) {
        checkSample(song.samples[i], i);
    }
    checkPatterns(song);
}
