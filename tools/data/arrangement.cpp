#include "data/arrangement.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

void writeDrums(S3mPattern& pattern, const Section& section, const Band& band) {
    constexpr int kLastBar = 3 * kRowsPerBar;
    if (!section.kick.empty()) writeHits(pattern, band.kick, section.kick, section.drumLevel);
    if (section.snareRoll) {
        // Backbeat for two bars, then eighths, then sixteenths swelling into the next section.
        writeHits(pattern, band.snare, "....x.......x...", section.drumLevel, 0, 2 * kRowsPerBar);
        for (int row = 2 * kRowsPerBar; row < kS3mRows; ++row) {
            if (row < kLastBar && row % 2 != 0) continue;
            const int level = 20 + (row - 2 * kRowsPerBar) * 44 / (2 * kRowsPerBar);
            writeHits(pattern, band.snare, "x", static_cast<uint8_t>(level), row, row + 1);
        }
    } else if (!section.snare.empty()) {
        const bool fill = !section.snareFill.empty();
        writeHits(pattern, band.snare, section.snare, section.drumLevel, 0,
                  fill ? kLastBar : kS3mRows);
        if (fill) writeHits(pattern, band.snare, section.snareFill, section.drumLevel, kLastBar);
    }
    if (!section.hat.empty()) writeHits(pattern, band.hat, section.hat, section.hatLevel);
    if (!section.openHat.empty()) {
        writeHits(pattern, band.openHat, section.openHat, section.hatLevel);
    }
    if (section.crash) writeHits(pattern, band.cymbal, "X", section.drumLevel, 0, 1);
}

// Fine volume slides, one step a row: the pad and bass thin out over the pattern and the lead's
// tail follows them down. A row's own command, if it has one, wins.
void writeFade(S3mPattern& pattern, const Band& band) {
    constexpr uint8_t kFineSlideDownOne = 0xF1;
    for (int row = 1; row < kS3mRows; ++row) {
        for (const Voice& voice : band.pad) {
            if (pattern.rows[row][voice.channel].command == 0) {
                setCommand(pattern, row, voice.channel, 'D', kFineSlideDownOne);
            }
        }
        for (const Voice& voice : {band.bass, band.lead}) {
            if (pattern.rows[row][voice.channel].command == 0) {
                setCommand(pattern, row, voice.channel, 'D', kFineSlideDownOne);
            }
        }
    }
}

// The pad's chord starts 15 below its level and rises one step a row (fine volume slide up).
void writeSwell(S3mPattern& pattern, const Band& band, const Section& section) {
    constexpr uint8_t kFineSlideUpOne = 0x1F;
    for (int bar = 0; bar < 4; ++bar) {
        const uint8_t level = section.padVolumes[static_cast<size_t>(bar)];
        if (level == 0) continue;
        for (const Voice& voice : band.pad) {
            S3mCell& start = pattern.rows[bar * kRowsPerBar][voice.channel];
            if (start.note == kS3mNoNote) continue;
            start.volume = static_cast<uint8_t>(std::max(1, level - (kRowsPerBar - 1)));
            for (int row = 1; row < kRowsPerBar; ++row) {
                setCommand(pattern, bar * kRowsPerBar + row, voice.channel, 'D', kFineSlideUpOne);
            }
        }
    }
}

uint8_t arpeggioInfo(const Chord& chord) {
    const int low = chord.tones.front();
    const int second = chord.tones.size() > 1 ? chord.tones[1] - low : 0;
    const int third = chord.tones.size() > 2 ? chord.tones[2] - low : 0;
    return static_cast<uint8_t>((std::min(second, 15) << 4) | std::min(third, 15));
}

void writeChip(S3mPattern& pattern, const Band& band, const Section& section) {
    std::string figure;
    for (const char step : section.chip) {
        if (step == ' ') continue;
        if (step != 'x' && step != '-' && step != '^') {
            throw std::invalid_argument(std::string("arrangement: chip step '") + step + "'");
        }
        // Chord tone 3 is the lowest an octave up.
        figure += step == 'x' ? '3' : step == '-' ? '.' : '^';
    }
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = section.chords[static_cast<size_t>(bar)];
        writeFigure(pattern, band.chip, chord, bar, figure, section.chipVolume);
        const uint8_t info = arpeggioInfo(chord);
        bool sounding = false;
        for (int row = bar * kRowsPerBar; row < (bar + 1) * kRowsPerBar; ++row) {
            const S3mCell& cell = pattern.rows[row][band.chip.channel];
            if (cell.note == kS3mNoteCut) sounding = false;
            if (cell.note != kS3mNoNote && cell.note != kS3mNoteCut) sounding = true;
            if (sounding) setCommand(pattern, row, band.chip.channel, 'J', info);
        }
    }
}

}  // namespace

S3mPattern arrangeSection(const Section& section, const Band& band) {
    S3mPattern pattern;
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = section.chords[static_cast<size_t>(bar)];
        if (section.padVolumes[static_cast<size_t>(bar)] != 0) {
            writeChord(pattern, band.pad, chord, bar, section.padVolumes[static_cast<size_t>(bar)]);
        }
        if (!section.bass.empty()) writeFigure(pattern, band.bass, chord, bar, section.bass);
        if (!section.arp.empty()) {
            writeFigure(pattern, band.arp, chord, bar, section.arp, section.arpVolume);
        }
    }
    if (!section.chip.empty()) writeChip(pattern, band, section);
    if (!section.lead.empty()) {
        writeSteps(pattern, band.lead, 0, section.lead, kS3mNoVolume, section.leadSlide);
        writeEcho(pattern, band.lead.channel, band.echo.channel, band.echoDelayRows,
                  band.echoVolume);
        if (section.leadVibrato != 0) {
            constexpr int kVibratoDelayRows = 4;
            addHeldVibrato(pattern, band.lead.channel, kVibratoDelayRows, section.leadVibrato);
        }
    }
    writeDrums(pattern, section, band);
    if (section.padSwell) writeSwell(pattern, band, section);
    if (section.fadeOut) writeFade(pattern, band);
    return pattern;
}

void closeLoop(S3mSong& song, const Band& band) {
    S3mPattern& first = song.patterns.at(song.orders.front());
    setCommand(first, 0, band.kick.channel, 'A', song.initialSpeed);
    setCommand(first, 0, band.snare.channel, 'T', song.initialTempo);
    setCommand(song.patterns.at(song.orders.back()), kS3mRows - 1, band.kick.channel, 'B', 0);
}
