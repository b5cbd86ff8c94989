/*
 * Checks the score helpers that turn text into pattern cells. These cover pitch names counted in
 * semitones from C0, step strings written row by row with a voice's transposition, glides and held
 * vibrato, chord figures and their echoes, and drum figures with accents and ghosts. Each test
 * writes into a fresh S3mPattern, reads cells back by row and channel, and checks that malformed
 * text or steps that run out of range throw invalid_argument.
 */
#include "data/score.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Score, PitchNamesCountSemitonesFromCZero) {
    const struct {
        const char* name;
        int pitch;
    } cases[] = {{"C0", 0}, {"C4", 48}, {"A4", 57}, {"F#3", 42}, {"Bb1", 22}, {"B7", 95}};
    // The pitch is 12·octave + semitone: A4 is 48 + 9 = 57, Bb1 is 12 + 10 = 22 and B7 is 84 + 11
    // = 95, the highest that is accepted.
    for (const auto& c : cases) EXPECT_EQ(pitchOf(c.name), c.pitch) << c.name;
    // H is not a note letter, and "C" and "C#" have no octave. Octave 8 is out of range, lower
    // case is refused, and "C44" has a two-digit octave.
    for (const char* bad : {"H4", "C", "C8", "C#", "c4", "C44"}) {
        EXPECT_THROW(pitchOf(bad), std::invalid_argument) << bad;
    }
}

TEST(Score, StepsLandOnTheirRowsTransposedWithCuts) {
    S3mPattern pattern;
    // Going by the cells checked, this voice writes channel 2 with instrument 5 and raises each
    // pitch by 24 semitones.
    const Voice bass{2, 5, 24};
    writeSteps(pattern, bass, 60, "A1 - ^ C2", 40);
    EXPECT_EQ(pattern.rows[60][2].note, s3mNote(3, 9));  // A1 two octaves up: A-3
    EXPECT_EQ(pattern.rows[60][2].instrument, 5);
    EXPECT_EQ(pattern.rows[60][2].volume, 40);
    EXPECT_EQ(pattern.rows[61][2].note, s3mNoNote);
    EXPECT_EQ(pattern.rows[62][2].note, s3mNoteCut);
    EXPECT_EQ(pattern.rows[63][2].note, s3mNote(4, 0));
    // Starting one row later puts the fourth step at row 64, past the pattern.
    EXPECT_THROW(writeSteps(pattern, bass, 61, "A1 - ^ C2"), std::invalid_argument);
    EXPECT_THROW(writeSteps(pattern, Voice{0, 1, 0}, 0, "A4 x"), std::invalid_argument);
    // A4 raised by 48 semitones would be A8, and octave 8 cannot be written.
    EXPECT_THROW(writeSteps(pattern, Voice{0, 1, 48}, 0, "A4"), std::invalid_argument);
}

// A glide keeps its portamento going over the rows that hold the note, until it has arrived; the
// vibrato waits until a note has sounded a while and stops at the next note or cut.
TEST(Score, GlidesCarryOnAndVibratoSettlesInOnHeldNotes) {
    S3mPattern pattern;
    const Voice lead{1, 2, 0};
    // Traced through the expected commands: E5 at row 0 gets vibrato H from row 4. The glide to A5
    // at row 6 carries G on rows 6 to 9, then vibrato resumes 4 rows after that note, at row 10.
    // C5 at row 14 is cut at row 16 before its own vibrato could start at row 18.
    writeSteps(pattern, lead, 0, "E5 - - - - - /A5 - - - - - - - C5 - ^ - - - -", s3mNoVolume, 8);
    addHeldVibrato(pattern, 1, 4, 0x43);
    const auto command = [&pattern](int row) {
        const S3mCell& cell = pattern.rows[row][1];
        return cell.command == 0 ? '.' : static_cast<char>('A' + cell.command - 1);
    };
    std::string commands;
    for (int row = 0; row < 21; ++row) commands += command(row);
    EXPECT_EQ(commands, "....HHGGGGHHHH.......");
    EXPECT_EQ(pattern.rows[6][1].note, s3mNote(5, 9));
    EXPECT_EQ(pattern.rows[6][1].info, 8);
    EXPECT_EQ(pattern.rows[10][1].info, 0x43);
    EXPECT_THROW(writeSteps(pattern, lead, 0, "/A5"), std::invalid_argument);  // no speed
}

TEST(Score, FiguresFollowTheChordAndEchoesTrailTheLead) {
    S3mPattern pattern;
    // The chord tones are A3, C4 and E4 sorted low to high, over the root A1.
    const Chord chord = chordOf("E4 A3 C4", "A1");
    // Spaces only group the steps; each other character takes one row, so R, O, F, '.', 0 to 3 and
    // ^ fall on rows bar+0 to bar+8. R is A1, O is A2 and F is E2.
    writeFigure(pattern, Voice{0, 1, 0}, chord, 1, "R O F. 0123 ^");
    const int bar = rowsPerBar;
    EXPECT_EQ(pattern.rows[bar][0].note, s3mNote(1, 9));
    EXPECT_EQ(pattern.rows[bar + 1][0].note, s3mNote(2, 9));
    EXPECT_EQ(pattern.rows[bar + 2][0].note, s3mNote(2, 4));
    EXPECT_EQ(pattern.rows[bar + 4][0].note, s3mNote(3, 9));  // chord tones sorted low to high
    EXPECT_EQ(pattern.rows[bar + 6][0].note, s3mNote(4, 4));
    EXPECT_EQ(pattern.rows[bar + 7][0].note, s3mNote(4, 9));  // 3: lowest an octave up
    EXPECT_EQ(pattern.rows[bar + 8][0].note, s3mNoteCut);
    EXPECT_THROW(writeFigure(pattern, Voice{0, 1, 0}, chord, 0, "RRRRRRRRRRRRRRRRR"),
                 std::invalid_argument);

    // Copies channel 0 to channel 1 three rows later at volume 20, so the cut at bar+8 lands at
    // bar+11.
    writeEcho(pattern, 0, 1, 3, 20);
    EXPECT_EQ(pattern.rows[bar + 3][1].note, s3mNote(1, 9));
    EXPECT_EQ(pattern.rows[bar + 3][1].volume, 20);
    EXPECT_EQ(pattern.rows[bar + 11][1].note, s3mNoteCut);
}

TEST(Score, DrumFiguresRepeatWithAccentsAndGhosts) {
    S3mPattern pattern;
    // X gives the accent 64, o gives the ghost 24 (half of 48) and x gives 48. The pattern starts
    // at row 8; row 7 and row 40 stay empty, and the figure would otherwise have reached row 40,
    // so writing stops before row 40.
    writeHits(pattern, Voice{4, 2, 0}, "X.o. x...", 48, 8, 40);
    EXPECT_EQ(pattern.rows[8][4].volume, 64);
    EXPECT_EQ(pattern.rows[10][4].volume, 24);
    EXPECT_EQ(pattern.rows[12][4].volume, 48);
    EXPECT_EQ(pattern.rows[16][4].volume, 64);  // figure of 8 repeats
    EXPECT_EQ(pattern.rows[40][4].note, s3mNoNote);
    EXPECT_EQ(pattern.rows[7][4].note, s3mNoNote);
    EXPECT_THROW(writeHits(pattern, Voice{4, 2, 0}, "x?", 48), std::invalid_argument);
}

}  // namespace
