// The soft edge and the glow with each of their allocations failing in turn, on both grids: the
// failure comes out as std::bad_alloc with the vector exactly as it was and nothing leaked, and a
// run in which no allocation failed gives the ordinary result (no failure is swallowed).

#include "VectorUnchanged.h"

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
using QuorTest::ExpectVectorUnchangedOnEveryFailure;
using QuorTest::Image;
using QuorTest::ShapeImage;

namespace {

using Effect = std::function<void(Image&)>;

// Runs effect with allocation k failing for every k; returns the number of allocations.
long CheckEveryAllocationFailure(const std::string& name, const Effect& effect, int width,
                                 int height) {
    const Image input = ShapeImage(width, height);
    Image expected = input;
    effect(expected);

    return ExpectVectorUnchangedOnEveryFailure(name, input, width, expected, effect);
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
