// Every data file of the show damaged in turn: missing, empty, cut short, with header fields that
// disagree with the data, or replaced by random bytes. Each run ends as the show's rules say for
// that file, or plays to the closing line; the sanitizer build sees any read outside a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "show_run.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Outcome {
    int status;
    std::string err;
};

const Outcome playsOn{0, ""};
const Outcome noSuchFile{255, ": No such file or directory\n"};
const Outcome noMemory{255, ": Cannot allocate memory\n"};
const Outcome fontFails{1, ""};
Outcome kitError(const std::string& text) {
    return {1, "MIDAS Error: " + text + "\n"};
}

enum class Kind { fullScreenPicture, showPicture, overlay, module, font };

struct DataFile {
    const char* name;
    Kind kind;
};

constexpr DataFile showFiles[] = {
    {"ppre.vek", Kind::fullScreenPicture},
    {"blowfrk.vek", Kind::showPicture},
    {"titfrk.vek", Kind::showPicture},
    {"frelk2.vek", Kind::showPicture},
    {"frelk3.vek", Kind::showPicture},
    {"frelk4.vek", Kind::showPicture},
    {"texture.VEK", Kind::showPicture},
    {"floormap.vek", Kind::showPicture},
    {"floorlog.vek", Kind::showPicture},
    {"abom.vek", Kind::fullScreenPicture},
    {"woo.vek", Kind::overlay},
    {"c96ad.vek", Kind::fullScreenPicture},
    {"FRELK1.S3M", Kind::module},
    {"FRELK2.S3M", Kind::module},
    {"nf5.dff", Kind::font},
};

uint16_t readU16(const Bytes& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

void writeU16(Bytes& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// A damage done to a file's bytes; `missing` removes the file instead.
struct Damage {
    std::string name;
    std::function<void(Bytes&)> apply;
    bool missing = false;
};

Damage cutTo(size_t length) {
    return {"cut to " + std::to_string(length) + " bytes",
            [length](Bytes& bytes) { bytes.resize(std::min(bytes.size(), length)); }};
}

Damage setU16(const std::string& name, size_t offset, uint16_t value) {
    return {name, [offset, value](Bytes& bytes) { writeU16(bytes, offset, value); }};
}

const Damage missing{"missing", {}, true};
const Damage empty{"empty", [](Bytes& bytes) { bytes.clear(); }};
const Damage cutInHalf{"cut in half", [](Bytes& bytes) { bytes.resize(bytes.size() / 2); }};
const Damage lastByteCut{"last byte cut", [](Bytes& bytes) { bytes.pop_back(); }};
// Seeded, so a failure names the same bytes on every run.
const Damage randomBytes{"random bytes", [](Bytes& bytes) {
                             std::mt19937 generator(1996);
                             for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator());
                         }};

struct Case {
    const char* file;
    Damage damage;
    // The first is what the rules give; random bytes may make a header that asks for another.
    std::vector<Outcome> allowed;
};

// The picture format: width, height and size at 0, 2 and 4, pixels after the 768 palette bytes.
// `huge` is what a header stating 65535 x 65535 pixels gives.
std::vector<Case> pictureCases(const char* file, const Outcome& cannotLoad, const Outcome& notFound,
                               const Outcome& huge) {
    return {
        {file, missing, {notFound}},
        {file, empty, {cannotLoad}},     // a size of 0: no block is handed out
        {file, cutTo(3), {cannotLoad}},  // the size field lost
        {file, cutTo(400), {playsOn}},   // the palette cut short reads as zeros
        {file, cutInHalf, {playsOn}},
        {file, lastByteCut, {playsOn}},
        {file, setU16("size 0", 4, 0), {cannotLoad}},
        {file, setU16("size 1", 4, 1), {playsOn}},  // fewer pixels than width x height
        {file, setU16("size beyond the data", 4, 0xFFFF), {playsOn}},
        {file,
         {"65535 x 65535 pixels",
          [](Bytes& bytes) {
              writeU16(bytes, 0, 0xFFFF);
              writeU16(bytes, 2, 0xFFFF);
          }},
         {huge}},
        {file,
         {"65535 x 256 pixels",  // far wider than the screen: drawn clipped
          [](Bytes& bytes) {
              writeU16(bytes, 0, 0xFFFF);
              writeU16(bytes, 2, 256);
          }},
         {playsOn}},
        {file, randomBytes, {playsOn, cannotLoad}},
    };
}

// The S3M layout: order, instrument and pattern counts at 20h, instrument and pattern pointers
// (in 16-byte paragraphs) after the 60h-byte header and the order list.
size_t instrumentPointers(const Bytes& bytes) {
    return 0x60 + readU16(bytes, 0x20);
}
size_t patternPointers(const Bytes& bytes) {
    return instrumentPointers(bytes) + 2 * size_t{readU16(bytes, 0x22)};
}

std::vector<Case> moduleCases(const char* file) {
    const Outcome notAModule = kitError("Invalid module file");
    const Outcome endOfFile = kitError("Unexpected end of file");
    return {
        {file, missing, {kitError("File does not exist")}},
        {file, empty, {notAModule}},
        {file, cutTo(0x20), {notAModule}},  // before its signature
        {file, cutTo(0x50), {endOfFile}},
        {file, cutInHalf, {endOfFile}},
        {file, lastByteCut, {endOfFile}},  // the last sample ends the file
        {file, setU16("65535 instruments", 0x22, 0xFFFF), {endOfFile}},
        {file,
         {"first sample's length past the end",
          [](Bytes& bytes) {
              const size_t instrument = size_t{readU16(bytes, instrumentPointers(bytes))} * 16;
              writeU16(bytes, instrument + 0x12, 0x7FFF);
          }},
         {endOfFile}},
        {file,
         {"first pattern past the end",
          [](Bytes& bytes) { writeU16(bytes, patternPointers(bytes), 0xFFFF); }},
         {endOfFile}},
        {file, {"not a module type", [](Bytes& bytes) { bytes[0x1D] = 0x11; }}, {notAModule}},
        {file, randomBytes, {notAModule}},
    };
}

// The font layout: firstCode, glyphCount and planeCount at 46h, 4Ah and 4Ch, 8-byte glyph records
// from 50h (width, bytes a row, first and last row, -, plane size, bitmap offset).
std::vector<Case> fontCases(const char* file) {
    return {
        {file, missing, {fontFails}},
        {file, empty, {fontFails}},      // no block of 0 bytes
        {file, cutTo(0x40), {playsOn}},  // no header: blank glyphs
        {file, cutTo(0x53), {playsOn}},  // part of one glyph record
        {file, cutInHalf, {playsOn}},
        {file, lastByteCut, {playsOn}},
        {file, setU16("65535 glyphs", 0x4A, 0xFFFF), {playsOn}},
        {file, setU16("65535 planes", 0x4C, 0xFFFF), {playsOn}},
        {file, setU16("first code below 0", 0x46, 0x8000), {playsOn}},
        {file,
         {"glyph bitmaps past the end",
          [](Bytes& bytes) {
              for (size_t record = 0x50;
                   record + 8 <= bytes.size() && record < 0x50 + 8 * size_t{readU16(bytes, 0x4A)};
                   record += 8) {
                  bytes[record + 1] = 0xFF;  // bytes a row
                  bytes[record + 3] = 0xFF;  // last row
                  writeU16(bytes, record + 6, 0xFFF0);
              }
          }},
         {playsOn}},
        {file, {"64 KiB", [](Bytes& bytes) { bytes.resize(0x10000); }}, {fontFails}},
        {file, randomBytes, {playsOn}},
    };
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const DataFile& file : showFiles) {
        std::vector<Case> more;
        switch (file.kind) {
            case Kind::fullScreenPicture:  // copied as 64000 bytes whatever its header says
                more = pictureCases(file.name, noMemory, noSuchFile, playsOn);
                break;
            case Kind::showPicture:
                more = pictureCases(file.name, noMemory, noSuchFile, noMemory);
                break;
            case Kind::overlay:  // the torus scene goes on without its overlay
                more = pictureCases(file.name, playsOn, playsOn, playsOn);
                break;
            case Kind::module:
                more = moduleCases(file.name);
                break;
            case Kind::font:
                more = fontCases(file.name);
                break;
        }
        cases.insert(cases.end(), more.begin(), more.end());
    }
    return cases;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file << ", " << c.damage.name;
}

Bytes readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BadDataFile : public testing::TestWithParam<Case> {};

TEST_P(BadDataFile, EndsAsTheRulesSayOrPlaysOn) {
    const Case& c = GetParam();
    TempDir dir;
    copyShowData();
    if (c.damage.missing) {
        std::filesystem::remove(c.file);
    } else {
        Bytes bytes = readFile(c.file);
        c.damage.apply(bytes);
        TempDir::write(c.file, bytes);
    }

    // A module is mixed once loaded, so what the library makes of it is played too.
    const ShowEnd end = playShow(std::string(c.file).ends_with(".S3M"));
    ASSERT_NE(end.status, HeadlessHost::stuckStatus) << "hangs: " << end.err;
    const auto matches = [&end](const Outcome& outcome) {
        return end.status == outcome.status && end.err == outcome.err;
    };
    EXPECT_TRUE(std::any_of(c.allowed.begin(), c.allowed.end(), matches))
        << "status " << end.status << ", stderr \"" << end.err << "\"; the rules give status "
        << c.allowed[0].status << ", stderr \"" << c.allowed[0].err << "\"";
    EXPECT_EQ(end.out, end.status == 0 ? closingLine : "") << "after tick " << end.lastTick;
    EXPECT_EQ(end.blocksLeft, 0u);
    EXPECT_FALSE(end.soundLeftPlaying);
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.file) + "_" + info.param.damage.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BadDataFile, testing::ValuesIn(allCases()), caseName);

// The undamaged data plays to the end in the same short form, so every case above starts from a
// show that works.
TEST(BadDataBaseline, TheGeneratedDataPlaysToTheEnd) {
    TempDir dir;
    copyShowData();
    const ShowEnd end = playShow(true);
    EXPECT_EQ(end.status, 0) << end.err;
    EXPECT_EQ(end.out, closingLine);
    EXPECT_EQ(end.err, "");
}

}  // namespace
