/*
 * Tries the failing-allocation loop on a function whose allocations are known, a vector, an array
 * and a malloc, to check the count, the failures and the absence of leaks.
 */
#include "FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

using QuorTest::FailingAllocator;
using QuorTest::ForEachFailingAllocation;

namespace {

// The compiler may drop an allocation whose block is never used: publish each block.
void* volatile g_sink;

void ThreeAllocations() {
    std::vector<int> a(10);
    g_sink = a.data();
    std::unique_ptr<int[]> b(new int[5]);
    g_sink = b.get();
    void* c = std::malloc(7);
    g_sink = c;
    // malloc reports failure with null, so it is turned into the exception the other two throw; a
    // and b are freed by unwinding.
    if (!c)
        throw std::bad_alloc();
    std::free(c);
}

TEST(FailingAllocatorTest, FailsEachAllocationInTurnWithoutLeaks) {
    long failures = 0;
    const long total = ForEachFailingAllocation(ThreeAllocations, [&](long, bool threw) {
        failures += threw;
        EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0);
    });
    const long expected = FailingAllocator::MallocIsCounted() ? 3 : 2;
    EXPECT_EQ(total, expected);
    EXPECT_EQ(failures, expected);
}

} // namespace
