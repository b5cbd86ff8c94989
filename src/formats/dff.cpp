/*
 * Encodes a DffFont into the .dff byte layout, and lists an existing file's header and glyph
 * records as text. encodeDff first checks the whole font with checkFont, which throws
 * std::invalid_argument naming the first problem. It then works out the size and writes the
 * header, one record per glyph with running bitmap offsets, and the bitmaps in the same order.
 * describeDff reads only bytes the span holds, and names records or bitmaps that fall past the end
 * instead of reading them.
 */
#include "formats/dff.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "formats/byte_output.h"
#include "formats/little_endian.h"

namespace {

// A glyph with rows must end above the line height and keep each plane within the 255 bytes a
// record's plane-size byte can hold. Width 12 over rows 2-17 takes 2 × 16 = 32 bytes a plane, so a
// 2-plane font needs a 64-byte bitmap. A glyph with no rows needs an empty bitmap.
std::string glyphProblem(const DffFont& font, size_t index) {
    const DffGlyph& glyph = font.glyphs[index];
    const size_t planeSize = size_t(dffRowsCovered(glyph)) * dffBytesPerRow(glyph.width);
    if (glyph.lastRow >= font.lineHeight && dffRowsCovered(glyph) > 0) {
        return "covers rows below the line";
    }
    if (planeSize > 255) return "has more than 255 bytes a plane";
    if (glyph.bitmap.size() != planeSize * font.planeCount) return "has a bitmap of the wrong size";
    return {};
}

void checkFont(const DffFont& font) {
    if (font.planeCount < 1 || font.planeCount > dffMaxPlanes) {
        throw std::invalid_argument("a font has 1 to 4 planes");
    }
    if (font.lineHeight < 1 || font.lineHeight > dffMaxLineHeight) {
        throw std::invalid_argument("a font's line is 1 to 32 rows high");
    }
    if (font.description.size() > dffDescriptionBytes) {
        throw std::invalid_argument("the description is longer than 66 bytes");
    }
    // The empty test comes first, so the count minus one is never taken on zero glyphs. The last
    // code, firstCode + count - 1, must be at most 0xFF.
    if (font.glyphs.empty() || font.firstCode + font.glyphs.size() - 1 > 0xFF) {
        throw std::invalid_argument("the glyphs must cover one to 256 codes up to FF");
    }
    for (size_t index = 0; index < font.glyphs.size(); ++index) {
        const std::string problem = glyphProblem(font, index);
        if (!problem.empty()) {
            // The code is named in decimal.
            throw std::invalid_argument("the glyph of code " +
                                        std::to_string(font.firstCode + index) + " " + problem);
        }
    }
}

// Callers keep offset + 1 inside the span.
uint16_t readU16(std::span<const uint8_t> file, size_t offset) {
    return ::readU16(&file[offset]);
}

}  // namespace

DffRecord readDffRecord(const uint8_t* record) {
    // Byte 4, the zero, is skipped; the bitmap offset is the word at bytes 6 and 7.
    return {record[0], record[1], record[2], record[3], record[5], readU16(record + 6)};
}

std::vector<uint8_t> encodeDff(const DffFont& font) {
    checkFont(font);
    size_t bitmapBytes = 0;
    uint16_t widest = 0;
    // The header stores the largest width as the widest glyph and the total of all bitmaps as the
    // bitmap area size.
    for (const DffGlyph& glyph : font.glyphs) {
        bitmapBytes += glyph.bitmap.size();
        widest = std::max<uint16_t>(widest, glyph.width);
    }
    // 96 glyphs of 32 bytes each give 0x50 + 8 × 96 + 3072 = 3920 bytes.
    const size_t fileBytes = dffHeaderBytes + dffRecordBytes * font.glyphs.size() + bitmapBytes;
    if (fileBytes > dffMaxFileBytes) {
        throw std::invalid_argument("the font needs " + std::to_string(fileBytes) +
                                    " bytes; a font file must stay below 64 KiB");
    }

    std::vector<uint8_t> bytes;
    bytes.reserve(fileBytes);
    appendFixedText(bytes, font.description, dffDescriptionBytes);
    appendU16(bytes, font.lineHeight);
    appendU16(bytes, widest);
    appendU16(bytes, font.firstCode);
    appendU16(bytes, static_cast<uint16_t>(font.firstCode + font.glyphs.size() - 1));
    appendU16(bytes, static_cast<uint16_t>(font.glyphs.size()));
    appendU16(bytes, font.planeCount);
    // The total fits 16 bits because the whole file was kept below 65535 bytes.
    appendU16(bytes, static_cast<uint16_t>(bitmapBytes));
    size_t offset = 0;
    for (const DffGlyph& glyph : font.glyphs) {
        appendU8(bytes, glyph.width);
        appendU8(bytes, static_cast<uint8_t>(dffBytesPerRow(glyph.width)));
        appendU8(bytes, glyph.firstRow);
        appendU8(bytes, glyph.lastRow);
        appendU8(bytes, 0);
        // Plane size is the bitmap size over the plane count, which checkFont has made exact.
        appendU8(bytes, static_cast<uint8_t>(glyph.bitmap.size() / font.planeCount));
        // Offsets count from the start of the bitmap area in glyph order, not from the start of
        // the file.
        appendU16(bytes, static_cast<uint16_t>(offset));
        offset += glyph.bitmap.size();
    }
    for (const DffGlyph& glyph : font.glyphs) {
        bytes.insert(bytes.end(), glyph.bitmap.begin(), glyph.bitmap.end());
    }
    return bytes;
}

std::string describeDff(std::span<const uint8_t> file) {
    char line[256];
    std::string text;
    std::snprintf(line, sizeof line, "size %zu bytes\n", file.size());
    text += line;
    // A file shorter than the header gets only its size reported.
    if (file.size() < dffHeaderBytes) return text + "too short for the 80-byte header\n";

    // The description ends at the first NUL or at 0x42 bytes; unprintable bytes show as dots.
    const auto descriptionEnd =
        std::find(file.begin(), file.begin() + dffDescriptionBytes, uint8_t{0});
    std::string description;
    for (auto it = file.begin(); it != descriptionEnd; ++it) {
        description += *it >= 0x20 && *it < 0x7F ? static_cast<char>(*it) : '.';
    }
    const uint16_t firstCode = readU16(file, dffFirstCodeOffset);
    const uint16_t glyphCount = readU16(file, dffGlyphCountOffset);
    const uint16_t planeCount = readU16(file, dffPlaneCountOffset);
    // Where the bitmaps start if the file is laid out as its header says; each glyph's bitmap end
    // is measured from here.
    const size_t bitmapArea = dffHeaderBytes + dffRecordBytes * glyphCount;
    std::snprintf(line, sizeof line,
                  "description \"%s\"\nline height %u, widest glyph %u, first code %02X, last code "
                  "%02X\nglyphs %u, planes %u, bitmap area of %u bytes at %04zX\n",
                  description.c_str(), readU16(file, dffLineHeightOffset),
                  readU16(file, dffWidestOffset), firstCode, readU16(file, dffLastCodeOffset),
                  glyphCount, planeCount, readU16(file, dffBitmapBytesOffset), bitmapArea);
    text += line;
    text += "code      width  bytes/row  rows   plane size  offset\n";
    // The loop follows the header's glyph count, and each record's bounds are checked before it is
    // read.
    for (size_t index = 0; index < glyphCount; ++index) {
        const uint32_t code = firstCode + index;
        const char shown = code >= 0x20 && code < 0x7F ? static_cast<char>(code) : ' ';
        const size_t record = dffHeaderBytes + dffRecordBytes * index;
        if (record + dffRecordBytes > file.size()) {
            std::snprintf(line, sizeof line, "%02X '%c'   record outside the file\n", code, shown);
            text += line;
            continue;
        }
        const DffRecord glyph = readDffRecord(&file[record]);
        // The bitmap's end is the area's start plus its offset plus plane size times plane count.
        // Past the file's end it is flagged but never read.
        const size_t end = bitmapArea + glyph.bitmapOffset + size_t(glyph.planeSize) * planeCount;
        char rows[16] = "none";
        // A glyph whose firstRow is above its lastRow covers no rows and is listed as "none".
        if (glyph.firstRow <= glyph.lastRow) {
            std::snprintf(rows, sizeof rows, "%u-%u", glyph.firstRow, glyph.lastRow);
        }
        std::snprintf(line, sizeof line, "%02X '%c'   %5u  %9u  %-5s  %10u  %04X%s\n", code, shown,
                      glyph.width, glyph.bytesPerRow, rows, glyph.planeSize, glyph.bitmapOffset,
                      end > file.size() ? "  bitmap outside the file" : "");
        text += line;
    }
    return text;
}
