// Failure injection on top of the replaced heap: while armed, allocations are counted and the
// k-th fails; the bytes of blocks allocated while armed are tracked so that a leak shows.

#include "FailingAllocator.h"
#include "ReplacedHeap.h"

#include <atomic>
#include <new>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};
std::atomic<long> g_failAt{0};
std::atomic<long long> g_outstanding{0};
std::atomic<std::size_t> g_largest{0};

constexpr unsigned char s_Counted = 1;

} // namespace

bool QuorHeap::OnAllocate(std::size_t size, unsigned char& tag) {
    if (!g_armed.load(std::memory_order_relaxed))
        return true;
    if (size > g_largest.load(std::memory_order_relaxed))
        g_largest = size;
    if (++g_count == g_failAt.load(std::memory_order_relaxed))
        return false;
    tag = s_Counted;
    g_outstanding += static_cast<long long>(size);
    return true;
}

void QuorHeap::OnRelease(std::size_t size, unsigned char tag) {
    if (tag == s_Counted)
        g_outstanding -= static_cast<long long>(size);
}

namespace QuorTest {

void FailingAllocator::Arm(long failAt) {
    g_count = 0;
    g_failAt = failAt;
    g_outstanding = 0;
    g_largest = 0;
    g_armed = true;
}

long FailingAllocator::Disarm() {
    g_armed = false;
    return g_count.load();
}

long long FailingAllocator::OutstandingBytes() {
    return g_outstanding.load();
}

std::size_t FailingAllocator::LargestRequest() {
    return g_largest.load();
}

bool FailingAllocator::MallocIsCounted() {
    return QuorHeap::MallocIsReplaced();
}

long ForEachFailingAllocation(const std::function<void()>& call,
                              const std::function<void(long k, bool threw)>& check) {
    for (long k = 1;; ++k) {
        bool threw = false;
        FailingAllocator::Arm(k);
        try {
            call();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const long seen = FailingAllocator::Disarm();
        check(k, threw);
        if (seen < k)
            return seen;
    }
}

} // namespace QuorTest
