#include "machine/blocks.h"

#include <new>

namespace {

// Allocator bookkeeping for tests: which request fails, how many blocks are out.
uint32_t requestsUntilFailure = 0;
size_t liveBlocks = 0;
uint32_t requestsMade = 0;

}  // namespace

void BlockRelease::operator()(uint8_t* block) const {
    delete[] block;
    --liveBlocks;
}

Block obtainBlock(size_t bytes) {
    ++requestsMade;
    if (requestsUntilFailure != 0 && --requestsUntilFailure == 0) return {};
    if (bytes == 0) return {};
    uint8_t* block = new (std::nothrow) uint8_t[bytes]();
    if (block == nullptr) return {};
    ++liveBlocks;
    return Block(block);
}

void failBlockRequest(uint32_t n) {
    requestsUntilFailure = n;
}

size_t blocksInUse() {
    return liveBlocks;
}

uint32_t blockRequests() {
    return requestsMade;
}
