// The capture's contact sheet: a frame of every part of the show, each scaled to 4:3 and
// labelled with the part's name (the sheet itself is formats/contact_sheet.h).
#pragma once

#include <string>
#include <vector>

#include "hosts/scanout.h"
#include "hosts/sharp_scale.h"

struct ContactCell {
    std::string label;
    RgbImage picture;  // any size: scaled into its cell
};

inline constexpr int contactColumns = 4;
inline constexpr int contactCellWidth = 320;
inline constexpr int contactCellHeight = 240;  // 4:3, whatever the mode
inline constexpr int contactLabelHeight = 20;

// The frame as the monitor shows it, at its native size.
RgbImage frameImage(const IndexedFrame& frame);
RgbaImage composeContactSheet(const std::vector<ContactCell>& cells);
