// Writing music into patterns from compact notation, so a song reads like a lead sheet rather
// than a table of bytes. Bars are 16 rows (a row is a sixteenth note); a pattern holds four.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/s3m_song.h"

inline constexpr int rowsPerBar = 16;

// Sounding pitch in semitones from C-0: "C4" is 48 (middle C), also "F#3", "Bb5".
int pitchOf(std::string_view name);

struct Voice {
    uint8_t channel;     // 0-based
    uint8_t instrument;  // 1-based sample number
    int transpose = 0;   // semitones from sounding pitch to the written note (samples whose
                         // cycle is longer than 64 frames sound lower)
};

struct Chord {
    std::vector<int> tones;  // pad voicing, low to high
    int root;                // bass pitch
};

// chordOf("A3 C4 E4", "A1")
Chord chordOf(std::string_view tones, std::string_view root);

// One token a row from startRow, separated by spaces: a pitch, "/" and a pitch (glide there
// from the note sounding, tone portamento at slideSpeed), "-" (nothing new) or "^" (cut).
// Throws std::invalid_argument on an unknown token, a glide without a speed or a row past the
// pattern.
void writeSteps(S3mPattern& pattern, const Voice& voice, int startRow, std::string_view steps,
                uint8_t volume = s3mNoVolume, uint8_t slideSpeed = 0);

// A drum figure, one character a row, repeated from fromRow to toRow: 'X' accent, 'x' hit at
// level, 'o' ghost note, '.' rest; spaces only help the reader.
void writeHits(S3mPattern& pattern, const Voice& voice, std::string_view figure, uint8_t level,
               int fromRow = 0, int toRow = s3mRows);

// One bar over a chord, one character a row: 'R' root, 'O' root an octave up, 'F' the fifth,
// '0'..'3' chord tones (3 is the lowest an octave up), '^' cut, '.' nothing new.
void writeFigure(S3mPattern& pattern, const Voice& voice, const Chord& chord, int bar,
                 std::string_view figure, uint8_t volume = s3mNoVolume);

// The chord's tones struck together at the start of the bar, one voice each.
void writeChord(S3mPattern& pattern, std::span<const Voice> voices, const Chord& chord, int bar,
                uint8_t volume);

// The tracker echo: each note of one channel repeated on another, delayRows later and quieter.
void writeEcho(S3mPattern& pattern, uint8_t fromChannel, uint8_t toChannel, int delayRows,
               uint8_t volume);

void setCommand(S3mPattern& pattern, int row, uint8_t channel, char letter, uint8_t info);

// Vibrato (H) on the rows where a note of the channel is held, from delayRows after it starts
// until the next note or cut, as players let a long note settle before it wavers. Rows that
// already carry a command keep it.
void addHeldVibrato(S3mPattern& pattern, uint8_t channel, int delayRows, uint8_t info);
