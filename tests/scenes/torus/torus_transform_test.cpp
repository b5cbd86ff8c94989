/*
 * Checks the posing stage of the torus: the sine, cosine and drift tables, the turn of model
 * vertices and normals into the work arrays, the vertex shade, the animation clock, back-face
 * culling and perspective projection. Angles run over 512 steps a turn, with sines scaled by 256.
 * PreparedTorus supplies the tables and mesh. Tests pose it, then cull and project the work arrays
 * in the order frameAtAngleZero uses, since culling reads the turned positions rx, ry, rz and
 * projection writes sx, sy.
 */
#include "scenes/torus/torus_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "prepared_torus.h"
#include "show/frame_clock.h"
#include "support/scene_run.h"

namespace {

// Sets only the turned position, the part cullFaces and projectVertices read.
void place(MeshVertex& vertex, int32_t rx, int32_t ry, int32_t rz) {
    vertex.rx = rx;
    vertex.ry = ry;
    vertex.rz = rz;
}

// A face over the first three vertices, its centroid at depth 100, last seen at depth 77.
MeshFace triangleAt100(std::array<int16_t, 4> v) {
    // depth 77 differs from rcz, so a test can tell whether culling rewrote it.
    MeshFace face{};
    std::copy(v.begin(), v.end(), face.v);
    face.rcz = 100;
    face.depth = 77;
    return face;
}

}  // namespace

TEST(TorusTables, HoldScaledSinesAndTheBasePosition) {
    const PreparedTorus torus;
    const TorusTables& t = torus.tables;
    // 64 steps is an eighth of a turn (256 times sin 45° truncates to 181) and 128 a quarter.
    EXPECT_EQ((std::array{t.rotSin[0], t.rotCos[0], t.rotSin[64], t.rotCos[64], t.rotSin[128],
                          t.rotCos[128], t.rotCos[256], t.rotSin[384]}),
              (std::array{0, 256, 181, 181, 256, 0, -256, -256}));
    // The drifts peak at a quarter turn with 300, 400 and 1000, and driftZ reaches -1000 at three
    // quarters.
    EXPECT_EQ((std::array{t.driftX[128], t.driftY[128], t.driftZ[128], t.driftZ[384], t.driftX[0]}),
              (std::array<int16_t, 5>{300, 400, 1000, -1000, 0}));
    EXPECT_EQ((std::array{torus.base.x, torus.base.y, torus.base.z}), (std::array{0, 0, 3000}));
}

TEST(TorusTransform, AtAngleZeroTheRotationIsTheIdentityAndVertexZeroProjectsAboveTheCentre) {
    PreparedTorus torus;
    torus.pose({});
    const MeshVertex& v = torus.work[0];
    // Vertex 0 at (0, 300, 700) plus the base's 3000 in z; the drifts add nothing at angle 0.
    EXPECT_EQ((std::array{v.rx, v.ry, v.rz}), (std::array{0, 300, 3700}));
    EXPECT_EQ((std::array{v.nx, v.ny, v.nz}), (std::array{0, 256, 0}));
    projectVertices(torus.work);
    // sy is 100 - 160 · 300 / 3700, truncated: 100 - 12 = 88.
    EXPECT_EQ(torus.work[0].sx, 160);
    EXPECT_EQ(torus.work[0].sy, 88);
    // Corner shades follow the turned normals: up 54, toward the eye 182, away 54.
    EXPECT_EQ(torus.workFaces[0].shade[0], 54);
    EXPECT_EQ(torus.workFaces[9].shade[0], 182);
    EXPECT_EQ(torus.workFaces[3].shade[0], 54);
}

TEST(TorusTransform, TurnsAboutZThenYThenXAndDriftsWithTheAngles) {
    PreparedTorus torus;
    // A quarter turn about z carries (0, 300, 700) to (-300, 0, 700); angleZ also picks driftY.
    torus.pose({.angleZ = 128});
    const MeshVertex& v = torus.work[0];
    // driftY[128] adds 400 to y, and the base adds 3000 to z.
    EXPECT_EQ((std::array{v.rx, v.ry, v.rz}), (std::array{-300, 400, 3700}));
    // The shift after each turn floors: -181 >> 8 is -1, where a division would give 0.
    const Vector3 turned = rotateVector(torus.tables, {.angleZ = 64}, {-1, 0, 0});
    EXPECT_EQ((std::array{turned.x, turned.y, turned.z}), (std::array{-1, -1, 0}));
    // angleY 128 turns z into x and picks driftX 300; angleX 128 turns y into z and picks
    // driftZ 1000.
    torus.pose({.angleX = 128, .angleY = 128});
    const MeshVertex& w = torus.work[0];
    // About y, (0, 300, 700) becomes (700, 300, 0), and about x it becomes (700, 0, 300). driftX
    // then adds 300 to x, and the base and driftZ add 4000 to z.
    EXPECT_EQ((std::array{w.rx, w.ry, w.rz}), (std::array{1000, 0, 4300}));
}

TEST(TorusShade, IsTheNegatedNormalSumOverFourAroundTheMiddleOfTheRamp) {
    const struct {
        int32_t nx, ny, nz;
        uint8_t shade;
    } cases[] = {
        {0, 0, -256, 182}, {0, 0, 256, 54},         {0, 256, 0, 54},    {-1, -1, -1, 118},
        {1, 1, 1, 118},    {-148, -148, -148, 229}, {-1000, 0, 0, 112},  // low 8 bits
    };
    // The cases fit (118 + -(nx + ny + nz) / 4) & 255 with truncating division: (1, 1, 1) gives
    // 118 - 0, (-148, -148, -148) gives 118 + 111 = 229, and (-1000, 0, 0) gives 368, kept as 112.
    for (const auto& c : cases) {
        EXPECT_EQ(vertexShade(c.nx, c.ny, c.nz), c.shade) << c.nx << " " << c.ny << " " << c.nz;
    }
}

TEST(TorusAnimation, StepsOncePerFrameAndOnceMoreForEveryWholeFourTicks) {
    for (int32_t elapsed = 0; elapsed < 12; ++elapsed) {
        EXPECT_EQ(animationSteps(elapsed), elapsed / 4 + 1) << elapsed;
    }
    TorusAnimation animation{.angleX = 510, .angleY = 511, .angleZ = 508, .stepCount = 7};
    // Each step adds 5, 3 and 4 to the three angles, wrapping at 512: 510 + 5 is 3.
    stepAnimation(animation);
    EXPECT_EQ((std::array{animation.angleX, animation.angleY, animation.angleZ}),
              (std::array<int16_t, 3>{3, 2, 0}));
    EXPECT_EQ(animation.stepCount, 8);
}

TEST(TorusAnimation, FollowsTheFrameClockAndPosesWithTheAnglesFromBefore) {
    std::vector<TorusAnimation> advanced;
    std::array<int32_t, 3> firstPose{};
    const FlowEnd end = runSceneFlow([&] {
        PreparedTorus torus;
        TorusAnimation animation;
        animation.lastFrame = static_cast<int32_t>(frameCount());
        for (uint32_t wait : {0u, 3u, 4u, 9u}) {
            waitFrames(wait);
            // transformTorus poses with the current angles before advancing them by animationSteps
            // of the ticks since lastFrame.
            transformTorus(torus.tables, animation, torus.model, torus.modelFaces, torus.work,
                           torus.workFaces, torus.base);
            advanced.push_back(animation);
            if (advanced.size() == 1)
                firstPose = {torus.work[0].rx, torus.work[0].ry, torus.work[0].rz};
        }
    });
    ASSERT_EQ(end.status, 0);
    EXPECT_EQ(firstPose, (std::array{0, 300, 3700}));  // drawn at angle 0, then advanced
    // Waits of 0, 3, 4 and 9 ticks give 1, 1, 2 and 3 steps.
    ASSERT_EQ(advanced.size(), 4u);
    EXPECT_EQ(advanced[0].stepCount, 1);
    EXPECT_EQ(advanced[1].stepCount, 2);
    EXPECT_EQ(advanced[2].stepCount, 4);
    EXPECT_EQ(advanced[3].stepCount, 7);
    // Seven steps of 5, 3 and 4 give 35, 21 and 28.
    EXPECT_EQ((std::array{advanced[3].angleX, advanced[3].angleY, advanced[3].angleZ}),
              (std::array<int16_t, 3>{35, 21, 28}));
    // lastFrame follows the frame count; the waits add up to 16 ticks.
    EXPECT_EQ(advanced[3].lastFrame, 16);
}

TEST(TorusCull, HidesFacesTurnedAwayAndKeepsTheirLastDepth) {
    std::array<MeshVertex, torusVertexCount> work{};
    std::array<MeshFace, torusFaceCount> faces{};
    place(work[0], 0, 0, 100);
    place(work[1], 10, 0, 100);
    place(work[2], 10, 10, 100);
    // Corners 2, 1, 0 give faces[0] a normal along -z, toward the viewer since projection divides
    // by a growing z, so it stays visible and takes rcz as its depth.
    for (MeshFace& face : faces) face = triangleAt100({2, 1, 0, 0});
    faces[1] = triangleAt100({0, 1, 2, 2});  // wound the other way
    cullFaces(work, faces);
    EXPECT_EQ((std::array{faces[0].fnx, faces[0].fny, faces[0].fnz}), (std::array{0, 0, -100}));
    EXPECT_EQ(faces[0].hidden, 0);
    EXPECT_EQ(faces[0].depth, 100);
    EXPECT_EQ((std::array{faces[1].fnx, faces[1].fny, faces[1].fnz}), (std::array{0, 0, 100}));
    EXPECT_EQ(faces[1].hidden, 1);
    EXPECT_EQ(faces[1].depth, 77);
}

TEST(TorusCull, EveryFaceNormalPointsOutOfTheTorus) {
    PreparedTorus torus;
    for (int n = 0; n < torusVertexCount; ++n) {
        torus.work[n].rx = torus.model[n].x;
        torus.work[n].ry = torus.model[n].y;
        torus.work[n].rz = torus.model[n].z;
    }
    // Posed from the untouched model positions, each face's normal must point the same way as its
    // corners' vertex normals, so the mesh's winding makes culling hide the faces that look away.
    cullFaces(torus.work, torus.workFaces);
    for (int k = 0; k < torusFaceCount; ++k) {
        const MeshFace& face = torus.workFaces[k];
        int64_t outward = 0;
        for (int16_t index : face.v) {
            const MeshVertex& v = torus.model[index];
            outward +=
                int64_t{face.fnx} * v.nx + int64_t{face.fny} * v.ny + int64_t{face.fnz} * v.nz;
        }
        EXPECT_GT(outward, 0) << "face " << k;
    }
}

TEST(TorusProject, DividesTruncatingAndTakesDepthZeroAsOne) {
    std::array<MeshVertex, torusVertexCount> work{};
    place(work[0], 3, 2, 0);
    place(work[1], -1, 1, 3700);  // -200/3700 truncates to 0, not -1
    place(work[2], 1000, -500, 2000);
    projectVertices(work);
    // Depth 0 is taken as 1: sx = 160 + 200 · 3 = 760 and sy = 100 - 160 · 2 = -220; vertex 2
    // gives 160 + 200000 / 2000 and 100 + 80000 / 2000.
    EXPECT_EQ((std::array{work[0].sx, work[0].sy}), (std::array<int16_t, 2>{760, -220}));
    EXPECT_EQ((std::array{work[1].sx, work[1].sy}), (std::array<int16_t, 2>{160, 100}));
    EXPECT_EQ((std::array{work[2].sx, work[2].sy}), (std::array<int16_t, 2>{260, 140}));
}
