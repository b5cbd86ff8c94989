// A torus as the scene prepares it, with work tables to pose it into, held in plain arrays.
#pragma once

#include <array>

#include "scenes/torus/torus_mesh.h"
#include "scenes/torus/torus_transform.h"

struct PreparedTorus {
    std::array<int32_t, angleSteps> sines{};
    std::array<int32_t, angleSteps> cosines{};
    TorusTables tables{sines, cosines};
    Vector3 base{};
    std::array<MeshVertex, torusVertexCount> model{};
    std::array<MeshFace, torusFaceCount> modelFaces{};
    std::array<MeshVertex, torusVertexCount> work{};
    std::array<MeshFace, torusFaceCount> workFaces{};

    PreparedTorus() {
        buildTorusMesh(model, modelFaces);
        prepareTorus(tables, model, modelFaces, base);
        copyFaceOutlines(modelFaces, workFaces);
    }
    PreparedTorus(const PreparedTorus&) = delete;  // tables view this object's own arrays
    PreparedTorus& operator=(const PreparedTorus&) = delete;

    void pose(const TorusAnimation& animation) {
        poseTorus(tables, animation, model, modelFaces, work, workFaces, base);
    }
};
