// Heap accounting for the benchmarks on top of the replaced heap (every block carries its size, so
// frees subtract exactly what was added). The bytes in use and their peak are relaxed atomics: the
// library runs on the caller's thread and the benchmarks call it from one thread, so the peak of a
// call is exact; other threads (none are started here) would only blur it.

#include "PeakMemory.h"
#include "ReplacedHeap.h"

#include <atomic>

namespace {

std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};
std::atomic<long long> g_start{0};

} // namespace

bool QuorHeap::OnAllocate(std::size_t size, unsigned char&) {
    const long long bytes = static_cast<long long>(size);
    const long long now = g_inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return true;
}

void QuorHeap::OnRelease(std::size_t size, unsigned char) {
    g_inUse.fetch_sub(static_cast<long long>(size), std::memory_order_relaxed);
}

namespace QuorBench {

void PeakMemory::Start() {
    const long long now = g_inUse.load(std::memory_order_relaxed);
    g_start.store(now, std::memory_order_relaxed);
    g_peak.store(now, std::memory_order_relaxed);
}

long long PeakMemory::PeakExtraBytes() {
    return g_peak.load(std::memory_order_relaxed) - g_start.load(std::memory_order_relaxed);
}

} // namespace QuorBench
