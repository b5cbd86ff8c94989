// One torus frame, transform to fill: pose, cull, project, sort and Gouraud-fill into a back
// buffer, the angles moving one animation step a frame as in the show.
#include <benchmark/benchmark.h>

#include "scenes/torus/face_order.h"
#include "scenes/torus/gouraud_fill.h"
#include "scenes/torus/prepared_torus.h"

namespace {

void torusFrame(benchmark::State& state) {
    PreparedTorus torus;
    FaceOrder order;
    resetFaceOrder(order, torus.workFaces);
    static Screen backBuffer;
    RowTables rows{};
    TorusAnimation animation;

    for (auto _ : state) {
        torus.pose(animation);
        cullFaces(torus.work, torus.workFaces);
        projectVertices(torus.work);
        sortFaces(order, 0, torusFaceCount - 1);
        backBuffer.fill(0);
        drawFaces(order, torus.work, rows, backBuffer);
        benchmark::DoNotOptimize(backBuffer.data());
        stepAnimation(animation);
    }
}
BENCHMARK(torusFrame);

}  // namespace
