#include "scenes/torus/gouraud_fill.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int lastRow = fillRows - 1;
constexpr int32_t lastColumn = screenWidth - 1;

int16_t clampColumn(int32_t x) {
    return static_cast<int16_t>(std::clamp(x, 0, lastColumn));
}

void recordCrossing(RowSlots& rowEnds, RowSlots& rowShades, int row, int16_t x, int16_t shade) {
    const int slot = rowEnds[row][0] == emptySlot ? 0 : 1;
    rowEnds[row][slot] = x;
    rowShades[row][slot] = shade;
}

// One row's span, written one screen row down and one column left of where the crossings say:
// that is where the original's pointers put it, and the picture keeps it. A span starting at
// column 0 therefore begins in column 319 of the row above.
void drawSpan(int row, int32_t left, int32_t right, int32_t leftShade, int32_t rightShade,
              Screen& backBuffer) {
    const int32_t step = ((rightShade - leftShade) * 256) / (right - left + 1);
    int32_t shade = leftShade * 256;
    uint8_t* pixel = backBuffer.data() + screenWidth * (row + 1) + left - 1;
    for (int32_t k = 0; k <= right - left; ++k) {
        pixel[k] = static_cast<uint8_t>(shade >> 8);
        shade += step;
    }
}

}  // namespace

// x and s step with 16 fraction bits in what were 32-bit registers. They are kept unsigned here
// so that an edge reaching far off the screen wraps as it did there; reading them back as signed
// and shifting gives the floor.
void scanEdge(RowSlots& rowEnds, RowSlots& rowShades, int32_t xa, int32_t xb, int32_t ya,
              int32_t yb, int32_t ca, int32_t cb) {
    if (ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
        std::swap(ca, cb);
    }
    if (yb < 0 || ya > lastRow) return;
    if (ya == yb) {
        rowEnds[ya] = {clampColumn(xa), clampColumn(xb)};
        rowShades[ya] = {static_cast<int16_t>(ca), static_cast<int16_t>(cb)};
        return;
    }
    const int32_t height = yb - ya;
    // The shade is stepped over cb - ca + 1, one more than the difference: the edge's last row
    // reaches cb instead of stopping short of it, and cb + 1 where the step divides exactly.
    const auto dx = static_cast<uint32_t>(static_cast<int32_t>(uint32_t(xb - xa) << 16) / height);
    const auto ds =
        static_cast<uint32_t>(static_cast<int32_t>(uint32_t(cb - ca + 1) << 16) / height);
    uint32_t x = uint32_t(xa) << 16;
    uint32_t s = uint32_t(ca) << 16;
    int firstRow = ya + 1;
    if (ya < 0) {
        x -= dx * uint32_t(ya);
        s -= ds * uint32_t(ya);
        firstRow = 0;
    } else {
        x += dx;
        s += ds;
    }
    const int endRow = std::min(yb, lastRow);
    for (int row = firstRow; row <= endRow; ++row) {
        recordCrossing(rowEnds, rowShades, row, clampColumn(static_cast<int32_t>(x) >> 16),
                       static_cast<int16_t>(static_cast<int32_t>(s) >> 16));
        x += dx;
        s += ds;
    }
}

// The second slots are emptied as well as the first: a row that gets only one crossing (an
// outline that is not convex) is skipped instead of being drawn to a crossing of an earlier
// face.
void fillQuad(const std::array<int32_t, 4>& xs, const std::array<int32_t, 4>& ys,
              const std::array<uint8_t, 4>& shades, RowTables& rows, Screen& backBuffer) {
    for (auto& ends : rows.rowEnds) ends = {emptySlot, emptySlot};
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        scanEdge(rows.rowEnds, rows.rowShades, xs[k], xs[next], ys[k], ys[next], shades[k],
                 shades[next]);
    }
    // The last row of the tables has no screen row below it.
    for (int row = 0; row < lastRow; ++row) {
        const auto [a, b] = rows.rowEnds[row];
        if (a == emptySlot || b == emptySlot || a == b) continue;
        const auto [shadeA, shadeB] = rows.rowShades[row];
        if (a < b) {
            drawSpan(row, a, b, shadeA, shadeB, backBuffer);
        } else {
            drawSpan(row, b, a, shadeB, shadeA, backBuffer);
        }
    }
}

void drawFaces(const FaceOrder& faceOrder, ConstVertexTable workVertices, RowTables& rows,
               Screen& backBuffer) {
    for (int p = torusFaceCount - 1; p >= 0; --p) {
        const MeshFace& face = *faceOrder[p];
        if (face.hidden == 1) continue;
        std::array<int32_t, 4> xs;
        std::array<int32_t, 4> ys;
        std::array<uint8_t, 4> shades;
        for (int k = 0; k < 4; ++k) {
            xs[k] = workVertices[face.v[k]].sx;
            ys[k] = workVertices[face.v[k]].sy;
            shades[k] = face.shade[k];
        }
        fillQuad(xs, ys, shades, rows, backBuffer);
    }
}
