#pragma once

// Small helpers for building test images of 0xAARRGGBB words and replaying rand().

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace QuorTest {

// An image as the byte pointer that the resampler and the compositing functions take.
inline unsigned char* Bytes(std::vector<uint32_t>& image) {
    return reinterpret_cast<unsigned char*>(image.data());
}

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

inline uint32_t Grey(uint32_t level, uint32_t alpha = 255) {
    return Argb(alpha, level, level, level);
}

// The first `count` values of rand() after srand(seed).
inline std::vector<int> Draws(unsigned seed, std::size_t count) {
    srand(seed);
    std::vector<int> draws(count);
    for (int& d : draws)
        d = rand();
    return draws;
}

} // namespace QuorTest
