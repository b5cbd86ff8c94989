/*
 * Builds one section's pattern in layers: per bar the pad chord, bass and arp, then the chip
 * arpeggio, the lead with its echo and vibrato, and the drums. Swell and fade come last. The fade
 * only fills rows whose command slot is still empty, so every command written earlier keeps its
 * place. closeLoop works on a whole song afterwards, adding speed and tempo at the start and a
 * jump back from the end.
 */
#include "data/arrangement.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

void writeDrums(S3mPattern& pattern, const Section& section, const Band& band) {
    // First row of the fourth bar, where a snare fill takes over.
    constexpr int lastBar = 3 * rowsPerBar;
    if (!section.kick.empty()) writeHits(pattern, band.kick, section.kick, section.drumLevel);
    if (section.snareRoll) {
        // Backbeat for two bars, then eighths, then sixteenths swelling into the next section.
        writeHits(pattern, band.snare, "....x.......x...", section.drumLevel, 0, 2 * rowsPerBar);
        // In the third bar only even rows play (eighths); in the fourth every row plays
        // (sixteenths).
        for (int row = 2 * rowsPerBar; row < s3mRows; ++row) {
            if (row < lastBar && row % 2 != 0) continue;
            // The level rises from 20 across the last two bars. With 16 rows a bar, row 32 gives
            // 20, row 48 gives 42 and row 63 gives 62.
            const int level = 20 + (row - 2 * rowsPerBar) * 44 / (2 * rowsPerBar);
            writeHits(pattern, band.snare, "x", static_cast<uint8_t>(level), row, row + 1);
        }
    } else if (!section.snare.empty()) {
        // With a fill, the regular snare stops at lastBar so the two figures never overlap.
        const bool fill = !section.snareFill.empty();
        writeHits(pattern, band.snare, section.snare, section.drumLevel, 0,
                  fill ? lastBar : s3mRows);
        if (fill) writeHits(pattern, band.snare, section.snareFill, section.drumLevel, lastBar);
    }
    if (!section.hat.empty()) writeHits(pattern, band.hat, section.hat, section.hatLevel);
    if (!section.openHat.empty()) {
        writeHits(pattern, band.openHat, section.openHat, section.hatLevel);
    }
    // A single hit on row 0 only.
    if (section.crash) writeHits(pattern, band.cymbal, "X", section.drumLevel, 0, 1);
}

// Fine volume slides, one step a row: the pad and bass thin out over the pattern and the lead's
// tail follows them down. A row's own command, if it has one, wins.
void writeFade(S3mPattern& pattern, const Band& band) {
    // Row 0 is left alone so each note starts at its written volume before the slides begin.
    constexpr uint8_t fineSlideDownOne = 0xF1;
    for (int row = 1; row < s3mRows; ++row) {
        for (const Voice& voice : band.pad) {
            if (pattern.rows[row][voice.channel].command == 0) {
                setCommand(pattern, row, voice.channel, 'D', fineSlideDownOne);
            }
        }
        for (const Voice& voice : {band.bass, band.lead}) {
            if (pattern.rows[row][voice.channel].command == 0) {
                setCommand(pattern, row, voice.channel, 'D', fineSlideDownOne);
            }
        }
    }
}

// The pad's chord starts 15 below its level and rises one step a row (fine volume slide up).
void writeSwell(S3mPattern& pattern, const Band& band, const Section& section) {
    // With 16 rows a bar and level 40, the chord starts at 25 and 15 slides of one bring it to 40
    // on the bar's last row.
    constexpr uint8_t fineSlideUpOne = 0x1F;
    for (int bar = 0; bar < 4; ++bar) {
        const uint8_t level = section.padVolumes[static_cast<size_t>(bar)];
        // Bars without pad, and pad voices with no note on the bar's first row, get no swell.
        if (level == 0) continue;
        for (const Voice& voice : band.pad) {
            S3mCell& start = pattern.rows[bar * rowsPerBar][voice.channel];
            if (start.note == s3mNoNote) continue;
            // Clamped to at least 1 when the level is below rowsPerBar.
            start.volume = static_cast<uint8_t>(std::max(1, level - (rowsPerBar - 1)));
            for (int row = 1; row < rowsPerBar; ++row) {
                setCommand(pattern, bar * rowsPerBar + row, voice.channel, 'D', fineSlideUpOne);
            }
        }
    }
}

// J info packs semitones above the lowest tone: the second tone in the high nibble and the third
// in the low, each capped at 15, with 0 for a missing tone. Tones {48, 52, 55} give 0x47. Needs at
// least one tone.
uint8_t arpeggioInfo(const Chord& chord) {
    const int low = chord.tones.front();
    const int second = chord.tones.size() > 1 ? chord.tones[1] - low : 0;
    const int third = chord.tones.size() > 2 ? chord.tones[2] - low : 0;
    return static_cast<uint8_t>((std::min(second, 15) << 4) | std::min(third, 15));
}

void writeChip(S3mPattern& pattern, const Band& band, const Section& section) {
    std::string figure;
    for (const char step : section.chip) {
        // Spaces only group steps for the reader.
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
        // The J command goes on every row from a struck note until a cut; this state restarts as
        // silent at each bar.
        bool sounding = false;
        for (int row = bar * rowsPerBar; row < (bar + 1) * rowsPerBar; ++row) {
            const S3mCell& cell = pattern.rows[row][band.chip.channel];
            if (cell.note == s3mNoteCut) sounding = false;
            if (cell.note != s3mNoNote && cell.note != s3mNoteCut) sounding = true;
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
            // A pad volume of 0 leaves that bar without pad.
            writeChord(pattern, band.pad, chord, bar, section.padVolumes[static_cast<size_t>(bar)]);
        }
        if (!section.bass.empty()) writeFigure(pattern, band.bass, chord, bar, section.bass);
        if (!section.arp.empty()) {
            writeFigure(pattern, band.arp, chord, bar, section.arp, section.arpVolume);
        }
    }
    if (!section.chip.empty()) writeChip(pattern, band, section);
    if (!section.lead.empty()) {
        writeSteps(pattern, band.lead, 0, section.lead, s3mNoVolume, section.leadSlide);
        // Runs after the lead is written, because it takes the lead channel's cells as its source.
        writeEcho(pattern, band.lead.channel, band.echo.channel, band.echoDelayRows,
                  band.echoVolume);
        if (section.leadVibrato != 0) {
            constexpr int vibratoDelayRows = 4;
            addHeldVibrato(pattern, band.lead.channel, vibratoDelayRows, section.leadVibrato);
        }
    }
    writeDrums(pattern, section, band);
    // The fade runs last so it only fills rows still without a command.
    if (section.padSwell) writeSwell(pattern, band, section);
    if (section.fadeOut) writeFade(pattern, band);
    return pattern;
}

// Speed (A) goes on the kick channel and tempo (T) on the snare channel, because each cell holds
// one command. Needs a non-empty order list; at() throws if an order names a pattern that does not
// exist.
void closeLoop(S3mSong& song, const Band& band) {
    S3mPattern& first = song.patterns.at(song.orders.front());
    setCommand(first, 0, band.kick.channel, 'A', song.initialSpeed);
    setCommand(first, 0, band.snare.channel, 'T', song.initialTempo);
    setCommand(song.patterns.at(song.orders.back()), s3mRows - 1, band.kick.channel, 'B', 0);
}
