/*
 * Checks the built torus mesh and its face centroids. The mesh is a tube of radius 300 around a
 * circle of radius 700 in the x-z plane, made of rings of 12 points. Its quad faces wrap around
 * both the ring and the torus. Centroids are floored quarter sums of the corner coordinates.
 */
#include "scenes/torus/torus_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

struct Mesh {
    std::array<MeshVertex, torusVertexCount> vertices{};
    std::array<MeshFace, torusFaceCount> faces{};
    Mesh() { buildTorusMesh(vertices, faces); }
};

}  // namespace

TEST(TorusMesh, VerticesLieOnTheTorusWithOutwardNormalsOfLength256) {
    const Mesh mesh;
    const struct {
        int index;
        std::array<int32_t, 6> expected;  // x, y, z, nx, ny, nz
    } cases[] = {
        {0, {0, 300, 700, 0, 256, 0}},
        {3, {0, 0, 1000, 0, 0, 256}},
        // 300·cos 270° is a tiny negative in floating point: truncated, it is 0, not -1.
        {9, {0, 0, 400, 0, 0, -256}},
        {36, {700, 300, 0, 0, 256, 0}},
        {39, {1000, 0, 0, 256, 0, 0}},
        {72, {0, 300, -700, 0, 256, 0}},
    };
    // Points are 30° apart within a ring, so vertex 3 is a quarter turn from vertex 0, and ring 3
    // (vertex 36) is a quarter turn about y from ring 0.
    for (const auto& c : cases) {
        const MeshVertex& v = mesh.vertices[c.index];
        EXPECT_EQ((std::array{v.x, v.y, v.z, v.nx, v.ny, v.nz}), c.expected)
            << "vertex " << c.index;
    }
    // Each component truncates toward zero, so a normal may come out up to sqrt(3) short.
    for (const MeshVertex& v : mesh.vertices) {
        const double length = std::sqrt(double(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz));
        // 1.75 leaves room for the worst case of about 1.73.
        EXPECT_GT(length, 256.0 - 1.75);
        EXPECT_LE(length, 256.0);
    }
}

TEST(TorusMesh, FacesAreQuadsWrappingAroundBothRingsAndPoints) {
    const Mesh mesh;
    const struct {
        int index;
        std::array<int16_t, 4> v;
    } cases[] = {
        {0, {0, 1, 13, 12}},
        {11, {11, 0, 12, 23}},
        {132, {132, 133, 1, 0}},
        {143, {143, 132, 0, 11}},
    };
    for (const auto& c : cases) {
        const MeshFace& face = mesh.faces[c.index];
        // Face a joins points a and a + 1 of its ring (11 wrapping to 0) with the same two on the
        // next ring in reverse order, and the last ring wraps back to ring 0.
        EXPECT_EQ(std::to_array(face.v), c.v) << "face " << c.index;
    }
    for (const MeshFace& face : mesh.faces) {
        EXPECT_EQ(std::set<int16_t>(std::begin(face.v), std::end(face.v)).size(), 4u);
    }
}

TEST(TorusMesh, CentroidsAreFlooredQuarterSums) {
    std::array<MeshVertex, torusVertexCount> vertices{};
    std::array<MeshFace, torusFaceCount> faces{};
    vertices[1].x = -7;  // -7 >> 2 is -2: a division would give -1
    vertices[2].y = 7;
    vertices[3].z = -8;
    // Every face shares corners 0..3, so face 5 shows the result: x sums to -7, y to 7 and z to
    // -8.
    for (MeshFace& face : faces) std::copy_n(std::array<int16_t, 4>{0, 1, 2, 3}.begin(), 4, face.v);
    computeFaceCentroids(vertices, faces);
    EXPECT_EQ(faces[5].cx, -2);
    EXPECT_EQ(faces[5].cy, 1);
    EXPECT_EQ(faces[5].cz, -2);
}
