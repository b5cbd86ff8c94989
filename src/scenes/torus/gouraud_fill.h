// Gouraud-shaded quadrilaterals into a back buffer: the shade runs down each edge with 16
// fraction bits, then along each row with 8. The torus is painted farthest face first; there is
// no depth buffer.
#pragma once

#include <array>
#include <cstdint>

#include "machine/display.h"
#include "scenes/torus/face_order.h"
#include "scenes/torus/torus_mesh.h"

inline constexpr int fillRows = screenHeight;
// An x far off any screen: the slot has no crossing.
inline constexpr int16_t emptySlot = -16000;

// Per row of the shape being filled, the two crossings of its outline: x positions and the
// shades that go with them.
using RowSlots = std::array<std::array<int16_t, 2>, fillRows>;
struct RowTables {
    RowSlots rowEnds;
    RowSlots rowShades;
};

// Records the edge from (xa, ya) shade ca to (xb, yb) shade cb. It writes its lower end row but
// not its upper one, so a corner shared by two edges counts once; a horizontal edge sets its
// row's two crossings outright. Rows outside 0..199 are left out and x is pressed into 0..319.
// Coordinates are screen positions in the int16 range.
void scanEdge(RowSlots& rowEnds, RowSlots& rowShades, int32_t xa, int32_t xb, int32_t ya,
              int32_t yb, int32_t ca, int32_t cb);

// Fills the quadrilateral, corners in outline order, shades 0..255.
void fillQuad(const std::array<int32_t, 4>& xs, const std::array<int32_t, 4>& ys,
              const std::array<uint8_t, 4>& shades, RowTables& rows, Screen& backBuffer);

// Every face that is not hidden, from the end of faceOrder (the deepest) to its start.
void drawFaces(const FaceOrder& faceOrder, ConstVertexTable workVertices, RowTables& rows,
               Screen& backBuffer);
