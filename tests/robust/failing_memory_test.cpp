// Every memory block the show asks for, refused in turn through the allocator. Each refusal ends
// the show with the status and message documented for that block, or the show goes on without
// what the block was for; every block obtained is released, the music kit is closed, and
// LeakSanitizer (in the sanitizer build) sees no leak.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "machine/blocks.h"
#include "show_run.h"

namespace {

struct Outcome {
    int status;
    std::string err;
};

const Outcome playsOn{0, ""};
const Outcome noMemory{255, ": Cannot allocate memory\n"};
const Outcome kitNoMemory{1, "MIDAS Error: Out of conventional memory\n"};

// The blocks in the order a run of the show asks for them.
struct Requester {
    const char* what;
    uint32_t blocks;
    Outcome outcome;
    uint32_t requestsAfter = 0;  // blocks still asked for after a refusal, before the end
};

const std::vector<Requester> requesters = {
    {"FRELK1.S3M read whole", 1, kitNoMemory},
    {"ppre.vek", 1, noMemory},
    {"blowfrk.vek", 1, noMemory},
    {"burst particle arrays", 6, playsOn},  // the burst is skipped
    {"titfrk.vek", 1, noMemory},
    {"rings back buffer", 1, {255, ""}},
    {"frelk2.vek, frelk3.vek, frelk4.vek", 3, noMemory},
    {"texture.VEK", 1, noMemory},
    {"floor tables", 1, noMemory},
    {"floormap.vek", 1, noMemory, 1},  // the logo is loaded before the floor is tested
    {"floorlog.vek", 1, noMemory},
    {"abom.vek", 1, noMemory},
    {"torus tables", 8, noMemory},
    {"woo.vek", 1, playsOn},  // the torus turns without its overlay
    {"torus back buffer", 1, noMemory},
    {"FRELK2.S3M read whole", 1, kitNoMemory},
    {"nf5.dff", 1, {1, ""}},
    {"c96ad.vek", 1, noMemory},
};

// The n-th request of a run fails (0: none does); the run's requests are counted.
ShowEnd playFailing(uint32_t n, uint32_t& requests) {
    ShowEnd end = playShow(true, n);
    requests = end.blockRequests;
    return end;
}

uint32_t listedBlocks() {
    uint32_t listed = 0;
    for (const Requester& requester : requesters) listed += requester.blocks;
    return listed;
}

const Requester& requesterOf(uint32_t n) {
    for (const Requester& requester : requesters) {
        if (n <= requester.blocks) return requester;
        n -= requester.blocks;
    }
    return requesters.back();
}

TEST(FailingMemory, EveryBlockTheShowAsksForIsListed) {
    TempDir dir;
    copyShowData();
    uint32_t requests = 0;
    const ShowEnd end = playFailing(0, requests);
    ASSERT_EQ(end.status, 0) << end.err;
    // A block that is not listed has no documented outcome yet.
    EXPECT_EQ(requests, listedBlocks());
}

class FailingBlock : public testing::TestWithParam<uint32_t> {};

TEST_P(FailingBlock, EndsAsDocumentedAndLeavesNothingBehind) {
    const uint32_t n = GetParam();
    const Requester& requester = requesterOf(n);
    SCOPED_TRACE(requester.what);
    TempDir dir;
    copyShowData();
    uint32_t requests = 0;
    const ShowEnd end = playFailing(n, requests);
    ASSERT_NE(end.status, HeadlessHost::stuckStatus) << "hangs: " << end.err;
    EXPECT_EQ(end.status, requester.outcome.status);
    EXPECT_EQ(end.err, requester.outcome.err);
    EXPECT_EQ(end.out, end.status == 0 ? closingLine : "");
    EXPECT_EQ(end.blocksLeft, 0u);
    EXPECT_FALSE(end.soundLeftPlaying);
    // A run that ends at the refusal ends there, once the requests that come before its test.
    if (end.status != 0) {
        EXPECT_EQ(requests, n + requester.requestsAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(EachRequest, FailingBlock, testing::Range(1u, listedBlocks() + 1));

}  // namespace
