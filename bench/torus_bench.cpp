// One torus frame, transform to fill: pose, cull, project, sort and Gouraud-fill into a back
// buffer, the angles moving one animation step a frame as in the show.
#include <benchmark/benchmark.h>

#include <array>

#include "scenes/torus/face_order.h"
#include "scenes/torus/gouraud_fill.h"
#include "scenes/torus/torus_transform.h"

namespace {

void torusFrame(benchmark::State& state) {
    std::array<int32_t, angleSteps> sines{};
    std::array<int32_t, angleSteps> cosines{};
    TorusTables tables{sines, cosines};
    Vector3 base{};
    std::array<MeshVertex, torusVertexCount> model{};
    std::array<MeshVertex, torusVertexCount> work{};
    std::array<MeshFace, torusFaceCount> modelFaces{};
    std::array<MeshFace, torusFaceCount> workFaces{};
    buildTorusMesh(model, modelFaces);
    prepareTorus(tables, model, modelFaces, base);
    copyFaceOutlines(modelFaces, workFaces);
    FaceOrder order;
    resetFaceOrder(order, workFaces);
    static Screen backBuffer;
    RowTables rows{};
    TorusAnimation animation;

    for (auto _ : state) {
        poseTorus(tables, animation, model, modelFaces, work, workFaces, base);
        cullFaces(work, workFaces);
        projectVertices(work);
        sortFaces(order, 0, torusFaceCount - 1);
        backBuffer.fill(0);
        drawFaces(order, work, rows, backBuffer);
        benchmark::DoNotOptimize(backBuffer.data());
        stepAnimation(animation);
    }
}
BENCHMARK(torusFrame);

}  // namespace
