// The soft edge and the glow with each of their allocations failing in turn, on both grids: the
// failure comes out as std::bad_alloc with the vector exactly as it was and nothing leaked, and a
// run in which no allocation failed gives the ordinary result (no failure is swallowed).

#include "FailingAllocator.h"
#include "support/PixelAssert.h"

#include "color/Color.h"
#include "shape/ImageEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using Quor::Shape::Render::Color;
using Quor::Shape::Render::ImageEffect;
using Quor::Type::RectImpl;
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

using Effect = std::function<void(Image&)>;

// Runs effect with allocation k failing for every k; returns the number of allocations.
long CheckEveryAllocationFailure(const std::string& name, const Effect& effect, int width,
                                 int height) {
    const Image input = ShapeImage(width, height);
    Image expected = input;
    effect(expected);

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
    const long total = ForEachFailingAllocation([&] { effect(pixels); }, check);
    EXPECT_EQ(failures, total) << name << ": every failed allocation must come out";
    EXPECT_GT(total, 1) << name;
    return total;
}

TEST(SoftEdgeGlowAllocTest, SoftEdgeLeavesTheVectorAsItWasOnEveryFailure) {
    const std::pair<float, float> scales[] = {{1, 1}, {2, 2}};
    for (const auto& scale : scales) {
        CheckEveryAllocationFailure(
            "soft edge, scale " + std::to_string(scale.first),
            [&](Image& pixels) { ImageEffect().SoftEdge(pixels, 40, 28, 4.0f, scale); }, 40, 28);
    }
}

TEST(SoftEdgeGlowAllocTest, GlowLeavesTheVectorAsItWasOnEveryFailure) {
    const std::pair<float, float> scales[] = {{1, 1}, {2, 2}, {-1, 1}};
    const RectImpl<int> rect{true, 0, 0, 40, 28};
    for (const auto& scale : scales) {
        CheckEveryAllocationFailure(
            "glow, scale " + std::to_string(scale.first),
            [&](Image& pixels) {
                ImageEffect().Glow(pixels, 40, 28, Color(200, 1, 2, 3), 3.0f, rect, scale);
            },
            40, 28);
    }
}

} // namespace
