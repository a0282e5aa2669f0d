// Heap accounting for the benchmarks: every block, whether from operator new or from the malloc
// family, carries a header with its size, so frees subtract exactly what was added. The bytes in
// use and their peak are relaxed atomics: the library runs on the caller's thread and the
// benchmarks call it from one thread, so the peak of a call is exact; other threads (none are
// started here) would only blur it.

#include "PeakMemory.h"

#include <atomic>
#include <cstddef>
#include <new>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);

namespace {

// Holds the Header and keeps the user pointer aligned to 16 bytes (glibc's malloc alignment).
constexpr std::size_t kHeader = 32;

struct Header {
    void* raw;
    std::size_t size;
};

std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};
std::atomic<long long> g_start{0};

void Add(long long bytes) {
    const long long now = g_inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

// align is a power of two of at least 16.
void* AllocateAligned(std::size_t size, std::size_t align) {
    if (size > static_cast<std::size_t>(-1) / 2 - align - kHeader)
        return nullptr;
    char* raw = static_cast<char*>(__libc_malloc(size + align + kHeader));
    if (!raw)
        return nullptr;
    const std::size_t start = reinterpret_cast<std::size_t>(raw) + kHeader;
    char* user = raw + (((start + align - 1) & ~(align - 1)) - reinterpret_cast<std::size_t>(raw));
    Header* h = reinterpret_cast<Header*>(user - kHeader);
    h->raw = raw;
    h->size = size;
    Add(static_cast<long long>(size));
    return user;
}

void* Allocate(std::size_t size) {
    return AllocateAligned(size, 16);
}

Header* HeaderOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
}

void Release(void* p) {
    if (!p)
        return;
    Header* h = HeaderOf(p);
    g_inUse.fetch_sub(static_cast<long long>(h->size), std::memory_order_relaxed);
    __libc_free(h->raw);
}

} // namespace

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

extern "C" void* malloc(std::size_t size) {
    return Allocate(size);
}
extern "C" void free(void* p) {
    Release(p);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    if (size != 0 && n > static_cast<std::size_t>(-1) / size)
        return nullptr;
    void* p = Allocate(n * size);
    if (p)
        __builtin_memset(p, 0, n * size);
    return p;
}
extern "C" void* realloc(void* p, std::size_t size) {
    if (!p)
        return Allocate(size);
    void* q = Allocate(size);
    if (!q)
        return nullptr;
    const std::size_t old = HeaderOf(p)->size;
    __builtin_memcpy(q, p, old < size ? old : size);
    Release(p);
    return q;
}
extern "C" void* memalign(std::size_t align, std::size_t size) {
    return AllocateAligned(size, align < 16 ? 16 : align);
}
extern "C" void* aligned_alloc(std::size_t align, std::size_t size) {
    return AllocateAligned(size, align < 16 ? 16 : align);
}
extern "C" int posix_memalign(void** out, std::size_t align, std::size_t size) {
    void* p = AllocateAligned(size, align < 16 ? 16 : align);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
extern "C" void* valloc(std::size_t size) {
    return AllocateAligned(size, 4096);
}
extern "C" void* pvalloc(std::size_t size) {
    return AllocateAligned((size + 4095) & ~std::size_t(4095), 4096);
}
extern "C" std::size_t malloc_usable_size(void* p) {
    return p ? HeaderOf(p)->size : 0;
}

void* operator new(std::size_t size) {
    void* p = Allocate(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    const std::size_t a = static_cast<std::size_t>(align);
    void* p = AllocateAligned(size == 0 ? 1 : size, a < 16 ? 16 : a);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
