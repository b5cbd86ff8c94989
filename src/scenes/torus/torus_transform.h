// Moving the torus each frame: three turns from 512-step integer sine tables, a drifting
// position, a light value per corner from the turned normals, the back-face test and the
// perspective projection. Everything per frame is 32-bit integer arithmetic.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "scenes/torus/torus_mesh.h"

inline constexpr int angleSteps = 512;  // one turn

struct Vector3 {
    int32_t x, y, z;
};

// Sines and cosines scaled by 256 (8 fraction bits); the drift tables swing the object 300
// units sideways, 400 up and down and 1000 in depth.
struct TorusTables {
    std::span<int32_t, angleSteps> rotSin;
    std::span<int32_t, angleSteps> rotCos;
    std::array<int16_t, angleSteps> driftX{};
    std::array<int16_t, angleSteps> driftY{};
    std::array<int16_t, angleSteps> driftZ{};
};

// Angles in 1/512 of a turn. angleX also indexes driftZ, angleY driftX, angleZ driftY.
struct TorusAnimation {
    int16_t angleX = 0;
    int16_t angleY = 0;
    int16_t angleZ = 0;
    int32_t stepCount = 0;
    int32_t lastFrame = 0;
};

// Fills the tables, sets the base position (0, 0, 3000) and the model faces' centroids.
void prepareTorus(TorusTables& tables, ConstVertexTable modelVertices, FaceTable modelFaces,
                  Vector3& torusBase);

// The vector turned about z, then y, then x by the current angles, each turn shifted down by 8.
Vector3 rotateVector(const TorusTables& tables, const TorusAnimation& animation, Vector3 v);

// Palette index lighting a corner: brightest where the normal points down-left toward the eye.
uint8_t vertexShade(int32_t nx, int32_t ny, int32_t nz);

// The frame's pose at the current angles: turned and moved positions and centroids, turned
// normals and the corner shades. Clears every face's hidden flag.
void poseTorus(const TorusTables& tables, const TorusAnimation& animation,
               ConstVertexTable modelVertices, ConstFaceTable modelFaces, VertexTable workVertices,
               FaceTable workFaces, const Vector3& torusBase);

// Animation steps owed after `elapsedTicks` ticks: one per frame, plus one for every whole four
// ticks a slow frame took.
int32_t animationSteps(int32_t elapsedTicks);
// One animation step: the angles move by 5, 3 and 4 and wrap at a full turn.
void stepAnimation(TorusAnimation& animation);

// poseTorus, then the advance by the frame clock (a sync point): the frame drawn uses the
// angles from before the advance.
void transformTorus(const TorusTables& tables, TorusAnimation& animation,
                    ConstVertexTable modelVertices, ConstFaceTable modelFaces,
                    VertexTable workVertices, FaceTable workFaces, const Vector3& torusBase);

// Marks faces turned away from the eye hidden; a face toward the eye takes its centroid's depth
// as its sort key, a hidden one keeps the key it had.
void cullFaces(ConstVertexTable workVertices, FaceTable workFaces);

// Screen positions around the centre (160, 100), scales 200 across and 160 down.
void projectVertices(VertexTable workVertices);
