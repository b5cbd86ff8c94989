#include "scenes/torus/torus_scene.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <span>
#include <type_traits>

#include "machine/blocks.h"
#include "machine/keyboard.h"
#include "machine/vga.h"
#include "scenes/torus/face_order.h"
#include "scenes/torus/gouraud_fill.h"
#include "scenes/torus/torus_fade.h"
#include "scenes/torus/torus_mesh.h"
#include "scenes/torus/torus_transform.h"
#include "show/failure.h"
#include "show/frame_clock.h"
#include "show/palette.h"
#include "show/pictures.h"

namespace {

constexpr int overlayWidth = 48;
constexpr int overlayHeight = 9;
constexpr int overlayLeft = 135;
constexpr int overlayTop = 1;

// A table of plain records in a block of its own. The block comes zero-filled, and its bytes
// begin the records' lifetime, so a work face starts with depth 0 until it is first seen.
template <typename T, size_t count>
std::span<T, count> obtainTable(Block& block) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    block = obtainBlock(sizeof(T) * count);
    if (!block) endWithError(ENOMEM);
    return std::span<T, count>(std::launder(reinterpret_cast<T*>(block.get())), count);
}

struct SceneBlocks {
    Block rotSin, rotCos, workFaces, shownPalette, targetPalette, modelFaces, workVertices,
        modelVertices, backBuffer;
};

// Colour 0 lets the torus through. Rows are 48 pixels whatever width the file gives, and a
// picture that is missing or short draws only the pixels it has.
void drawOverlay(const PixelBlock& overlay, Screen& backBuffer) {
    const uint32_t available = std::min<uint32_t>(overlay.size, overlayWidth * overlayHeight);
    for (uint32_t i = 0; i < available; ++i) {
        const uint8_t pixel = overlay.data()[i];
        if (pixel != 0) {
            const uint32_t row = overlayTop + i / overlayWidth;
            backBuffer[row * screenWidth + overlayLeft + i % overlayWidth] = pixel;
        }
    }
}

}  // namespace

void runTorusScene() {
    TorusAnimation animation;
    int32_t fadeStep = 0;

    SceneBlocks blocks;
    const auto rotSin = obtainTable<int32_t, angleSteps>(blocks.rotSin);
    const auto rotCos = obtainTable<int32_t, angleSteps>(blocks.rotCos);
    const FaceTable workFaces = obtainTable<MeshFace, torusFaceCount>(blocks.workFaces);
    Palette& shownPalette = obtainTable<Palette, 1>(blocks.shownPalette)[0];
    Palette& targetPalette = obtainTable<Palette, 1>(blocks.targetPalette)[0];
    const FaceTable modelFaces = obtainTable<MeshFace, torusFaceCount>(blocks.modelFaces);
    const VertexTable workVertices = obtainTable<MeshVertex, torusVertexCount>(blocks.workVertices);
    const VertexTable modelVertices =
        obtainTable<MeshVertex, torusVertexCount>(blocks.modelVertices);

    FaceOrder faceOrder;
    resetFaceOrder(faceOrder, workFaces);

    // Its palette lands in targetPalette and is overwritten below: the overlay is drawn in the
    // scene's own colours. Its width and height are not used.
    uint16_t overlayFileWidth = 0;
    uint16_t overlayFileHeight = 0;
    const PixelBlock overlay =
        loadPicture("woo.vek", overlayFileWidth, overlayFileHeight, targetPalette);

    buildTorusMesh(modelVertices, modelFaces);
    TorusTables tables{rotSin, rotCos};
    Vector3 torusBase{};
    prepareTorus(tables, modelVertices, modelFaces, torusBase);

    Screen& backBuffer = obtainTable<Screen, 1>(blocks.backBuffer)[0];
    copyFaceOutlines(modelFaces, workFaces);
    buildTorusPalette(targetPalette);
    shownPalette.fill(0);

    setPalette(shownPalette);
    backBuffer.fill(0);
    animation.lastFrame = static_cast<int32_t>(frameCount());

    RowTables rows{};
    while (true) {
        transformTorus(tables, animation, modelVertices, modelFaces, workVertices, workFaces,
                       torusBase);
        cullFaces(workVertices, workFaces);
        projectVertices(workVertices);
        sortFaces(faceOrder, 0, torusFaceCount - 1);
        backBuffer.fill(0);
        drawFaces(faceOrder, workVertices, rows, backBuffer);
        drawOverlay(overlay, backBuffer);

        waitNextFrame();
        if (const Palette* upload = stepTorusFade(fadeStep, shownPalette, targetPalette)) {
            setPalette(*upload);
        }
        screenMemory() = backBuffer;

        if (torusFadeDone(fadeStep, animation.stepCount) || keyPressed()) break;
    }
    if (keyPressed()) readKey();
}
