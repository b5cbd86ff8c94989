#include "scenes/torus/gouraud_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

struct Rows {
    RowTables tables{};
    Rows() {
        for (auto& ends : tables.rowEnds) ends = {emptySlot, 555};
    }
    void scan(int32_t xa, int32_t xb, int32_t ya, int32_t yb, int32_t ca = 0, int32_t cb = 0) {
        scanEdge(tables.rowEnds, tables.rowShades, xa, xb, ya, yb, ca, cb);
    }
    // Rows whose first slot the edge filled.
    std::vector<int> written() const {
        std::vector<int> rows;
        for (int y = 0; y < fillRows; ++y) {
            if (tables.rowEnds[y][0] != emptySlot) rows.push_back(y);
        }
        return rows;
    }
};

std::vector<int> range(int first, int last) {
    std::vector<int> rows;
    for (int y = first; y <= last; ++y) rows.push_back(y);
    return rows;
}

// The non-zero pixels of a screen, keyed by (x, y).
std::map<std::pair<int, int>, int> litPixels(const Screen& screen) {
    std::map<std::pair<int, int>, int> lit;
    for (int i = 0; i < screenBytes; ++i) {
        if (screen[i] != 0) lit[{i % screenWidth, i / screenWidth}] = screen[i];
    }
    return lit;
}

MeshFace quad(std::array<int16_t, 4> v, int32_t depth, uint8_t shade, uint8_t hidden) {
    MeshFace face{};
    std::copy(v.begin(), v.end(), face.v);
    face.depth = depth;
    std::fill(std::begin(face.shade), std::end(face.shade), shade);
    face.hidden = hidden;
    return face;
}

}  // namespace

TEST(ScanEdge, WritesTheLowerEndRowButNotTheUpperAndClipsToTheScreen) {
    const struct {
        int32_t ya, yb;
        std::vector<int> rows;
    } cases[] = {
        {-10, 20, range(0, 20)},
        {190, 210, range(191, 199)},
        {5, 8, {6, 7, 8}},
        {8, 5, {6, 7, 8}},
        {-100, 300, range(0, 199)},
        {-20, -1, {}},
        {200, 250, {}},
        {199, 260, {}},
        {-5, 0, {0}},
    };
    for (const auto& c : cases) {
        Rows rows;
        rows.scan(0, 0, c.ya, c.yb);
        EXPECT_EQ(rows.written(), c.rows) << c.ya << " to " << c.yb;
    }
}

TEST(ScanEdge, StepsXAndShadeWithSixteenFractionBitsFromTheVisiblePart) {
    Rows rows;
    // Entering from above: x at row 0 is where the edge crosses it, and x is kept to 0..319.
    rows.scan(0, 600, -10, 20);
    EXPECT_EQ(rows.tables.rowEnds[0][0], 200);
    EXPECT_EQ(rows.tables.rowEnds[5][0], 300);
    EXPECT_EQ(rows.tables.rowEnds[6][0], 319);
    EXPECT_EQ(rows.tables.rowEnds[20][0], 319);

    // The shade steps by (cb - ca + 1)/3 and so reaches cb on the last row. These rows had a
    // crossing: the second slots take these.
    rows.scan(10, 8, 5, 8, 100, 130);
    EXPECT_EQ((std::array{rows.tables.rowEnds[6][1], rows.tables.rowEnds[7][1],
                          rows.tables.rowEnds[8][1]}),
              (std::array<int16_t, 3>{9, 8, 8}));
    EXPECT_EQ((std::array{rows.tables.rowShades[6][1], rows.tables.rowShades[7][1],
                          rows.tables.rowShades[8][1]}),
              (std::array<int16_t, 3>{110, 120, 130}));
}

TEST(ScanEdge, AFlatEdgeSetsBothCrossingsOfItsRowOutright) {
    Rows rows;
    rows.scan(40, 50, 30, 31);  // row 31 has a first crossing already
    rows.scan(-5, 400, 31, 31, 7, 9);
    EXPECT_EQ(rows.tables.rowEnds[31], (std::array<int16_t, 2>{0, 319}));
    EXPECT_EQ(rows.tables.rowShades[31], (std::array<int16_t, 2>{7, 9}));
    rows.scan(-5, 400, -3, -3);
    rows.scan(-5, 400, 200, 200);
    EXPECT_EQ(rows.written(), std::vector<int>{31});
}

TEST(FillQuad, DrawsEachSpanOneRowDownAndOneColumnLeft) {
    Screen screen{};
    RowTables rows{};
    fillQuad({10, 14, 14, 10}, {20, 20, 23, 23}, {100, 100, 100, 100}, rows, screen);
    std::map<std::pair<int, int>, int> expected;
    for (int y = 21; y <= 24; ++y) {
        for (int x = 9; x <= 13; ++x) expected[{x, y}] = 100;
    }
    EXPECT_EQ(litPixels(screen), expected);
}

TEST(FillQuad, ShadesAlongEachRowWithEightFractionBits) {
    Screen screen{};
    RowTables rows{};
    // Row 20 is the flat top edge, shades 0 and 60. Row 21 is set by the flat bottom edge to 60
    // and 0; then the left edge, coming after it, replaces the second crossing with its own,
    // whose shade the edge step's extra 1 makes 1.
    fillQuad({10, 13, 13, 10}, {20, 20, 21, 21}, {0, 60, 60, 0}, rows, screen);
    const std::map<std::pair<int, int>, int> expected = {
        {{10, 21}, 15}, {{11, 21}, 30}, {{12, 21}, 45},                   // row 20; 0 is unlit
        {{9, 22}, 1},   {{10, 22}, 15}, {{11, 22}, 30}, {{12, 22}, 45}};  // row 21
    EXPECT_EQ(litPixels(screen), expected);
}

TEST(FillQuad, ASpanFromColumnZeroStartsAtTheEndOfTheRowAbove) {
    Screen screen{};
    RowTables rows{};
    // The left side lies off the screen; its crossings are pressed onto column 0.
    fillQuad({-10, 3, 3, -10}, {20, 20, 22, 22}, {9, 9, 9, 9}, rows, screen);
    std::map<std::pair<int, int>, int> expected;
    for (int y = 20; y <= 22; ++y) {
        expected[{319, y}] = 9;
        for (int x = 0; x <= 2; ++x) expected[{x, y + 1}] = 9;
    }
    // The left edge steps its shade by (9 - 9 + 1)/2 and so ends one above on its last row.
    expected[{319, 22}] = 10;
    EXPECT_EQ(litPixels(screen), expected);
}

TEST(FillQuad, DrawsNothingOffScreenOnZeroWidthRowsOrOnTheLastRow) {
    const struct {
        const char* what;
        std::array<int32_t, 4> xs, ys;
    } cases[] = {
        {"all above", {10, 20, 20, 10}, {-30, -30, -1, -1}},
        {"all below", {10, 20, 20, 10}, {200, 200, 240, 240}},
        {"a vertical line", {15, 15, 15, 15}, {10, 10, 40, 40}},
        {"all left", {-40, -10, -10, -40}, {10, 10, 40, 40}},
        {"only the last row", {10, 20, 20, 10}, {199, 199, 250, 250}},
    };
    for (const auto& c : cases) {
        Screen screen{};
        RowTables rows{};
        fillQuad(c.xs, c.ys, {50, 50, 50, 50}, rows, screen);
        EXPECT_TRUE(litPixels(screen).empty()) << c.what;
    }
}

TEST(DrawFaces, PaintsVisibleFacesFarthestFirstAndNeverAHiddenOne) {
    std::array<MeshVertex, torusVertexCount> vertices{};
    std::array<MeshFace, torusFaceCount> faces{};
    const std::array<std::array<int16_t, 2>, 8> corners = {
        {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {15, 15}, {25, 15}, {25, 25}, {15, 25}}};
    for (size_t k = 0; k < corners.size(); ++k) {
        vertices[k].sx = corners[k][0];
        vertices[k].sy = corners[k][1];
    }
    for (MeshFace& face : faces) face = quad({0, 1, 2, 3}, 0, 99, 1);
    faces[0] = quad({0, 1, 2, 3}, 300, 1, 0);
    faces[1] = quad({4, 5, 6, 7}, 100, 2, 0);  // nearest: covers the others
    faces[2] = quad({4, 5, 6, 7}, 200, 3, 0);
    for (int k = 3; k < torusFaceCount; ++k) faces[k].depth = 1000 + k;  // hidden
    FaceOrder order;
    resetFaceOrder(order, faces);
    sortFaces(order, 0, torusFaceCount - 1);
    Screen screen{};
    RowTables rows{};
    drawFaces(order, vertices, rows, screen);
    const auto lit = litPixels(screen);
    EXPECT_EQ(lit.at({10, 12}), 1);  // face 0 alone
    EXPECT_EQ(lit.at({18, 18}), 2);  // face 1 over face 2 over face 0
    EXPECT_EQ(lit.at({22, 22}), 2);
    for (const auto& [position, shade] : lit) EXPECT_NE(shade, 99);
}
