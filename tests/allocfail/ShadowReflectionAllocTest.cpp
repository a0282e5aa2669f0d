/*
 * Runs the outer shadow and the two reflection calls with their allocations failing in turn, on a
 * 24 x 16 image. Shadow and the lambdas wrap a call as an Effect; ExpectEachFailureLeavesTheImage
 * repeats it through ForEachFailingAllocation and checks the heap and the image after each run.
 * The image is not restored between runs: each relies on the failure before it having left the
 * pixels alone.
 */
#include "FailingAllocator.h"

#include "color/Color.h"
#include "shape/ImageEffect.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

using Quor::Type::RectImpl;
using Quor::Util::Degree;
using QuorTest::FailingAllocator;
using QuorTest::ForEachFailingAllocation;
using namespace Quor::Shape::Render;

namespace {

using Pixels = std::vector<unsigned int>;
using Effect = std::function<void(ImageEffect&, Pixels&)>;

// Fails each allocation of the effect in turn: every failure must come out as std::bad_alloc with
// the vector's storage, size and words as they were and nothing left allocated; the run without
// a failure must replace the storage.
void ExpectEachFailureLeavesTheImage(const std::string& name, const Effect& effect) {
    const unsigned int width = 24, height = 16;
    Pixels original(width * height);
    for (unsigned int i = 0; i < original.size(); ++i)
        original[i] = ((i * 37u % 256u) << 24) | (i * 2654435761u & 0x00FFFFFFu);
    Pixels pixels = original;
    const unsigned int* data = pixels.data();
    bool threwOther = false;
    const long allocations = ForEachFailingAllocation(
        [&] {
            try {
                ImageEffect shapeEffect;
                effect(shapeEffect, pixels);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                // Recorded here and tested after the loop, so that another exception type is not
                // taken for the injected failure.
                threwOther = true;
            }
        },
        [&](long k, bool threw) {
            // The byte count is compared with size(), so the installed vector must also have no
            // spare capacity.
            if (!threw) {
                // Only the installed image is left of the successful run.
                EXPECT_EQ(FailingAllocator::OutstandingBytes(),
                          static_cast<long long>(pixels.size() * sizeof(unsigned int)))
                    << name;
                return;
            }
            EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0) << name << ", allocation " << k;
            // The address is checked as well as the words, so equal pixels in new storage would
            // not pass.
            EXPECT_EQ(pixels.data(), data) << name << ", allocation " << k;
            EXPECT_EQ(pixels, original) << name << ", allocation " << k;
        });
    EXPECT_FALSE(threwOther) << name;
    EXPECT_GT(allocations, 1) << name;
    EXPECT_NE(pixels.data(), data) << name << ": the successful run installs its image";
}

const Degree s_None(0.0f);
// Covers the whole image; the 24 and 16 here and in the calls below must match the size set in
// ExpectEachFailureLeavesTheImage.
const RectImpl<int> s_Rect = {true, 0, 0, 24, 16};

Effect Shadow(float blurRadius, float scaleX, float scaleY, std::pair<float, float> pixelScale) {
    // Captures by value, because the Effect runs after Shadow's parameters are gone.
    return [=](ImageEffect& e, Pixels& p) {
        e.OuterShadow(p, 24, 16, Color(200, 1, 2, 3), blurRadius, s_None, 3, Center, scaleX, scaleY,
                      Degree(10), s_None, false, s_Rect, pixelScale);
    };
}

} // namespace

TEST(ShadowReflectionAlloc, OuterShadowOnEveryPath) {
    ExpectEachFailureLeavesTheImage("direct, quarter grid", Shadow(4, 1.2f, 1, {1, 1}));
    ExpectEachFailureLeavesTheImage("direct, scaled grid", Shadow(3, 1, 1, {2, 0.5f}));
    ExpectEachFailureLeavesTheImage("resize path, blurred", Shadow(2, 0.5f, -0.4f, {1, 1}));
    ExpectEachFailureLeavesTheImage("direct, no blur", Shadow(0, 1, 1, {1, 1}));
}

TEST(ShadowReflectionAlloc, Reflections) {
    ExpectEachFailureLeavesTheImage("plain, faded", [](ImageEffect& e, Pixels& p) {
        e.Reflection(p, 24, 16, 2, s_None, 0, Bottom, 1, 0, 0.2f, 0.8f, Degree(90), 1, -1, s_None,
                     s_None, false, s_Rect, {1, 1});
    });
    // Unlike the plain case, this one has a horizontal scale of 0.8, an angle of 15 degrees and an
    // uneven pixel scale.
    ExpectEachFailureLeavesTheImage(
        "transformed, faded and blurred", [](ImageEffect& e, Pixels& p) {
            e.ReflectionEx(p, 24, 16, 2, s_None, 0, Bottom, 1, 0, 0.2f, 0.8f, Degree(90), 0.8f, -1,
                           Degree(15), s_None, false, s_Rect, {1.5f, 1});
        });
}
