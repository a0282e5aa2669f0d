#pragma once

// The most words any one buffer of the library may hold: every effect, entry point and allocating
// kernel checks the buffers it reads and would allocate against this before it allocates or
// writes anything, and refuses the call the way it reports running out of memory.
//
// Why 2^27 words (512 MiB): the largest pictures callers hand in are about 8192 x 8192 (2^26
// words, 256 MiB); an effect that grows an image by its margins (a glow, a shadow, a bevel's work
// layer) must still fit such a picture with room to spare, and 2^27 is the smallest power of two
// that does. At 4 bytes a word it is also about the most a phone app can hold in one block: an
// effect keeps two or three buffers of that order at once, and a larger request succeeds only to
// be zero-filled, paged in and killed by the system. A server build may raise it with the CMake
// cache variable QUOR_MAX_WORK_WORDS, up to INT32_MAX - 1: sizes are ints throughout, and a
// request of exactly INT32_MAX words must never reach the allocator.

#include <cstdint>

#ifndef QUOR_MAX_WORK_WORDS
#define QUOR_MAX_WORK_WORDS 134217728
#endif

namespace Quor {
namespace Util {

constexpr int64_t s_MaxWorkWords = QUOR_MAX_WORK_WORDS;
static_assert(s_MaxWorkWords > 0 && s_MaxWorkWords < INT32_MAX,
              "the work ceiling must lie between 1 and INT32_MAX - 1 words");

// Whether a width x height buffer (each side possibly negative or huge) may be allocated: both
// sides non-negative and the product, formed without overflow, at most the ceiling.
constexpr bool FitsWorkCeiling(int64_t width, int64_t height) noexcept {
    return width >= 0 && height >= 0 && (width == 0 || height <= s_MaxWorkWords / width);
}

} // namespace Util
} // namespace Quor
