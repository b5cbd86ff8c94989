// The painter's order of the torus faces: references to the work faces, sorted in place by
// depth every frame, each sort starting from the permutation the last one left.
#pragma once

#include <array>
#include <cstdint>

#include "scenes/torus/torus_mesh.h"

using FaceOrder = std::array<MeshFace*, torusFaceCount>;

// faceOrder[k] = work face k.
void resetFaceOrder(FaceOrder& faceOrder, FaceTable workFaces);

// Ascending depth over faceOrder[lo..hi]: a quicksort on the range's first element. Equal depths
// end in whatever order its exchanges leave them, and that order decides which of two faces at
// the same depth covers the other, so it is kept exactly.
void sortFaces(FaceOrder& faceOrder, int16_t lo, int16_t hi);
