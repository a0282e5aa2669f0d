#pragma once

#include <cstddef>
#include <functional>

namespace QuorTest {

// Counts the allocations made through operator new (and malloc, where it is replaced) while armed,
// and fails the k-th one: operator new throws std::bad_alloc, nothrow new and malloc return null.
class FailingAllocator {
public:
    // Starts counting; allocation number failAt (1-based) fails, 0 fails none.
    static void Arm(long failAt);
    // Stops counting and failing; returns the number of allocations seen while armed.
    static long Disarm();
    // Bytes currently held by allocations made while armed (a leak check: 0 after a call).
    static long long OutstandingBytes();
    // The largest single request seen while armed, in bytes (failed ones included).
    static std::size_t LargestRequest();
    static bool MallocIsCounted();
};

// Runs call with the k-th allocation failing, for k = 1, 2, ... until a run sees no failure.
// check(k, threw) is run after each attempt (threw tells whether std::bad_alloc came out).
// Returns the number of allocations of the successful run.
long ForEachFailingAllocation(const std::function<void()>& call,
                              const std::function<void(long k, bool threw)>& check);

} // namespace QuorTest
