#include "scenes/torus/torus_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double majorRadius = 700.0;
constexpr double tubeRadius = 300.0;
constexpr double normalLength = 256.0;

// A point of the tube's cross-section in the plane x = 0, and the vector to it from the tube's
// centre (0, 700, 0), which becomes the normal.
struct ProfilePoint {
    double px, py, pz;
    double ny;
};

struct Vector3d {
    double x, y, z;
};

// 30-degree steps, in the form the tables were built with: (2k)·pi / 12.
double stepAngle(int k) {
    return (2.0 * k) * std::numbers::pi / 12.0;
}

ProfilePoint profilePoint(int j) {
    const double theta = stepAngle(j);
    return {0.0, majorRadius + tubeRadius * std::sin(theta), tubeRadius * std::cos(theta),
            tubeRadius * std::sin(theta)};
}

// The sweep about the model y axis that carries the profile round to ring angle phi.
Vector3d sweep(double phi, double x, double y, double z) {
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    return {c * x + s * y, z, c * y - s * x};
}

Vector3d sweptNormal(double phi, const ProfilePoint& p) {
    return sweep(phi, p.px, p.ny, p.pz);
}

// Doubles become integers by truncation toward zero: a tiny -1e-14 must give 0, never -1.
void writeCorner(MeshVertex& vertex, int ring, int point, double length) {
    const double phi = stepAngle(ring);
    const ProfilePoint p = profilePoint(point);
    const Vector3d position = sweep(phi, p.px, p.py, p.pz);
    const Vector3d normal = sweptNormal(phi, p);
    vertex.x = static_cast<int32_t>(position.x);
    vertex.y = static_cast<int32_t>(position.y);
    vertex.z = static_cast<int32_t>(position.z);
    vertex.nx = static_cast<int32_t>(normalLength * normal.x / length);
    vertex.ny = static_cast<int32_t>(normalLength * normal.y / length);
    vertex.nz = static_cast<int32_t>(normalLength * normal.z / length);
}

int vertexIndex(int ring, int point) {
    return ring * torusRingPoints + point;
}

}  // namespace

// Quad by quad, as the original generator went: every vertex is written once per face that uses
// it, each time scaled by the length of the face's first corner's normal. All those lengths are
// 300 in exact arithmetic; following the same path keeps the last unit of every component.
void buildTorusMesh(VertexTable vertices, FaceTable faces) {
    for (int i = 0; i < torusRings; ++i) {
        const int nextRing = (i + 1) % torusRings;
        for (int j = 0; j < torusRingPoints; ++j) {
            const int nextPoint = (j + 1) % torusRingPoints;
            const Vector3d first = sweptNormal(stepAngle(i), profilePoint(j));
            const double length =
                std::sqrt(first.x * first.x + first.y * first.y + first.z * first.z);
            const int corners[4][2] = {
                {i, j}, {i, nextPoint}, {nextRing, nextPoint}, {nextRing, j}};
            MeshFace& face = faces[vertexIndex(i, j)];
            for (int k = 0; k < 4; ++k) {
                const int index = vertexIndex(corners[k][0], corners[k][1]);
                writeCorner(vertices[index], corners[k][0], corners[k][1], length);
                face.v[k] = static_cast<int16_t>(index);
            }
        }
    }
}

void copyFaceOutlines(ConstFaceTable modelFaces, FaceTable workFaces) {
    for (int k = 0; k < torusFaceCount; ++k) {
        std::copy(std::begin(modelFaces[k].v), std::end(modelFaces[k].v), workFaces[k].v);
    }
}

void computeFaceCentroids(ConstVertexTable vertices, FaceTable faces) {
    for (MeshFace& face : faces) {
        int32_t sumX = 0;
        int32_t sumY = 0;
        int32_t sumZ = 0;
        for (int16_t index : face.v) {
            sumX += vertices[index].x;
            sumY += vertices[index].y;
            sumZ += vertices[index].z;
        }
        face.cx = sumX >> 2;
        face.cy = sumY >> 2;
        face.cz = sumZ >> 2;
    }
}
