// The work ceiling of the shape effects and the flat entry points: slider values that would make a
// call ask for more than the ceiling (a huge radius, scale, pixel scale, or a factor of 0 beside a
// huge one) are refused with std::bad_alloc before anything big is allocated, the caller's
// pixels unchanged and nothing leaked; ordinary large work still runs.
//
// The proof that nothing big was asked for is the replaced heap: while armed it notes the largest
// request and the bytes held, so a refused call may ask only for small blocks and must give them
// all back. (A timed test would be flaky; the largest request is exact.)

#include "util/WorkCeiling.h"
#include "FailingAllocator.h"
#include "color/Color.h"
#include "jni/ImageEffects.h"
#include "jni/PixelWords.h"
#include "shape/ImageEffect.h"
#include "support/ImageWords.h"
#include "support/VectorSnapshot.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace {

using Quor::Shape::Render::Color;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Util::Degree;
using QuorTest::FailingAllocator;
using QuorTest::ShapeImage;
using QuorTest::VectorSnapshot;
using Image = std::vector<uint32_t>;
using Scale = std::pair<float, float>;

constexpr int64_t s_DefaultCeiling = int64_t{1} << 27;
// A refused call may hold a few small blocks (a Degree table, an exception object): far below
// one row of any refused buffer.
constexpr std::size_t s_SmallRequest = 64 * 1024;

const Color s_Shadow(200, 10, 20, 30);
const Quor::Type::RectImpl<int> s_Rect{true, 0, 0, 16, 12};

void RunOuterShadow(Image& p, float blur, float scaleX, float scaleY, Scale pixelScale) {
    ImageEffect().OuterShadow(p, 16, 12, s_Shadow, blur, Degree(45.0f), 4.0f,
                              static_cast<RectAlignStyle>(0), scaleX, scaleY, Degree(0.0f),
                              Degree(0.0f), false, s_Rect, pixelScale);
}

void RunReflectionEx(Image& p, float blur, float scaleX, float scaleY, Scale pixelScale) {
    ImageEffect().ReflectionEx(p, 16, 12, blur, Degree(90.0f), 2.0f, static_cast<RectAlignStyle>(0),
                               1.0f, 0.0f, 0.0f, 1.0f, Degree(90.0f), scaleX, scaleY, Degree(0.0f),
                               Degree(0.0f), false, s_Rect, pixelScale);
}

struct RefusedCase {
    const char* name;
    std::function<void(Image&)> call;
};

TEST(WorkCeilingTest, HostileSliderValuesAreRefusedBeforeAnythingBigIsAllocated) {
    if (Quor::Util::s_MaxWorkWords != s_DefaultCeiling)
        GTEST_SKIP() << "the cases are sized for the default ceiling";
    const RefusedCase cases[] = {
        {"outer shadow, pixel scale (0, 1e6)",
         [](Image& p) {
             RunOuterShadow(p, 5, 1, 1, {0, 1e6f});
         }},
        {"outer shadow, pixel scale (1e6, 0)",
         [](Image& p) {
             RunOuterShadow(p, 5, 1, 1, {1e6f, 0});
         }},
        {"outer shadow, scale 1e15 by a collapsed axis",
         [](Image& p) {
             RunOuterShadow(p, 0, 1e15f, 0.01f, {1, 1});
         }},
        {"outer shadow, scale 2000",
         [](Image& p) {
             RunOuterShadow(p, 5, 2000, 2000, {1, 1});
         }},
        {"outer shadow, blur grid wider than the output by a tiny factor",
         [](Image& p) {
             RunOuterShadow(p, 5, 1, 1, {1e-30f, 2});
         }},
        {"transformed reflection, pixel scale (0, 1e6)",
         [](Image& p) {
             RunReflectionEx(p, 5, 1, 1, {0, 1e6f});
         }},
        {"transformed reflection, scale 1e15 by a collapsed axis",
         [](Image& p) {
             RunReflectionEx(p, 0, 1e15f, 0.01f, {1, 1});
         }},
        {"transformed reflection, scale 2000",
         [](Image& p) {
             RunReflectionEx(p, 5, 2000, 2000, {1, 1});
         }},
        {"plain reflection, strip of 1e9 rows",
         [](Image& p) {
             ImageEffect().Reflection(p, 16, 12, 0, Degree(90.0f), 0,
                                      static_cast<RectAlignStyle>(0), 1, 0, 1, 1e8f, Degree(90.0f),
                                      1, 1, Degree(0.0f), Degree(0.0f), false, s_Rect, {1, 1});
         }},
        {"glow, radius 16000",
         [](Image& p) {
             ImageEffect().Glow(p, 16, 12, s_Shadow, 16000, s_Rect, {1, 1});
         }},
        {"glow, radius 4000 at pixel scale 2 (reduced layer fits, output does not)",
         [](Image& p) {
             ImageEffect().Glow(p, 16, 12, s_Shadow, 4000, s_Rect, {2, 2});
         }},
        {"glow, radius 1712 at pixel scale (0.64, 73.1)",
         [](Image& p) {
             ImageEffect().Glow(p, 16, 12, s_Shadow, 1712, s_Rect, {0.64f, 73.1f});
         }},
        {"soft concave bevel, pixel scale 800",
         [](Image& p) {
             ImageEffect().Bevel(p, 16, 12, 6, {800, 800});
         }},
        {"inner shadow, blur 20 at pixel scale 800",
         [](Image& p) {
             ImageEffect().InnerShadow(p, 16, 12, s_Shadow, 20, Degree(45.0f), 3, {800, 800});
         }},
        {"inner shadow, blur 20 at pixel scale (0.5, 1e6)",
         [](Image& p) {
             ImageEffect().InnerShadow(p, 16, 12, s_Shadow, 20, Degree(45.0f), 3, {0.5f, 1e6f});
         }},
    };
    for (const RefusedCase& c : cases) {
        Image pixels = ShapeImage(16, 12);
        const VectorSnapshot before(pixels);
        FailingAllocator::Arm(0);
        EXPECT_THROW(c.call(pixels), std::bad_alloc) << c.name;
        FailingAllocator::Disarm();
        EXPECT_LE(FailingAllocator::LargestRequest(), s_SmallRequest) << c.name;
        EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0) << c.name << ": leaked";
        EXPECT_TRUE(before.Unchanged(pixels, 16, c.name));
    }
}

TEST(WorkCeilingTest, OuterShadowChecksThePlanesBetweenItsGridAndItsOutput) {
    if (Quor::Util::s_MaxWorkWords != s_DefaultCeiling)
        GTEST_SKIP() << "the case is sized for the default ceiling";
    // A 4000 x 4000 shape at pixel scale (0.01, 100): the output (4002 x 4200) and the blur grid
    // (400200 x 42) both fit, but the grid's columns enlarged to the output's height would be
    // 100050 x 4200 words: refused before the output is made.
    Image pixels = ShapeImage(4000, 4000);
    const uint32_t* data = pixels.data();
    FailingAllocator::Arm(0);
    EXPECT_THROW(ImageEffect().OuterShadow(pixels, 4000, 4000, s_Shadow, 1, Degree(45.0f), 4,
                                           static_cast<RectAlignStyle>(0), 1, 1, Degree(0.0f),
                                           Degree(0.0f), false, {true, 0, 0, 4000, 4000},
                                           {0.01f, 100.0f}),
                 std::bad_alloc);
    FailingAllocator::Disarm();
    EXPECT_LE(FailingAllocator::LargestRequest(), s_SmallRequest);
    EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0);
    EXPECT_EQ(pixels.data(), data);
    EXPECT_EQ(pixels, ShapeImage(4000, 4000));
}

TEST(WorkCeilingTest, OrdinaryLargeWorkStillRuns) {
    {
        // A glow of radius 1500 around a 512 x 512 shape: a 3512 x 3512 output.
        Image pixels = ShapeImage(512, 512);
        ImageEffect().Glow(pixels, 512, 512, s_Shadow, 1500, {true, 0, 0, 512, 512}, {1, 1});
        EXPECT_EQ(pixels.size(), 3512u * 3512u);
    }
    {
        // A 2048 x 2048 outer shadow with blur 20 grows by 20 on every side.
        Image pixels = ShapeImage(2048, 2048);
        ImageEffect().OuterShadow(pixels, 2048, 2048, s_Shadow, 20, Degree(45.0f), 4,
                                  static_cast<RectAlignStyle>(0), 1, 1, Degree(0.0f), Degree(0.0f),
                                  false, {true, 0, 0, 2048, 2048}, {1, 1});
        EXPECT_EQ(pixels.size(), 2088u * 2088u);
    }
    {
        // An 8192 x 8192 picture through an adjustment: half the ceiling.
        Image pixels(8192u * 8192u, 0xFF204060u);
        ImageEffect().Grayscale(pixels, 8192, 8192, false);
        EXPECT_NE(pixels.back(), 0xFF204060u);
        EXPECT_EQ(pixels.front(), pixels.back());
    }
}

TEST(WorkCeilingTest, AdjustmentsAndBlendRefuseAnImageAboveTheCeiling) {
    // A vector of ceiling + 1 words, one row: the check comes before any kernel touches it. The
    // blend takes the same vector as both images, to keep the test at one such vector.
    const uint32_t width = static_cast<uint32_t>(Quor::Util::s_MaxWorkWords + 1);
    Image pixels(width, 0x80FFFFFFu);
    const std::function<void()> calls[] = {
        [&] { ImageEffect().AlphaModFix(pixels, width, 1, 0.5f); },
        [&] { ImageEffect().Luminance(pixels, width, 1, 0.5f, 0.5f); },
        [&] {
            ImageEffect().Blend(pixels, width, 1, pixels, width, 1, ImageEffect::Multiply, 1.0f);
        },
    };
    for (const auto& call : calls) {
        EXPECT_THROW(call(), std::bad_alloc);
        EXPECT_EQ(pixels.front(), 0x80FFFFFFu);
        EXPECT_EQ(pixels.back(), 0x80FFFFFFu);
    }
}

TEST(WorkCeilingTest, FlatFunctionsRefuseAnInputAboveTheCeilingWithoutReadingIt) {
    // The claimed image is one word over the ceiling; the buffers hold a single word, so reading
    // or writing past it would be caught by the sanitizers.
    const int64_t over = Quor::Util::s_MaxWorkWords + 1;
    const int width = static_cast<int>(over / 2 + 1), height = 2;
    unsigned int pixel = 0x80FFFFFFu, other = 0x12345678u;
    EXPECT_EQ(AlphaModFix(&pixel, width, height, 0.5f), &pixel);
    EXPECT_EQ(SoftEdge(&pixel, width, height, 4.0f, 1.0f, 1.0f), &pixel);
    EXPECT_EQ(Blend(&pixel, width, height, &other, width, height, 5, 1.0f), &pixel);
    const Native::Type::pointf offset =
        Glow(&other, &pixel, 1, 1, 255, 0, 0, 0, 3.0f, 0, 0, width, height, 1.0f, 1.0f);
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_EQ(pixel, 0x80FFFFFFu);
    EXPECT_EQ(other, 0x12345678u);
}

TEST(WorkCeilingTest, FlatShapeEntriesPassTheRefusalOnAsBadAlloc) {
    if (Quor::Util::s_MaxWorkWords != s_DefaultCeiling)
        GTEST_SKIP() << "the case is sized for the default ceiling";
    Image src = ShapeImage(16, 12);
    Image dst(16 * 12, 0x55555555u);
    const Image srcBefore = src, dstBefore = dst;
    EXPECT_THROW(::OuterShadow(dst.data(), src.data(), 16, 12, 200, 0, 0, 0, 5.0f, 45.0f, 4.0f, 0,
                               1.0f, 1.0f, 0.0f, 0.0f, false, 0, 0, 16, 12, 0.0f, 1e6f),
                 std::bad_alloc);
    EXPECT_EQ(src, srcBefore);
    EXPECT_EQ(dst, dstBefore);
}

TEST(WorkCeilingTest, PixelWordsRefuseToGrowAVectorPastTheCeiling) {
    // The caller's array holds one word; the count claims more, so the refusal must come before
    // it is read. A vector already holding words counts them too.
    int argb = 0x11223344;
    std::vector<unsigned int> bgras(3, 7u);
    const unsigned int over = static_cast<unsigned int>(Quor::Util::s_MaxWorkWords + 1);
    EXPECT_THROW(ArgbsToBgras(bgras, &argb, over), std::bad_alloc);
    EXPECT_THROW(ArgbsToBgras(bgras, &argb, over - 3), std::bad_alloc);
    EXPECT_EQ(bgras, std::vector<unsigned int>(3, 7u));
    ArgbsToBgras(bgras, &argb, 1);
    EXPECT_EQ(bgras.size(), 4u);
}

} // namespace
