/*
 * Builds the scroller font: it reads the codes 20h to 7Ah from a bitmap font, names the result
 * from the family and cell size, and converts it with makeProportionalFont.
 */
#include "font/scroller_font.h"

#include <algorithm>

#include "font/bitmap_font.h"
#include "font/proportional_font.h"

DffFont buildScrollerFont(const std::string& bitmapFontPath, uint16_t planeCount) {
    const CellFont cells = readBitmapFont(bitmapFontPath, scrollerFirstCode, scrollerLastCode);
    std::string description = cells.familyName + " " + std::to_string(cells.cellWidth) + "x" +
                              std::to_string(cells.cellHeight) + ", proportional";
    // The description is cut to the .dff description field's size when it is longer.
    description.resize(std::min(description.size(), dffDescriptionBytes));
    return makeProportionalFont(cells, planeCount, std::move(description));
}
