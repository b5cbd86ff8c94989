#include "scenes/torus/face_order.h"

#include <utility>

void resetFaceOrder(FaceOrder& faceOrder, FaceTable workFaces) {
    for (int k = 0; k < torusFaceCount; ++k) faceOrder[k] = &workFaces[k];
}

// Entries equal to the pivot stop both scans and are exchanged; hidden faces take part with the
// depth they kept.
void sortFaces(FaceOrder& faceOrder, int16_t lo, int16_t hi) {
    const int32_t pivot = faceOrder[lo]->depth;
    int16_t i = lo;
    int16_t j = hi;
    do {
        while (faceOrder[i]->depth < pivot && i < hi) ++i;
        while (faceOrder[j]->depth > pivot && j > lo) --j;
        if (i <= j) {
            std::swap(faceOrder[i], faceOrder[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) sortFaces(faceOrder, lo, j);
    if (i < hi) sortFaces(faceOrder, i, hi);
}
