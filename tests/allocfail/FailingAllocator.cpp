#include "FailingAllocator.h"
#include "support/MallocOwner.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Each block carries a small header holding its size, so that outstanding bytes can be tracked
// without a table. Only blocks allocated while armed are counted; the header is always present so
// that any block can be freed whatever the state was at its allocation.

namespace {

constexpr std::size_t kHeader = 32; // holds a Header and keeps the user pointer aligned to 16
std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};
std::atomic<long> g_failAt{0};
std::atomic<long long> g_outstanding{0};

struct Header {
    void* raw;
    std::size_t size;
    bool counted;
};

bool ShouldFail() {
    if (!g_armed.load(std::memory_order_relaxed))
        return false;
    const long n = ++g_count;
    return n == g_failAt.load(std::memory_order_relaxed);
}

void* RawAllocate(std::size_t size);
void RawFree(void* p);

// align is a power of two of at least 16.
void* AllocateAligned(std::size_t size, std::size_t align) {
    if (ShouldFail())
        return nullptr;
    if (size > static_cast<std::size_t>(-1) / 2 - align - kHeader)
        return nullptr;
    char* raw = static_cast<char*>(RawAllocate(size + align + kHeader));
    if (!raw)
        return nullptr;
    const std::size_t start = reinterpret_cast<std::size_t>(raw) + kHeader;
    char* user = raw + ((start + align - 1) & ~(align - 1)) - reinterpret_cast<std::size_t>(raw);
    Header* h = reinterpret_cast<Header*>(user - kHeader);
    h->raw = raw;
    h->size = size;
    h->counted = g_armed.load(std::memory_order_relaxed);
    if (h->counted)
        g_outstanding += static_cast<long long>(size);
    return user;
}

void* Allocate(std::size_t size) {
    return AllocateAligned(size, 16);
}

void Release(void* p) {
    if (!p)
        return;
    Header* h = reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
    if (h->counted)
        g_outstanding -= static_cast<long long>(h->size);
    RawFree(h->raw);
}

} // namespace

#define QUOR_REPLACE_MALLOC QUOR_TEST_CAN_REPLACE_MALLOC

#if QUOR_REPLACE_MALLOC
extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);

namespace {
void* RawAllocate(std::size_t size) {
    return __libc_malloc(size);
}
std::size_t SizeOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader)->size;
}
void RawFree(void* p) {
    __libc_free(p);
}
} // namespace

// malloc and free go through the same headers as operator new, so any block may be released by
// either family, as libc itself allows for malloc/free only; realloc and calloc are counted too.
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
    const std::size_t old = SizeOf(p);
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
    return p ? SizeOf(p) : 0;
}
#else
namespace {
void* RawAllocate(std::size_t size) {
    return std::malloc(size);
}
void RawFree(void* p) {
    std::free(p);
}
} // namespace
#endif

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

namespace QuorTest {

void FailingAllocator::Arm(long failAt) {
    g_count = 0;
    g_failAt = failAt;
    g_outstanding = 0;
    g_armed = true;
}

long FailingAllocator::Disarm() {
    g_armed = false;
    return g_count.load();
}

long long FailingAllocator::OutstandingBytes() {
    return g_outstanding.load();
}

bool FailingAllocator::MallocIsCounted() {
    return QUOR_REPLACE_MALLOC != 0;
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
