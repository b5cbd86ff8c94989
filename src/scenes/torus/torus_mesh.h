// The torus the scene turns: 12 rings of 12 points around the model y axis, generated when the
// scene starts rather than loaded, and the two records every torus stage works on.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int torusRings = 12;
inline constexpr int torusRingPoints = 12;
inline constexpr int torusVertexCount = torusRings * torusRingPoints;
inline constexpr int torusFaceCount = torusRings * torusRingPoints;

// The model table holds x, y, z and the outward normal; the work table holds the camera-space
// position, the turned normal and the screen position of the current frame.
struct MeshVertex {
    int32_t x, y, z;
    int32_t rx, ry, rz;
    int32_t nx, ny, nz;  // length 256: 8 fraction bits
    int16_t sx, sy;
};

// A quadrilateral. `v` is the outline order; the first three vertices also give the face normal,
// which that order makes point out of the torus.
struct MeshFace {
    int16_t v[4];
    int32_t cx, cy, cz;     // model-space centroid
    int32_t rcx, rcy, rcz;  // camera-space centroid
    int32_t depth;          // rcz when the face was last seen facing the eye
    uint8_t shade[4];       // palette index at each corner
    int32_t fnx, fny, fnz;
    uint8_t hidden;
};

using VertexTable = std::span<MeshVertex, torusVertexCount>;
using FaceTable = std::span<MeshFace, torusFaceCount>;
using ConstVertexTable = std::span<const MeshVertex, torusVertexCount>;
using ConstFaceTable = std::span<const MeshFace, torusFaceCount>;

// Major radius 700, tube radius 300: positions and normals of every vertex, `v` of every face.
// Vertex 12i + j is point j of ring i; face 12i + j spans rings i, i + 1 and points j, j + 1.
void buildTorusMesh(VertexTable vertices, FaceTable faces);

// A work face takes only the outline `v` of its model face; everything else is the frame's own.
void copyFaceOutlines(ConstFaceTable modelFaces, FaceTable workFaces);

// Each face's cx, cy, cz: the sum of its corners, shifted right by 2 (floor, not truncation).
void computeFaceCentroids(ConstVertexTable vertices, FaceTable faces);
