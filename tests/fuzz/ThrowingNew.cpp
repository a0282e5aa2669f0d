// operator new on top of malloc for the fuzz targets. The sanitizer's own operator new reports an
// allocation it cannot make as a crash instead of throwing, so the library's out-of-memory paths
// could not be reached; with this one (and allocator_may_return_null=1, max_allocation_size_mb
// in the environment) a too-large request throws std::bad_alloc as it would in production, while
// malloc keeps every block under the address sanitizer's watch.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size != 0 ? size : 1);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
