/*
 * Allocates zero-filled byte blocks and tracks them in the run's BlockCounts: obtainBlock counts
 * each request and each live block, and the Block deleter takes one off live on release.
 */
#include "machine/blocks.h"

#include <new>

#include "machine/machine.h"

void BlockRelease::operator()(uint8_t* block) const {
    delete[] block;
    --machine().blocks.live;
}

Block obtainBlock(size_t bytes) {
    BlockCounts& counts = machine().blocks;
    ++counts.requests;
    // The countdown is checked before the size test, so with n = 2 the second request fails
    // whatever its size, and refused requests still count.
    if (counts.requestsUntilFailure != 0 && --counts.requestsUntilFailure == 0) return {};
    if (bytes == 0) return {};
    uint8_t* block = new (std::nothrow) uint8_t[bytes]();
    if (block == nullptr) return {};
    ++counts.live;
    return Block(block);
}

void failBlockRequest(uint32_t n) {
    machine().blocks.requestsUntilFailure = n;
}

size_t blocksInUse() {
    return machine().blocks.live;
}

uint32_t blockRequests() {
    return machine().blocks.requests;
}
