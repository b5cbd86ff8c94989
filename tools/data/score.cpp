/*
 * Writes notes, cuts and effect commands into an S3M pattern from short text: pitch names such as
 * C#4, step strings, drum figures and chord figures. Pitches are semitones counted from C-0,
 * shifted by the voice's transpose and bounded to C-0..B-7 before they are stored. Every writer
 * checks rows against s3mRows and throws invalid_argument on bad input. Note writers set note,
 * instrument and volume but leave the command columns to setCommand and addHeldVibrato. writeEcho
 * copies a channel that is already written, so it goes after that channel is complete.
 */
#include "data/score.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// 7 * 12 + 11 = 95, the largest pitch s3mNote is given.
constexpr int highestNote = 7 * 12 + 11;  // B-7

// Separators are spaces, tabs and newlines; runs of them yield no empty tokens, so " C4  -\n"
// gives {"C4", "-"}.
std::vector<std::string_view> splitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t\n", at);
        if (start == std::string_view::npos) break;
        // find_first_of returns npos for the last token; the min clamps it to the text's end.
        const size_t end = std::min(text.find_first_of(" \t\n", start), text.size());
        tokens.push_back(text.substr(start, end - start));
        at = end;
    }
    return tokens;
}

void checkRow(int row) {
    if (row < 0 || row >= s3mRows) {
        throw std::invalid_argument("score: row " + std::to_string(row) +
                                    " is outside the pattern");
    }
}

// With transpose -12, pitch 48 (C4) is written as 36, that is octave 3, semitone 0. The cell's
// command and info are left as they were.
void putNote(S3mPattern& pattern, const Voice& voice, int row, int pitch, uint8_t volume) {
    checkRow(row);
    const int written = pitch + voice.transpose;
    if (written < 0 || written > highestNote) {
        throw std::invalid_argument("score: pitch " + std::to_string(pitch) +
                                    " is outside C-0..B-7 once transposed");
    }
    S3mCell& cell = pattern.rows[row][voice.channel];
    cell.note = s3mNote(written / 12, written % 12);
    cell.instrument = voice.instrument;
    cell.volume = volume;
}

// Instrument 0 and no volume, so the cell carries only the cut.
void putCut(S3mPattern& pattern, const Voice& voice, int row) {
    checkRow(row);
    S3mCell& cell = pattern.rows[row][voice.channel];
    cell.note = s3mNoteCut;
    cell.instrument = 0;
    cell.volume = s3mNoVolume;
}

}  // namespace

// A letter, an optional # or b, then exactly one octave digit 0..7. "C4" is 48 and "A3" is 45.
// Accidentals may cross octaves: "B#3" is 48, and "Cb0" is -1, which putNote rejects.
int pitchOf(std::string_view name) {
    static constexpr int letterSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("score: \"" + std::string(name) + "\" is not a pitch");
    }
    int semitone = letterSemitone[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one character may remain after the letter and accidental, and it must be the octave.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '7') {
        throw std::invalid_argument("score: \"" + std::string(name) + "\" is not a pitch");
    }
    return (name[at] - '0') * 12 + semitone;
}

// Tones are sorted ascending, so index 0 is the lowest; writeFigure and writeChord pick tones by
// that index.
Chord chordOf(std::string_view tones, std::string_view root) {
    Chord chord{{}, pitchOf(root)};
    for (const std::string_view token : splitTokens(tones)) chord.tones.push_back(pitchOf(token));
    std::sort(chord.tones.begin(), chord.tones.end());
    return chord;
}

// Each token takes one row: "^" cuts, "-" holds, "/X" plays X with tone portamento 'G', and
// anything else is a pitch. glideRowsLeft becomes 3 at a glide and drops by one per token. In "/E4
// - - - -", the glide row and the next three rows carry G; the fifth row does not.
void writeSteps(S3mPattern& pattern, const Voice& voice, int startRow, std::string_view steps,
                uint8_t volume, uint8_t slideSpeed) {
    // A glide goes on over the rows that hold its note, so it reaches its pitch however far.
    constexpr int glideRows = 4;
    int row = startRow;
    int glideRowsLeft = 0;
    for (const std::string_view token : splitTokens(steps)) {
        if (token == "-" && glideRowsLeft > 0) {
            setCommand(pattern, row, voice.channel, 'G', slideSpeed);
        }
        glideRowsLeft = token.starts_with('/') ? glideRows - 1 : glideRowsLeft - 1;
        if (token == "^") {
            putCut(pattern, voice, row);
        } else if (token.starts_with('/')) {
            if (slideSpeed == 0) {
                throw std::invalid_argument("score: glide \"" + std::string(token) +
                                            "\" without a slide speed");
            }
            putNote(pattern, voice, row, pitchOf(token.substr(1)), volume);
            setCommand(pattern, row, voice.channel, 'G', slideSpeed);
        } else if (token != "-") {
            putNote(pattern, voice, row, pitchOf(token), volume);
        }
        // Checked here as well, so "-" tokens running past the pattern also throw, though they
        // write nothing.
        checkRow(row);
        ++row;
    }
}

// Spaces are dropped, then the figure repeats cyclically over rows fromRow..toRow-1. For level 48,
// 'X' is 64 and 'o' is 24; for level 60, 'X' is capped at 64.
void writeHits(S3mPattern& pattern, const Voice& voice, std::string_view figure, uint8_t level,
               int fromRow, int toRow) {
    std::string hits;
    std::copy_if(figure.begin(), figure.end(), std::back_inserter(hits),
                 [](char c) { return c != ' '; });
    if (hits.empty()) throw std::invalid_argument("score: empty drum figure");
    for (int row = fromRow; row < toRow; ++row) {
        const char hit = hits[static_cast<size_t>(row - fromRow) % hits.size()];
        uint8_t volume = 0;
        switch (hit) {
            case 'X':
                volume = static_cast<uint8_t>(std::min(64, level * 4 / 3));
                break;
            case 'x':
                volume = level;
                break;
            case 'o':
                volume = static_cast<uint8_t>(level / 2);
                break;
            case '.':
                // continue inside the switch moves the for loop on, so a rest writes nothing.
                continue;
            default:
                throw std::invalid_argument(std::string("score: drum hit '") + hit + "'");
        }
        // Every hit is C4, shifted only by the voice's transpose.
        putNote(pattern, voice, row, pitchOf("C4"), volume);
    }
}

// Steps start on the bar's first row, one row each. 'R' is the root, 'O' the root an octave up,
// and 'F' a fifth up (7 semitones). Digits index the sorted tones and wrap an octave higher: with
// three tones, '3' is tones[0] + 12.
void writeFigure(S3mPattern& pattern, const Voice& voice, const Chord& chord, int bar,
                 std::string_view figure, uint8_t volume) {
    int row = bar * rowsPerBar;
    for (const char step : figure) {
        switch (step) {
            // Spaces do not advance the row, so they can group steps for reading.
            case ' ':
                continue;
            case 'R':
                putNote(pattern, voice, row, chord.root, volume);
                break;
            case 'O':
                putNote(pattern, voice, row, chord.root + 12, volume);
                break;
            case 'F':
                putNote(pattern, voice, row, chord.root + 7, volume);
                break;
            case '0':
            case '1':
            case '2':
            case '3': {
                const size_t index = static_cast<size_t>(step - '0');
                const int pitch = index < chord.tones.size()
                                      ? chord.tones[index]
                                      : chord.tones[index % chord.tones.size()] + 12;
                putNote(pattern, voice, row, pitch, volume);
                break;
            }
            case '^':
                putCut(pattern, voice, row);
                break;
            case '.':
                break;
            default:
                throw std::invalid_argument(std::string("score: figure step '") + step + "'");
        }
        ++row;
    }
    // Only non-space steps count, so a figure may hold at most rowsPerBar of them.
    if (row > (bar + 1) * rowsPerBar) {
        throw std::invalid_argument("score: figure \"" + std::string(figure) +
                                    "\" is longer than a bar");
    }
}

// Voice i gets tone i on the bar's first row; extra voices or extra tones go unused.
void writeChord(S3mPattern& pattern, std::span<const Voice> voices, const Chord& chord, int bar,
                uint8_t volume) {
    for (size_t i = 0; i < voices.size() && i < chord.tones.size(); ++i) {
        putNote(pattern, voices[i], bar * rowsPerBar, chord.tones[i], volume);
    }
}

// Copies each note or cut delayRows later into another channel. Echoed notes take the given volume
// and cuts take none. Notes whose echo would land past the last row are dropped. The target's
// command columns are kept.
void writeEcho(S3mPattern& pattern, uint8_t fromChannel, uint8_t toChannel, int delayRows,
               uint8_t volume) {
    for (int row = 0; row + delayRows < s3mRows; ++row) {
        const S3mCell& source = pattern.rows[row][fromChannel];
        if (source.note == s3mNoNote) continue;
        S3mCell& echo = pattern.rows[row + delayRows][toChannel];
        echo.note = source.note;
        echo.instrument = source.instrument;
        echo.volume = source.note == s3mNoteCut ? s3mNoVolume : volume;
    }
}

void setCommand(S3mPattern& pattern, int row, uint8_t channel, char letter, uint8_t info) {
    checkRow(row);
    S3mCell& cell = pattern.rows[row][channel];
    cell.command = s3mCommand(letter);
    cell.info = info;
}

// A note is held until the next note or cut. Rows at least delayRows after it get vibrato 'H',
// unless they already hold a command such as a glide. With delayRows 2 and a note on row 8, rows
// 10 onward get H.
void addHeldVibrato(S3mPattern& pattern, uint8_t channel, int delayRows, uint8_t info) {
    int noteRow = -1;
    for (int row = 0; row < s3mRows; ++row) {
        S3mCell& cell = pattern.rows[row][channel];
        if (cell.note == s3mNoteCut) {
            noteRow = -1;
        } else if (cell.note != s3mNoNote) {
            noteRow = row;
        } else if (noteRow >= 0 && row - noteRow >= delayRows && cell.command == 0) {
            cell.command = s3mCommand('H');
            cell.info = info;
        }
    }
}
