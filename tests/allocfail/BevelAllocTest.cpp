// The five bevel presets with each of their allocations failing in turn: the failure comes out as
// std::bad_alloc with the vector exactly as it was and nothing leaked, and a run in which no
// allocation failed gives the ordinary result (no failure is swallowed).

#include "FailingAllocator.h"
#include "support/PixelAssert.h"

#include "shape/ImageEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Quor::Shape::Render::ImageEffect;
using QuorTest::FailingAllocator;
using QuorTest::ForEachFailingAllocation;
using QuorTest::SamePixels;
using Image = std::vector<uint32_t>;

namespace {

Image ShapeImage(int width, int height) {
    Image image(static_cast<size_t>(width) * height, 0x00123456u);
    for (int y = height / 4; y < height - height / 4; ++y)
        for (int x = width / 4; x < width - width / 4; ++x)
            image[size_t(y) * width + x] = 0xFF000000u | uint32_t(x * 9 + y);
    return image;
}

void CheckEveryAllocationFailure(int kind, const std::pair<float, float>& scale, int width,
                                 int height) {
    const std::string name = "kind " + std::to_string(kind) + ", scale " +
                             std::to_string(scale.first) + ", " + std::to_string(width) + " x " +
                             std::to_string(height);
    const Image input = ShapeImage(width, height);
    Image expected = input;
    ImageEffect().Bevel(expected, width, height, kind, scale);

    Image pixels = input;
    const uint32_t* data = pixels.data();
    long failures = 0;
    const auto check = [&](long k, bool threw) {
        const std::string label = name + ", allocation " + std::to_string(k);
        if (threw) {
            ++failures;
            EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0) << label;
            EXPECT_EQ(pixels.data(), data) << label;
            EXPECT_TRUE(SamePixels(input, pixels, width, label));
        } else {
            // Only the new storage that the vector took is still held.
            EXPECT_EQ(FailingAllocator::OutstandingBytes(),
                      static_cast<long long>(pixels.capacity() * sizeof(uint32_t)))
                << label;
            EXPECT_TRUE(SamePixels(expected, pixels, width, label));
        }
    };
    const long total = ForEachFailingAllocation(
        [&] { ImageEffect().Bevel(pixels, width, height, kind, scale); }, check);
    EXPECT_EQ(failures, total) << name << ": every failed allocation must come out";
    EXPECT_GT(total, 1) << name;
}

TEST(BevelAllocTest, EveryPresetLeavesTheVectorAsItWasOnEveryFailure) {
    const std::pair<float, float> scales[] = {{1, 1}, {2, 0.5f}};
    for (int kind : {1, 2, 4, 5, 6})
        for (const auto& scale : scales)
            CheckEveryAllocationFailure(kind, scale, 30, 24);
    // The gentle gradient with an empty inner copy.
    CheckEveryAllocationFailure(2, {1, 1}, 8, 12);
}

} // namespace
