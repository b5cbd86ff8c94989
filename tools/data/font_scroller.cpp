#include <filesystem>
#include <stdexcept>

#include "data/show_font.h"
#include "formats/dff.h"
#include "font/scroller_font.h"

std::vector<uint8_t> encodeScrollerFont() {
    if (!std::filesystem::exists(FRELK_SCROLLER_FONT_FILE)) {
        throw std::runtime_error(std::string("font ") + FRELK_SCROLLER_FONT_FILE +
                                 " not found: install the Debian package xfonts-terminus");
    }
    // One plane is enough: the scroller shows every non-zero colour as white.
    return encodeDff(buildScrollerFont(FRELK_SCROLLER_FONT_FILE, 1));
}
