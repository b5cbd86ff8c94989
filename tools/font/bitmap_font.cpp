/*
 * Reads glyph cells from a fixed-size bitmap font. The file is read into memory first, then opened
 * with FreeType at its first strike through a Unicode charmap. Each requested code is rendered
 * monochrome into a zero-filled cell of the font's maximum advance by its line height. Glyphs are
 * positioned from the ascender, and any that would spill outside the cell are refused.
 * readBitmapFont turns a contiguous code range into such a request and records its first code.
 */
#include "font/bitmap_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <stdexcept>

#include "formats/input_file.h"

namespace {

// Bitmap fonts with all of Unicode stay well below this.
constexpr size_t maxFontFileBytes = size_t{64} << 20;

// Owns the library and face and frees the face before the library; it is not copyable, so neither
// is ever freed twice.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

void check(FT_Error error, const std::string& what) {
    if (error != 0) {
        throw std::runtime_error(what + " (FreeType error " + std::to_string(error) + ")");
    }
}

std::string codeName(char32_t code) {
    char name[16];
    // For example, 0x41 gives "U+0041" and 0x1F600 gives "U+1F600".
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

GlyphCell readCell(FT_Face face, char32_t code, int cellWidth, int cellHeight, int ascent) {
    GlyphCell cell{cellWidth, cellHeight, std::vector<uint8_t>(size_t(cellWidth) * cellHeight)};
    // Code 0 is an empty cell and is never looked up in the font.
    if (code == 0) return cell;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Glyph index 0 is FreeType's missing glyph, so it is treated as absent rather than drawn.
    if (index == 0) throw std::runtime_error("the font has no glyph for " + codeName(code));
    check(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO),
          "cannot render " + codeName(code));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // An anti-aliased face would render grey levels, which these one-bit cells cannot hold.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        throw std::runtime_error("the font is not a monochrome bitmap font");
    }
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    // Cell row of the bitmap's top; for example, ascent 12 with bitmap_top 9 puts it at row 3.
    const int top = ascent - slot->bitmap_top;
    if (slot->bitmap_left < 0 || slot->bitmap_left + width > cellWidth || top < 0 ||
        top + rows > cellHeight) {
        throw std::runtime_error("the glyph for " + codeName(code) + " does not fit its cell");
    }
    for (int row = 0; row < rows; ++row) {
        const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
        for (int column = 0; column < width; ++column) {
            // Monochrome rows pack 8 pixels per byte, most significant bit first: column 10 is bit
            // 5 of byte 1.
            if ((line[column >> 3] >> (7 - (column & 7))) & 1) {
                cell.ink[size_t(top + row) * cellWidth + slot->bitmap_left + column] = 1;
            }
        }
    }
    return cell;
}

}  // namespace

CellFont readBitmapCells(const std::string& path, std::span<const char32_t> codePoints) {
    // Read here rather than by FreeType, so a FIFO or a device is refused instead of waited on.
    std::vector<uint8_t> file;
    std::string error;
    if (!readRegularFile(path, maxFontFileBytes, file, error)) {
        throw std::runtime_error("cannot read " + error);
    }
    FreeTypeFace freeType;
    check(FT_Init_FreeType(&freeType.library), "cannot start FreeType");
    // FreeType reads the face from this buffer without copying it; `file` is declared before
    // `freeType`, so it is destroyed after the face.
    check(FT_New_Memory_Face(freeType.library, file.data(), static_cast<FT_Long>(file.size()), 0,
                             &freeType.face),
          "cannot read " + path);
    FT_Face face = freeType.face;
    if (face->num_fixed_sizes < 1) throw std::runtime_error(path + " is not a bitmap font");
    // Strike 0 is used, the first fixed size the font offers.
    check(FT_Select_Size(face, 0), "cannot select the bitmap size of " + path);
    check(FT_Select_Charmap(face, FT_ENCODING_UNICODE), path + " has no Unicode character map");

    CellFont font;
    font.familyName = face->family_name != nullptr ? face->family_name : "";
    // The style name is added only when it is not "Regular", giving names like "Terminus Bold".
    if (face->style_name != nullptr && std::string(face->style_name) != "Regular") {
        font.familyName += std::string(" ") + face->style_name;
    }
    // Size metrics are 26.6 fixed point; shifting by 6 turns them into whole pixels.
    font.cellWidth = static_cast<int>(face->size->metrics.max_advance >> 6);
    font.cellHeight = static_cast<int>(face->size->metrics.height >> 6);
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    for (const char32_t code : codePoints) {
        font.glyphs.push_back(readCell(face, code, font.cellWidth, font.cellHeight, ascent));
    }
    return font;
}

CellFont readBitmapFont(const std::string& path, uint16_t firstCode, uint16_t lastCode) {
    if (lastCode < firstCode) throw std::runtime_error("the range of codes is empty");
    std::vector<char32_t> codes;
    // A 32-bit counter lets lastCode 0xFFFF end the loop instead of wrapping around.
    for (uint32_t code = firstCode; code <= lastCode; ++code) codes.push_back(code);
    CellFont font = readBitmapCells(path, codes);
    font.firstCode = firstCode;
    return font;
}
