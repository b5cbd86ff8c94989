/*
 * Sets a string into a coverage mask with FreeType. renderText starts a library and opens a face,
 * each held by a unique_ptr so both are released on every path, including throws. It then renders
 * glyph after glyph at a pen position moved by kerning, advance and letter spacing. Along the way
 * it gathers the ink's bounding box, then copies every glyph into one mask cropped to that box
 * plus the margin. renderTextFitting calls renderText again at smaller sizes until the ink is
 * narrow enough.
 */
#include "data/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// Offsets place the glyph's bitmap relative to the pen position and the baseline, so placement
// needs no further FreeType state.
struct Glyph {
    int left;  // pen-relative
    int top;   // baseline-relative, y down
    Mask ink;
};

std::string fontPath(std::string_view fileName) {
    return std::string(FRELK_FONT_DIR) + "/" + std::string(fileName);
}

FaceHandle openFace(FT_Library library, std::string_view fileName, int pixelSize) {
    const std::string path = fontPath(fileName);
    // The file is checked first so that a missing font gives the install hint rather than
    // FreeType's generic failure.
    if (!std::filesystem::exists(path)) {
        throw std::runtime_error("font " + path +
                                 " not found: install the Debian package fonts-dejavu-core");
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        throw std::runtime_error("FreeType cannot read font " + path);
    }
    // The face is wrapped before the size is set, so it is still freed when FT_Set_Pixel_Sizes
    // fails and throws.
    FaceHandle handle(face);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        throw std::runtime_error("FreeType cannot set " + std::to_string(pixelSize) +
                                 "-pixel size for " + path);
    }
    return handle;
}

Glyph renderGlyph(FT_Face face, FT_UInt index) {
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
        throw std::runtime_error("FreeType cannot render a glyph");
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // FreeType's bitmap_top counts upward from the baseline; it is negated here to give the y-down
    // coordinate that renderText uses.
    Glyph glyph{face->glyph->bitmap_left, -face->glyph->bitmap_top,
                makeMask(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows))};
    for (int y = 0; y < glyph.ink.height; ++y) {
        // Rows are copied one at a time at the bitmap's pitch, which need not equal its width.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy_n(row, glyph.ink.width,
                    glyph.ink.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.ink.width);
    }
    return glyph;
}

}  // namespace

Mask renderText(std::string_view text, const TextStyle& style) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw std::runtime_error("FreeType failed to start");
    }
    LibraryHandle library(rawLibrary);
    FaceHandle face = openFace(library.get(), style.font, style.pixelSize);

    struct Placed {
        int x;
        int y;
        Mask ink;
    };
    std::vector<Placed> placed;
    int pen = 0;
    FT_UInt previous = 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    // Each byte of the text is taken as one character code from 0 to 255.
    for (const char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<unsigned char>(c));
        if (previous != 0 && FT_HAS_KERNING(face.get())) {
            FT_Vector kerning;
            FT_Get_Kerning(face.get(), previous, index, FT_KERNING_DEFAULT, &kerning);
            // Kerning and advances are 26.6 fixed point; shifting by 6 drops the fraction, so 640
            // becomes 10 pixels.
            pen += static_cast<int>(kerning.x >> 6);
        }
        Glyph glyph = renderGlyph(face.get(), index);
        // Inkless glyphs such as the space still move the pen below, but they neither widen the
        // box nor get copied.
        if (glyph.ink.width > 0 && glyph.ink.height > 0) {
            const int x = pen + glyph.left;
            minX = std::min(minX, x);
            minY = std::min(minY, glyph.top);
            maxX = std::max(maxX, x + glyph.ink.width);
            maxY = std::max(maxY, glyph.top + glyph.ink.height);
            placed.push_back(Placed{x, glyph.top, std::move(glyph.ink)});
        }
        // face->glyph still holds the glyph just rendered, so this advance belongs to the current
        // character.
        pen += static_cast<int>(face->glyph->advance.x >> 6) + style.letterSpacing;
        previous = index;
    }
    // Text with no ink at all yields a blank mask made only of the two margins.
    if (placed.empty()) return makeMask(2 * style.margin, 2 * style.margin);

    Mask mask = makeMask(maxX - minX + 2 * style.margin, maxY - minY + 2 * style.margin);
    for (const Placed& glyph : placed) {
        for (int y = 0; y < glyph.ink.height; ++y) {
            for (int x = 0; x < glyph.ink.width; ++x) {
                uint8_t& cover =
                    mask.coverage[static_cast<size_t>(glyph.y - minY + style.margin + y) *
                                      mask.width +
                                  (glyph.x - minX + style.margin + x)];
                // Taking the maximum lets kerned glyphs that overlap share pixels without their
                // coverage adding past 255.
                cover = std::max(cover, maskAt(glyph.ink, x, y));
            }
        }
    }
    return mask;
}

Mask renderTextFitting(std::string_view text, TextStyle style, int maxInkWidth) {
    for (;;) {
        Mask mask = renderText(text, style);
        // Ink width excludes both margins; for example, with margin 4 and a limit of 100, a
        // 110-wide mask (102 of ink) is tried again one pixel size smaller. At size 6 the mask is
        // returned even if it is still too wide.
        if (mask.width - 2 * style.margin <= maxInkWidth || style.pixelSize <= 6) return mask;
        --style.pixelSize;
    }
}
