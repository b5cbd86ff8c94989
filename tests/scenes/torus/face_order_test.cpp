#include "scenes/torus/face_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct Faces {
    std::array<MeshFace, torusFaceCount> faces{};
    FaceOrder order{};
    Faces() { resetFaceOrder(order, faces); }
    // The face indices that order[lo..hi] refers to.
    std::vector<int> indices(int lo, int hi) const {
        std::vector<int> result;
        for (int k = lo; k <= hi; ++k) result.push_back(static_cast<int>(order[k] - faces.data()));
        return result;
    }
};

}  // namespace

TEST(SortFaces, LeavesAscendingDepthsInPlace) {
    Faces f;
    for (int k = 0; k < torusFaceCount; ++k) f.faces[k].depth = 1000 + 3 * k;
    sortFaces(f.order, 0, torusFaceCount - 1);
    for (int k = 0; k < torusFaceCount; ++k) EXPECT_EQ(f.order[k], &f.faces[k]) << k;
}

// The first element is the pivot and equal depths stop both scans and are exchanged, so equal
// faces come out in an order a stable sort would not give; which face covers which depends on it.
TEST(SortFaces, OrdersEqualDepthsTheWayItsExchangesLeaveThem) {
    const struct {
        std::vector<int32_t> depths;  // of faces 0, 1, ...
        std::vector<int> order;
    } cases[] = {
        {{5, 5, 5, 5}, {2, 3, 0, 1}},
        {{2, 1, 2, 2, 0}, {4, 1, 3, 0, 2}},
    };
    for (const auto& c : cases) {
        Faces f;
        for (size_t k = 0; k < c.depths.size(); ++k) f.faces[k].depth = c.depths[k];
        const int hi = static_cast<int>(c.depths.size()) - 1;
        sortFaces(f.order, 0, static_cast<int16_t>(hi));
        EXPECT_EQ(f.indices(0, hi), c.order);
        EXPECT_EQ(f.indices(hi + 1, hi + 1), std::vector<int>{hi + 1}) << "outside the range";
    }
}

TEST(SortFaces, SortsAnyDepthsAndStartsFromTheLastPermutation) {
    Faces f;
    uint32_t seed = 12345;
    for (MeshFace& face : f.faces) {
        seed = seed * 1103515245u + 12345u;
        face.depth = static_cast<int32_t>(seed >> 20) % 64 - 20;  // many equal, some negative
    }
    sortFaces(f.order, 0, torusFaceCount - 1);
    const FaceOrder first = f.order;
    for (int k = 1; k < torusFaceCount; ++k) EXPECT_LE(f.order[k - 1]->depth, f.order[k]->depth);
    std::vector<int> seen = f.indices(0, torusFaceCount - 1);
    std::sort(seen.begin(), seen.end());
    for (int k = 0; k < torusFaceCount; ++k) EXPECT_EQ(seen[k], k);

    // Sorting the sorted order again still exchanges equal depths: the next frame's order
    // differs although no depth changed.
    sortFaces(f.order, 0, torusFaceCount - 1);
    EXPECT_NE(f.order, first);
}
