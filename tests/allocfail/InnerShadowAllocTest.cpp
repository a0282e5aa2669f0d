// The inner shadow with each of its allocations failing in turn, on both paths and without a
// blur: the failure comes out as std::bad_alloc with the vector exactly as it was and nothing
// leaked, and a run in which no allocation failed gives the ordinary result (no failure is
// swallowed).

#include "VectorUnchanged.h"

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
using QuorTest::ExpectVectorUnchangedOnEveryFailure;
using QuorTest::Image;
using QuorTest::SamePixels;
using QuorTest::ShapeImage;

namespace {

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

        ExpectVectorUnchangedOnEveryFailure(c.name, input, width, expected, run);
    }
}

} // namespace
