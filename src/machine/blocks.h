// Memory blocks for pictures, tables and back buffers, all from one allocator that tests can make
// fail at a chosen request. Blocks belong to the run in progress (machine/machine.h) and are
// released within it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The allocator's bookkeeping, one set a run.
struct BlockCounts {
    uint32_t requestsUntilFailure = 0;  // the request that fails, counted down; 0: none
    size_t live = 0;
    uint32_t requests = 0;
};

struct BlockRelease {
    void operator()(uint8_t* block) const;
};
using Block = std::unique_ptr<uint8_t[], BlockRelease>;

// A zero-filled block of `bytes`; empty when the allocator refuses (bytes of 0 always refuse).
Block obtainBlock(size_t bytes);

// Makes the n-th request from now fail (1 = the next one); 0 disarms.
void failBlockRequest(uint32_t n);
// Blocks obtained and not yet released.
size_t blocksInUse();
// Requests made since the run started, refused ones included: the n to give failBlockRequest
// to reach each of them.
uint32_t blockRequests();
