// Text set with FreeType from the system's DejaVu fonts (Debian package fonts-dejavu-core).
#pragma once

#include <string>
#include <string_view>

#include "data/mask.h"

inline constexpr std::string_view boldFont = "DejaVuSans-Bold.ttf";
inline constexpr std::string_view regularFont = "DejaVuSans.ttf";
inline constexpr std::string_view serifBoldFont = "DejaVuSerif-Bold.ttf";

struct TextStyle {
    std::string_view font = boldFont;
    int pixelSize = 24;
    int letterSpacing = 0;  // extra pixels after each letter
    int margin = 0;         // empty border kept around the ink for glows and outlines
};

// The text's ink, cropped to its bounding box plus the margin. Throws std::runtime_error when the
// font file is missing or unreadable, naming the package to install.
Mask renderText(std::string_view text, const TextStyle& style);
// As renderText, at the largest size up to style.pixelSize whose ink fits maxInkWidth.
Mask renderTextFitting(std::string_view text, TextStyle style, int maxInkWidth);
