/*
 * Moves the torus each frame. prepareTorus fills the sine and drift tables and the model centroids
 * once. Each frame, transformTorus poses the work tables from the read-only model tables at the
 * current angles and then advances the angles by the clock; cullFaces needs those turned positions
 * and centroids, and projectVertices the camera-space positions. Work vertices and faces are
 * rewritten every frame, except the face outlines and a hidden face's depth.
 */
#include "scenes/torus/torus_transform.h"

#include <cmath>
#include <numbers>

#include "show/frame_clock.h"

namespace {

// The torus reaches at most 1000 from its centre and driftZ swings ±1000, so camera z stays at
// about 1000 or more.
constexpr Vector3 baseStart{0, 0, 3000};
// Normals of length 256 give component sums within about ±443, so shades stay near 8..228 and the
// uint8 cast does not wrap.
constexpr int32_t shadeMiddle = 118;
constexpr int32_t projectScaleX = 200;
constexpr int32_t projectScaleY = -160;  // screen rows grow downward
constexpr int32_t screenCentreX = 160;
constexpr int32_t screenCentreY = 100;

double tableAngle(int k) {
    return k * std::numbers::pi / 256.0;
}

// Steps are at most 5, so one subtraction keeps angles in 0..511: 510 + 4 becomes 2.
int16_t wrapAngle(int32_t angle) {
    return static_cast<int16_t>(angle > angleSteps - 1 ? angle - angleSteps : angle);
}

Vector3 translation(const TorusTables& tables, const TorusAnimation& animation,
                    const Vector3& torusBase) {
    return {torusBase.x + tables.driftX[animation.angleY],
            torusBase.y + tables.driftY[animation.angleZ],
            torusBase.z + tables.driftZ[animation.angleX]};
}

}  // namespace

void prepareTorus(TorusTables& tables, ConstVertexTable modelVertices, FaceTable modelFaces,
                  Vector3& torusBase) {
    torusBase = baseStart;
    // The only floating point of the scene; the casts truncate toward zero.
    for (int k = 0; k < angleSteps; ++k) {
        // k runs over a full turn; k = 128 gives sin 1, stored as 256.
        tables.rotSin[k] = static_cast<int32_t>(256.0 * std::sin(tableAngle(k)));
        tables.rotCos[k] = static_cast<int32_t>(256.0 * std::cos(tableAngle(k)));
    }
    for (int k = 0; k < angleSteps; ++k) {
        tables.driftZ[k] = static_cast<int16_t>(1000.0 * std::sin(tableAngle(k)));
        tables.driftX[k] = static_cast<int16_t>(300.0 * std::sin(tableAngle(k)));
        tables.driftY[k] = static_cast<int16_t>(400.0 * std::sin(tableAngle(k)));
    }
    // Centroids are computed once, in model space, and turned with the vertices each frame.
    computeFaceCentroids(modelVertices, modelFaces);
}

// The shift after each turn, and the order z, y, x, are part of the picture: rounding happens
// three times, downward.
Vector3 rotateVector(const TorusTables& tables, const TorusAnimation& animation, Vector3 v) {
    const int32_t cZ = tables.rotCos[animation.angleZ];
    const int32_t sZ = tables.rotSin[animation.angleZ];
    const int32_t cY = tables.rotCos[animation.angleY];
    const int32_t sY = tables.rotSin[animation.angleY];
    const int32_t cX = tables.rotCos[animation.angleX];
    const int32_t sX = tables.rotSin[animation.angleX];
    // Inputs near 1000 times 256 stay far inside 32 bits; each >> 8 floors, so -1 stays -1 rather
    // than becoming 0.
    const int32_t x1 = (v.x * cZ - v.y * sZ) >> 8;
    const int32_t y1 = (v.y * cZ + v.x * sZ) >> 8;
    const int32_t z2 = (v.z * cY - x1 * sY) >> 8;
    const int32_t x2 = (x1 * cY + v.z * sY) >> 8;
    const int32_t y3 = (y1 * cX - z2 * sX) >> 8;
    const int32_t z3 = (z2 * cX + y1 * sX) >> 8;
    return {x2, y3, z3};
}

// No light position and no distance: the sum of the normal's components alone, truncated by
// the division, and only its low 8 bits kept.
uint8_t vertexShade(int32_t nx, int32_t ny, int32_t nz) {
    // For a normal (-256, 0, 0), the sum is -256; -(-256) / 4 is 64, giving shade 182.
    return static_cast<uint8_t>(shadeMiddle + (-(nx + ny + nz) / 4));
}

void poseTorus(const TorusTables& tables, const TorusAnimation& animation,
               ConstVertexTable modelVertices, ConstFaceTable modelFaces, VertexTable workVertices,
               FaceTable workFaces, const Vector3& torusBase) {
    const Vector3 t = translation(tables, animation, torusBase);
    // One loop serves both tables because torusFaceCount equals torusVertexCount (144): n is
    // vertex n and face n.
    for (int n = 0; n < torusVertexCount; ++n) {
        const MeshVertex& model = modelVertices[n];
        MeshVertex& work = workVertices[n];
        const Vector3 position = rotateVector(tables, animation, {model.x, model.y, model.z});
        work.rx = position.x;
        work.ry = position.y;
        work.rz = position.z;

        const MeshFace& modelFace = modelFaces[n];
        MeshFace& workFace = workFaces[n];
        workFace.hidden = 0;
        const Vector3 centroid =
            rotateVector(tables, animation, {modelFace.cx, modelFace.cy, modelFace.cz});
        workFace.rcx = centroid.x + t.x;
        workFace.rcy = centroid.y + t.y;
        workFace.rcz = centroid.z + t.z;

        const Vector3 normal = rotateVector(tables, animation, {model.nx, model.ny, model.nz});
        work.nx = normal.x;
        work.ny = normal.y;
        work.nz = normal.z;
    }
    // Corners shared by faces read the same vertex, so neighbouring faces meet with equal shades.
    for (MeshFace& face : workFaces) {
        for (int k = 0; k < 4; ++k) {
            const MeshVertex& corner = workVertices[face.v[k]];
            face.shade[k] = vertexShade(corner.nx, corner.ny, corner.nz);
        }
    }
    // Positions take the translation last; normals never do, as they are directions.
    for (MeshVertex& vertex : workVertices) {
        vertex.rx += t.x;
        vertex.ry += t.y;
        vertex.rz += t.z;
    }
}

// Ticks 0..3 give 1 step, 4..7 give 2, and 9 ticks give 3.
int32_t animationSteps(int32_t elapsedTicks) {
    return (elapsedTicks >> 2) + 1;
}

void stepAnimation(TorusAnimation& animation) {
    animation.stepCount += 1;
    animation.angleZ = wrapAngle(animation.angleZ + 4);
    animation.angleY = wrapAngle(animation.angleY + 3);
    animation.angleX = wrapAngle(animation.angleX + 5);
}

// The clock is read twice; a tick falling between the reads is not counted as elapsed.
void transformTorus(const TorusTables& tables, TorusAnimation& animation,
                    ConstVertexTable modelVertices, ConstFaceTable modelFaces,
                    VertexTable workVertices, FaceTable workFaces, const Vector3& torusBase) {
    poseTorus(tables, animation, modelVertices, modelFaces, workVertices, workFaces, torusBase);
    // Unsigned subtraction keeps the difference right across a wrap of the counter.
    const auto elapsed =
        static_cast<int32_t>(frameCount() - static_cast<uint32_t>(animation.lastFrame));
    for (int32_t step = animationSteps(elapsed); step > 0; --step) stepAnimation(animation);
    animation.lastFrame = static_cast<int32_t>(frameCount());
}

// The centroid stands in for the line of sight; the fourth corner plays no part.
void cullFaces(ConstVertexTable workVertices, FaceTable workFaces) {
    for (MeshFace& face : workFaces) {
        const MeshVertex& p0 = workVertices[face.v[0]];
        const MeshVertex& p1 = workVertices[face.v[1]];
        const MeshVertex& p2 = workVertices[face.v[2]];
        const Vector3 a{p0.rx - p1.rx, p0.ry - p1.ry, p0.rz - p1.rz};
        const Vector3 b{p1.rx - p2.rx, p1.ry - p2.ry, p1.rz - p2.rz};
        face.fnx = a.y * b.z - a.z * b.y;
        face.fny = a.z * b.x - a.x * b.z;
        face.fnz = a.x * b.y - a.y * b.x;
        // The eye is at the origin, so the centroid is the line of sight; a negative dot product
        // with the face normal means the face looks toward the eye.
        const int32_t facing = face.fnz * face.rcz + face.fny * face.rcy + face.fnx * face.rcx;
        if (facing < 0) {
            face.depth = face.rcz;
            face.hidden = 0;
        } else {
            face.hidden = 1;
        }
    }
}

void projectVertices(VertexTable workVertices) {
    for (MeshVertex& vertex : workVertices) {
        // A depth of 0 is replaced by 1 so the division never divides by zero.
        const int32_t z = vertex.rz == 0 ? 1 : vertex.rz;
        // rx = 300, ry = 300, rz = 3000 give sx = 20 + 160 = 180 and sy = -16 + 100 = 84.
        vertex.sx = static_cast<int16_t>(vertex.rx * projectScaleX / z + screenCentreX);
        vertex.sy = static_cast<int16_t>(vertex.ry * projectScaleY / z + screenCentreY);
    }
}
