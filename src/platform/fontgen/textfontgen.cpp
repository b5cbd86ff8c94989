// Build tool: renders the 256 glyphs of code page 437 as an 8x16 text-mode font from a bitmap font
// FreeType can read (Unifont's PCF, gzip-compressed) and writes them as a C++ table.
//
// Usage: textfontgen FONT OUTPUT.cpp

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int glyphCount = 256;
constexpr int cellWidth = 8;
constexpr int cellHeight = 16;

using Glyph = std::array<uint8_t, cellHeight>;
using Font = std::array<Glyph, glyphCount>;

// Codes 01h-1Fh and 7Fh are control characters to iconv, but the IBM video BIOS draws them as
// these pictures; code 00h is blank.
constexpr std::array<char32_t, 32> controlPictures = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t house = 0x2302;  // 7Fh

std::array<char32_t, glyphCount> codePage437ToUnicode() {
    std::array<char32_t, glyphCount> table{};
    for (int code = 0; code < 0x20; ++code) {
        table[code] = controlPictures[code];
    }
    iconv_t converter = iconv_open("UTF-32LE", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("iconv has no CP437 converter");
    }
    for (int code = 0x20; code < glyphCount; ++code) {
        char in = static_cast<char>(code);
        std::array<unsigned char, 4> out{};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out.data());
        size_t inLeft = 1;
        size_t outLeft = out.size();
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            outLeft != 0) {
            iconv_close(converter);
            throw std::runtime_error("iconv cannot convert CP437 code " + std::to_string(code));
        }
        table[code] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }
    iconv_close(converter);
    table[0x7F] = house;
    return table;
}

struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

void check(FT_Error error, const std::string& what) {
    if (error != 0) {
        throw std::runtime_error(what + " (FreeType error " + std::to_string(error) + ")");
    }
}

bool pixelAt(const FT_Bitmap& bitmap, int row, int column) {
    const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
    return (line[column >> 3] >> (7 - (column & 7))) & 1;
}

std::string codePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

// Unifont draws every character of code page 437 in an 8x16 half-width cell; a glyph that does
// not fit (a different font, or a future Unifont) stops the build rather than losing pixels.
Glyph renderGlyph(FT_Face face, char32_t codePoint, int ascent) {
    Glyph glyph{};
    if (codePoint == 0) {
        return glyph;
    }
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0) {
        throw std::runtime_error("the font has no glyph for " + codePointName(codePoint));
    }
    check(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), "cannot render glyph");
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        throw std::runtime_error("the font is not a monochrome bitmap font");
    }
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    const int firstRow = ascent - slot->bitmap_top;
    if (slot->bitmap_left < 0 || slot->bitmap_left + width > cellWidth || firstRow < 0 ||
        firstRow + rows > cellHeight) {
        throw std::runtime_error("the glyph for " + codePointName(codePoint) +
                                 " does not fit an 8x16 cell");
    }
    for (int row = 0; row < rows; ++row) {
        const int cellRow = firstRow + row;
        for (int column = 0; column < width; ++column) {
            const int cellColumn = slot->bitmap_left + column;
            if (pixelAt(bitmap, row, column)) {
                glyph[cellRow] |= static_cast<uint8_t>(0x80 >> cellColumn);
            }
        }
    }
    return glyph;
}

Font renderFont(const std::string& fontPath) {
    FreeType freeType;
    check(FT_Init_FreeType(&freeType.library), "cannot start FreeType");
    check(FT_New_Face(freeType.library, fontPath.c_str(), 0, &freeType.face),
          "cannot open font " + fontPath);
    FT_Face face = freeType.face;
    if (face->num_fixed_sizes < 1) {
        throw std::runtime_error(fontPath + " is not a bitmap font");
    }
    check(FT_Select_Size(face, 0), "cannot select the bitmap size");
    check(FT_Select_Charmap(face, FT_ENCODING_UNICODE), "the font has no Unicode character map");
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int height = static_cast<int>(face->size->metrics.height >> 6);
    if (height != cellHeight) {
        throw std::runtime_error(fontPath + " is not a 16-pixel font");
    }

    const std::array<char32_t, glyphCount> unicode = codePage437ToUnicode();
    Font font{};
    for (int code = 0; code < glyphCount; ++code) {
        font[code] = renderGlyph(face, unicode[code], ascent);
    }
    return font;
}

void writeSource(const Font& font, const std::string& outputPath) {
    std::ofstream out(outputPath, std::ios::binary);
    if (!out) {
        throw std::runtime_error("cannot write " + outputPath);
    }
    out << "// Generated by textfontgen from Unifont: the code page 437 text font. Do not edit.\n"
           "#include \"platform/text_font.h\"\n\n"
           "const std::array<uint8_t, 256 * 16>& textFont() {\n"
           "    static constexpr std::array<uint8_t, 256 * 16> font = {\n";
    char line[128];
    for (int code = 0; code < glyphCount; ++code) {
        out << "        ";
        for (uint8_t row : font[code]) {
            std::snprintf(line, sizeof line, "0x%02X, ", row);
            out << line;
        }
        std::snprintf(line, sizeof line, "// %02X\n", code);
        out << line;
    }
    out << "    };\n    return font;\n}\n";
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + outputPath);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: textfontgen FONT OUTPUT.cpp\n");
        return 2;
    }
    const std::string fontPath = argv[1];
    if (!std::ifstream(fontPath)) {
        std::fprintf(stderr,
                     "textfontgen: cannot read %s: install the Debian package xfonts-unifont\n",
                     fontPath.c_str());
        return 1;
    }
    try {
        writeSource(renderFont(fontPath), argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "textfontgen: %s\n", error.what());
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
