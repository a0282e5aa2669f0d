#pragma once

// Replacements of the global operator new and delete (every form), and, where no sanitizer
// runtime owns it, of malloc and its relatives, for test and benchmark executables that watch the
// heap. Every block carries a header with its size and a tag byte, so that a release can undo
// exactly what its allocation counted. The executable that links ReplacedHeap.cpp defines the two
// hooks below.

#include <cstddef>

namespace QuorHeap {

// Called before each allocation of size bytes; false makes it fail (operator new then throws
// std::bad_alloc, the others return null). tag starts at 0 and is kept with the block.
bool OnAllocate(std::size_t size, unsigned char& tag);
// Called when a block is released, with its size and the tag OnAllocate left.
void OnRelease(std::size_t size, unsigned char tag);

// True when malloc, calloc, realloc and the aligned allocators go through the hooks too.
bool MallocIsReplaced();

} // namespace QuorHeap
