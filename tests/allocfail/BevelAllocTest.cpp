// The five bevel presets with each of their allocations failing in turn: the failure comes out as
// std::bad_alloc with the vector exactly as it was and nothing leaked, and a run in which no
// allocation failed gives the ordinary result (no failure is swallowed).

#include "VectorUnchanged.h"

#include "shape/ImageEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Quor::Shape::Render::ImageEffect;
using QuorTest::ExpectVectorUnchangedOnEveryFailure;
using QuorTest::Image;
using QuorTest::ShapeImage;

namespace {

void CheckEveryAllocationFailure(int kind, const std::pair<float, float>& scale, int width,
                                 int height) {
    const std::string name = "kind " + std::to_string(kind) + ", scale " +
                             std::to_string(scale.first) + ", " + std::to_string(width) + " x " +
                             std::to_string(height);
    const Image input = ShapeImage(width, height);
    Image expected = input;
    ImageEffect().Bevel(expected, width, height, kind, scale);

    ExpectVectorUnchangedOnEveryFailure(name, input, width, expected, [&](Image& pixels) {
        ImageEffect().Bevel(pixels, width, height, kind, scale);
    });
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
