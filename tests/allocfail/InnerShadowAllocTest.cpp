// The inner shadow with each of its allocations failing in turn, on both paths and without a
// blur: the failure comes out as std::bad_alloc with the vector exactly as it was and nothing
// leaked, and a run in which no allocation failed gives the ordinary result (no failure is
// swallowed).

#include "FailingAllocator.h"
#include "support/PixelAssert.h"

#include "color/Color.h"
#include "shape/ImageEffect.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Quor::Shape::Render::Color;
using Quor::Shape::Render::ImageEffect;
using Quor::Util::Degree;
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

TEST(InnerShadowAllocTest, VectorIsUnchangedOnEveryFailure) {
    struct Case {
        const char* name;
        float blurRadius;
        std::pair<float, float> scale;
    };
    const Case cases[] = {
        {"full size, blurred", 3.0f, {1, 1}},   {"full size, scale (2, 1)", 2.0f, {2, 1}},
        {"full size, no blur", 0.0f, {1, 1}},   {"scaled grid, blurred", 3.0f, {2, 2}},
        {"scaled grid, no blur", 0.0f, {2, 2}},
    };
    const int width = 40, height = 28;
    const Image input = ShapeImage(width, height);
    for (const Case& c : cases) {
        const auto run = [&](Image& pixels) {
            ImageEffect().InnerShadow(pixels, width, height, Color(200, 1, 2, 3), c.blurRadius,
                                      Degree(30.0f), 4.0f, c.scale);
        };
        Image expected = input;
        run(expected);
        ASSERT_FALSE(SamePixels(input, expected, width)) << c.name << ": the shadow shows";

        Image pixels = input;
        const uint32_t* data = pixels.data();
        long failures = 0;
        const auto check = [&](long k, bool threw) {
            const std::string label = std::string(c.name) + ", allocation " + std::to_string(k);
            if (threw) {
                ++failures;
                EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0) << label;
                EXPECT_EQ(pixels.data(), data) << label;
                EXPECT_EQ(pixels.size(), input.size()) << label;
                EXPECT_TRUE(SamePixels(input, pixels, width, label));
            } else {
                // Only the new storage that the vector took is still held.
                EXPECT_EQ(FailingAllocator::OutstandingBytes(),
                          static_cast<long long>(pixels.capacity() * sizeof(uint32_t)))
                    << label;
                EXPECT_TRUE(SamePixels(expected, pixels, width, label));
            }
        };
        const long total = ForEachFailingAllocation([&] { run(pixels); }, check);
        EXPECT_EQ(failures, total) << c.name << ": every failed allocation must come out";
        EXPECT_GT(total, 1) << c.name;
    }
}

} // namespace
