#pragma once

// Small helpers for building test images of 0xAARRGGBB words and replaying rand(): the byte view
// that the byte-pointer kernels take, single words, random images and a shape to run the shape
// effects on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace QuorTest {

// An image as the byte pointer that the resampler and the compositing functions take.
inline unsigned char* Bytes(std::vector<uint32_t>& image) {
    return reinterpret_cast<unsigned char*>(image.data());
}

// The same for a source the kernel only reads but declares without const.
inline unsigned char* Bytes(const std::vector<uint32_t>& image) {
    return reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.data()));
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

// width x height words drawn from std::mt19937(seed): every bit pattern equally likely.
inline std::vector<uint32_t> RandomImage(int width, int height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> image(static_cast<std::size_t>(width) * height);
    for (uint32_t& word : image)
        word = random();
    return image;
}

// The same words with plenty of the alphas that take their own branches: about one word in five
// has alpha 0 and one in five alpha 255.
inline std::vector<uint32_t> RandomImageWithEdgeAlphas(int width, int height, uint32_t seed) {
    std::vector<uint32_t> image = RandomImage(width, height, seed);
    for (uint32_t& word : image)
        if (word % 5 == 0)
            word &= 0x00FFFFFFu;
        else if (word % 5 == 1)
            word |= 0xFF000000u;
    return image;
}

// What the shape effects run on: an ellipse filling most of the image in a transparent field, its
// core opaque but for a patch of alpha 128, its rim of uneven alphas between 1 and 254. The colour
// bytes vary from pixel to pixel and are never all zero, also where alpha is 0, so that both the
// mask and the colour of transparent pixels show.
inline std::vector<uint32_t> ShapeImage(int width, int height) {
    std::vector<uint32_t> image(static_cast<std::size_t>(width) * height);
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    const double rx = width * 0.45, ry = height * 0.45;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            const double d = dx * dx + dy * dy;
            uint32_t alpha = d <= 0.7 ? 255 : d <= 1.0 ? 1 + uint32_t(x * 37 + y * 61) % 254 : 0;
            if (alpha == 255 && x < width / 3 && y < height / 2)
                alpha = 128;
            const uint32_t rgb = (uint32_t(x * 7 + 0x31) & 0xFF) << 16 |
                                 (uint32_t(y * 13 + 0x5A) & 0xFF) << 8 | (uint32_t(x + y) & 0xFF);
            image[static_cast<std::size_t>(y) * width + x] = alpha << 24 | rgb;
        }
    return image;
}

} // namespace QuorTest
