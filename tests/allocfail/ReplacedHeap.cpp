/*
 * Routes the global allocation functions through the two QuorHeap hooks, with AllocateAligned and
 * Release as the shared core. An allocation asks OnAllocate first, takes a larger raw block and
 * writes a Header just in front of the pointer it hands out. A release finds that Header from the
 * pointer alone, so the pointer must have come from AllocateAligned. Where malloc is replaced too,
 * raw memory comes from the C library's own entry points, otherwise from the ordinary malloc.
 */
#include "ReplacedHeap.h"
#include "support/MallocOwner.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t s_Header = 32; // holds a Header and keeps the user pointer aligned to 16

struct Header {
    // Start of the raw block, kept because alignment padding makes its distance from the user
    // pointer vary.
    void* raw;
    std::size_t size;
    unsigned char tag;
};

void* RawAllocate(std::size_t size);
void RawFree(void* p);

Header* HeaderOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<char*>(p) - s_Header);
}

// align is a power of two of at least 16.
void* AllocateAligned(std::size_t size, std::size_t align) {
    unsigned char tag = 0;
    if (!QuorHeap::OnAllocate(size, tag))
        return nullptr;
    // Guards the sum below against wrapping: a request near the top of the range fails without
    // reaching RawAllocate.
    char* raw = size > static_cast<std::size_t>(-1) / 2 - align - s_Header
                    ? nullptr
                    : static_cast<char*>(RawAllocate(size + align + s_Header));
    if (!raw) {
        // OnAllocate has already accepted the block, so a raw failure must be paired with a
        // release.
        QuorHeap::OnRelease(size, tag);
        return nullptr;
    }
    const std::size_t start = reinterpret_cast<std::size_t>(raw) + s_Header;
    // Rounds up to a multiple of align: with raw at 0x1010 and align 64, start is 0x1030, user is
    // 0x1040 and the header sits at 0x1020. The padding is less than align, so size + align +
    // s_Header covers it.
    char* user = raw + ((start + align - 1) & ~(align - 1)) - reinterpret_cast<std::size_t>(raw);
    Header* h = HeaderOf(user);
    h->raw = raw;
    h->size = size;
    h->tag = tag;
    return user;
}

void* Allocate(std::size_t size) {
    return AllocateAligned(size, 16);
}

void Release(void* p) {
    if (!p)
        return;
    Header* h = HeaderOf(p);
    // The header is read before RawFree runs, since it lies inside the block being freed.
    QuorHeap::OnRelease(h->size, h->tag);
    RawFree(h->raw);
}

void* AllocateOrThrow(std::size_t size, std::size_t align) {
    void* p = AllocateAligned(size == 0 ? 1 : size, align < 16 ? 16 : align);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

#if QUOR_TEST_CAN_REPLACE_MALLOC
extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);

namespace {
// Calling malloc here would re-enter the replacement below and recurse without end.
void* RawAllocate(std::size_t size) {
    return __libc_malloc(size);
}
void RawFree(void* p) {
    __libc_free(p);
}
} // namespace

// malloc and free go through the same headers as operator new; realloc and calloc are counted too.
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
    // Every resize moves the block, even a shrink, and the hooks see both blocks held at once. If
    // the new one fails, p stays valid and unchanged.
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
    // A size of 5000 becomes 8192, and the header records the rounded size.
    return AllocateAligned((size + 4095) & ~std::size_t(4095), 4096);
}
extern "C" std::size_t malloc_usable_size(void* p) {
    return p ? HeaderOf(p)->size : 0;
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

bool QuorHeap::MallocIsReplaced() {
    return QUOR_TEST_CAN_REPLACE_MALLOC != 0;
}

void* operator new(std::size_t size) {
    return AllocateOrThrow(size, 16);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, 16);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
// The size passed in is ignored, because the header already holds it.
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
