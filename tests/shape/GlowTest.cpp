// The glow: its rectangle, the refusals, output sizes and offsets, the layer built on the grid
// the pixel scale chooses (against a step-by-step referee built from the kernels, the sizes and
// radii written out as numbers), the glow colour, and sizes that cannot be allocated.

#include "color/Color.h"
#include "imageeffect/Effector.h"
#include "shape/ImageEffect.h"
#include "shape/ImageEffectUtil.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"
#include "support/VectorSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

using Quor::ImageEffect::Effector;
using Quor::Shape::Render::Color;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::ImageEffectUtil;
using Quor::Type::RectImpl;
using QuorTest::Bytes;
using QuorTest::SamePixels;
using QuorTest::ShapeImage;
using QuorTest::VectorSnapshot;
using Image = std::vector<uint32_t>;

namespace {

// Output size of an expected glow, in pixels. The cases write it out by hand, so a wrong size
// computed by Glow cannot slip into the expected image as well.
struct Layout {
    int outWidth, outHeight;
};

// The scaled-grid glow as its recipe reads: reduced copy S, layer L with a margin of r, blur,
// ceiling, blur, colour, enlarged into the output.
Image ReferenceScaledGlow(Image image, int width, int height, int sw, int sh, int r, float blur,
                          uint32_t color, Layout out) {
    // Holds the image reduced to the sw x sh grid. With a 100 x 50 image and scale (3, 2.5) that
    // is 34 x 20: 100 / 3 = 33.3 goes up to 34, and 50 / 2.5 is exactly 20.
    Image s(size_t(sw) * sh, 0u);
    ImageEffectUtil::ResampleImage(Bytes(s), sw, sh, Bytes(image), width, height);
    // The margin r is added on both sides in reduced pixels, so it is not multiplied by the scale
    // here: 34 x 20 with r = 4 gives a 42 x 28 layer.
    const int lw = sw + 2 * r, lh = sh + 2 * r;
    Image l(size_t(lw) * lh, 0u);
    Effector::CopyAlpha(l.data(), lw, lh, s.data(), sw, sh, r, r);
    // Both blurs work in place and the ceiling step runs between them. The second blur therefore
    // starts from the ceiling's result, and changing this order would change the expected pixels.
    Effector::BlurAlpha(l.data(), l.data(), lw, lh, blur, blur);
    Effector::AlphaCeil(l.data(), lw, lh);
    Effector::BlurAlpha(l.data(), l.data(), lw, lh, blur, blur);
    // Here the colour goes on while the layer is still small, before the enlargement. The
    // quarter-grid recipe does it the other way round, so the two endings are not interchangeable.
    Effector::CopyAlphaImage(l.data(), lw, lh, l.data(), lw, lh, 0, 0, color);
    Image o(size_t(out.outWidth) * out.outHeight, 0u);
    ImageEffectUtil::ResampleImage(Bytes(o), out.outWidth, out.outHeight, Bytes(l), lw, lh);
    return o;
}

// The quarter-grid glow as its recipe reads: silhouette at the output size, quarter copy, blur,
// ceiling, blur, enlarged back over the layer, colour.
Image ReferenceQuarterGlow(Image image, int width, int height, int gx, int gy, int qw, int qh,
                           float blurX, float blurY, uint32_t color, Layout out) {
    const int w = out.outWidth, h = out.outHeight;
    Image l(size_t(w) * h, 0u);
    // gx and gy are the margins in output pixels and may be negative. With gx = -5 a 100 wide
    // image lands on a 90 wide layer from column -5 to 94, so 5 columns are lost on each side.
    Effector::CopyAlpha(l.data(), w, h, image.data(), width, height, gx, gy);
    Image q(size_t(qw) * qh, 0u);
    // The quarter sizes come from the output, not from the source image: 120 x 70 gives 30 x 18,
    // with 17.5 going up to 18.
    ImageEffectUtil::ResampleImage(Bytes(q), qw, qh, Bytes(l), w, h);
    Effector::BlurAlpha(q.data(), q.data(), qw, qh, blurX, blurY);
    Effector::AlphaCeil(q.data(), qw, qh);
    Effector::BlurAlpha(q.data(), q.data(), qw, qh, blurX, blurY);
    // The layer that supplied the silhouette is reused as the target of the enlargement, so the
    // quarter copy must be taken before this point.
    ImageEffectUtil::ResampleImage(Bytes(l), w, h, Bytes(q), qw, qh);
    Effector::CopyAlphaImage(l.data(), w, h, l.data(), w, h, 0, 0, color);
    return l;
}

// Runs one glow on a fresh ImageEffect, so no state carries over between cases. The vector is
// passed by reference because Glow replaces its contents with the finished layer; the return value
// is where that layer belongs.
EffectOffset RunGlow(Image& pixels, unsigned width, unsigned height, Color color, float radius,
                     RectImpl<int> rect, std::pair<float, float> scale) {
    ImageEffect effect;
    return effect.Glow(pixels, width, height, color, radius, rect, scale);
}

// The constructor takes alpha first, then red, green and blue, so this is the opaque blue that
// appears as the word 0xFF0000FF.
const Color s_Blue(255, 0, 0, 255);
// Only the position (3, 4) shows up in the expected offsets. Output sizes follow the width and
// height passed to Glow, which is why images of other sizes can share this rectangle.
const RectImpl<int> s_Shape{true, 3, 4, 100, 50};

TEST(GlowTest, GetGlowEffectRectGrowsEveryEdgeKeepingTheSigns) {
    struct Case {
        const char* name;
        RectImpl<float> rect;
        float radius;
        RectImpl<float> expected;
    };
    // A negative extent means the origin is the far edge, so growing moves it the opposite way.
    // For width -100 and radius 5, x goes from 10 to 15 and the width becomes -110, which still
    // covers 5 more on either side.
    const Case cases[] = {
        {"positive extents", {true, 10, 20, 100, 50}, 5, {true, 5, 15, 110, 60}},
        {"negative width", {true, 10, 20, -100, 50}, 5, {true, 15, 15, -110, 60}},
        {"negative height", {true, 10, 20, 100, -50}, 2.5f, {true, 7.5f, 22.5f, 105, -55}},
        {"without valid: unchanged", {false, 10, 20, 100, 50}, 5, {false, 10, 20, 100, 50}},
        {"fractional, no rounding",
         {true, 0.25f, 0, 1, 1},
         0.1f,
         {true, 0.25f - 0.1f, -0.1f, 1 + (0.1f + 0.1f), 1 + (0.1f + 0.1f)}},
    };
    ImageEffect effect;
    for (const Case& c : cases) {
        const RectImpl<float> r = effect.GetGlowEffectRect(c.rect, c.radius);
        // The floats are compared exactly. The fractional case therefore spells out its sums in a
        // fixed grouping, as another order of additions could round differently.
        EXPECT_EQ(r.valid, c.expected.valid) << c.name;
        EXPECT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_EQ(r.height, c.expected.height) << c.name;
    }
}

TEST(GlowTest, RefusedInputLeavesTheVectorUntouched) {
    struct Case {
        const char* name;
        unsigned width, height;
        size_t words;
        float radius;
        std::pair<float, float> scale;
    };
    // Each row spoils one input of an otherwise valid 20 x 10 call with 200 words. The zero-width
    // row uses an 8 x 10 image instead: a margin of -4 gives 8 - 2 * 4 = 0.
    const Case cases[] = {
        {"width 0", 0, 10, 200, 4, {1, 1}},
        {"height 0", 20, 0, 200, 4, {1, 1}},
        {"radius 0: both margins 0", 20, 10, 200, 0, {1, 1}},
        {"negative radius", 20, 10, 200, -4, {1, 1}},
        {"NaN radius", 20, 10, 200, NAN, {1, 1}},
        {"both factors negative", 20, 10, 200, 4, {-1, -2}},
        {"zero factors", 20, 10, 200, 4, {0, 0}},
        {"vector shorter than the image", 20, 10, 199, 4, {1, 1}},
        {"vector without storage", 20, 10, 0, 4, {1, 1}},
        {"one negative margin leaving a zero width", 8, 10, 80, 4, {-1, 1}},
        {"infinite factors leave no grid", 20, 10, 200, 4, {INFINITY, INFINITY}},
    };
    for (const Case& c : cases) {
        Image pixels = ShapeImage(20, 10);
        pixels.resize(c.words);
        if (c.words == 0)
            pixels.shrink_to_fit();
        // Taken after the resize and the shrink, so that the test's own changes to the vector are
        // not counted against Glow.
        const VectorSnapshot before(pixels);
        const EffectOffset offset =
            RunGlow(pixels, c.width, c.height, s_Blue, c.radius, s_Shape, c.scale);
        EXPECT_TRUE(before.Unchanged(pixels, 20, c.name));
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
    }
}

// Sizes, offsets, grids and radii are the worked numbers, not recomputed from the formulas.
TEST(GlowTest, BuildsTheGlowOnTheGridThePixelScaleChooses) {
    const int width = 100, height = 50;
    const uint32_t blue = 0xFF0000FFu;
    struct Case {
        const char* name;
        float radius;
        std::pair<float, float> scale;
        Image expected;
        Layout out;
        EffectOffset offset;
    };
    const Image image = ShapeImage(width, height);
    // The offset is minus the sum of shape position and margin. For scale (2, 2) and radius 10 the
    // margin is 20, so the output is 140 x 90 and the offset is -(3 + 20) = -23 and -(4 + 20) =
    // -24. With scale (-1, 1) and radius 5 the x margin is -5, giving -(3 - 5) = 2. In the radius
    // 0.2 row the margin goes up to 1, but the blur still uses the unrounded 0.2.
    const Case cases[] = {
        {"scale (1, 1): quarter grid 30 x 18",
         10,
         {1, 1},
         ReferenceQuarterGlow(image, width, height, 10, 10, 30, 18, 10 * 0.25f / 3, 10 * 0.25f / 3,
                              blue, {120, 70}),
         {120, 70},
         {-13, -14}},
        {"scale (2, 2): reduced copy 50 x 25, layer 70 x 45",
         10,
         {2, 2},
         ReferenceScaledGlow(image, width, height, 50, 25, 10, 10.0f / 3, blue, {140, 90}),
         {140, 90},
         {-23, -24}},
        {"scale (1.5, 1): quarter grid, margins 15 and 10",
         10,
         {1.5f, 1},
         ReferenceQuarterGlow(image, width, height, 15, 10, 33, 18, 15 * 0.25f / 3, 10 * 0.25f / 3,
                              blue, {130, 70}),
         {130, 70},
         {-18, -14}},
        {"radius 0.2: margins of 1",
         0.2f,
         {1, 1},
         ReferenceQuarterGlow(image, width, height, 1, 1, 26, 13, 0.2f * 0.25f / 3,
                              0.2f * 0.25f / 3, blue, {102, 52}),
         {102, 52},
         {-4, -5}},
        {"scale (3, 2.5): reduced copy 34 x 20, layer 42 x 28",
         4,
         {3, 2.5f},
         ReferenceScaledGlow(image, width, height, 34, 20, 4, 4.0f / 3, blue, {124, 70}),
         {124, 70},
         {-15, -14}},
        {"scale (-1, 1): a negative margin crops the silhouette",
         5,
         {-1, 1},
         ReferenceQuarterGlow(image, width, height, -5, 5, 23, 15, -5 * 0.25f / 3, 5 * 0.25f / 3,
                              blue, {90, 60}),
         {90, 60},
         {2, -9}},
    };
    for (const Case& c : cases) {
        // Glow overwrites its argument, so each case works on its own copy of the shared source.
        Image pixels = image;
        const EffectOffset offset =
            RunGlow(pixels, width, height, s_Blue, c.radius, s_Shape, c.scale);
        EXPECT_EQ(pixels.size(), size_t(c.out.outWidth) * c.out.outHeight) << c.name;
        // The result must not keep spare storage: a vector that had merely grown with reserve left
        // over would fail here.
        EXPECT_EQ(pixels.capacity(), pixels.size()) << c.name;
        EXPECT_TRUE(SamePixels(c.expected, pixels, c.out.outWidth, c.name));
        EXPECT_EQ(offset.x, c.offset.x) << c.name;
        EXPECT_EQ(offset.y, c.offset.y) << c.name;
        // The case must show a soft edge, or the comparison proves little.
        bool soft = false;
        // Looks for at least one alpha from 1 to 199. Fully clear or nearly opaque pixels alone
        // would not show that any blurring took place.
        for (uint32_t word : pixels)
            soft |= (word >> 24) > 0 && (word >> 24) < 200;
        EXPECT_TRUE(soft) << c.name;
    }
}

TEST(GlowTest, PaintsOnlyTheGlowColourWithProductsShiftedByEight) {
    const int width = 60, height = 40;
    struct Case {
        const char* name;
        Color color;
        std::pair<float, float> scale;
        int outWidth, outHeight;
        uint32_t strongest;
    };
    // The strongest alpha is the colour's alpha times 255, shifted right by eight: 255 * 255 =
    // 65025 gives 254, and 128 * 255 = 32640 gives 127. Dividing by 255 would give 255 and 128
    // instead.
    const Case cases[] = {
        {"opaque colour, quarter grid", Color(255, 0, 0, 255), {1, 1}, 66, 46, 254},
        {"opaque colour, scaled grid", Color(255, 0, 0, 255), {2, 2}, 72, 52, 254},
        {"colour of alpha 128", Color(128, 10, 20, 30), {1, 1}, 66, 46, 127},
    };
    for (const Case& c : cases) {
        // Red differs from each glow colour, so any source colour leaking into the result would be
        // noticed.
        Image pixels(width * height, 0xFFFF0000u); // an opaque red rectangle
        RunGlow(pixels, width, height, c.color, 3, s_Shape, c.scale);
        ASSERT_EQ(pixels.size(), size_t(c.outWidth) * c.outHeight) << c.name;
        const uint32_t rgb =
            uint32_t(c.color.GetR()) << 16 | uint32_t(c.color.GetG()) << 8 | c.color.GetB();
        uint32_t strongest = 0;
        for (uint32_t word : pixels) {
            // The colour channels must match exactly in every pixel, even where alpha is 0, so
            // they are not multiplied by alpha.
            ASSERT_EQ(word & 0xFFFFFFu, rgb) << c.name << ": " << QuorTest::Hex(word);
            strongest = std::max(strongest, word >> 24);
        }
        EXPECT_EQ(strongest, c.strongest) << c.name;
        // The shape's centre lies under the full layer.
        const size_t centre = size_t(c.outHeight / 2) * c.outWidth + c.outWidth / 2;
        EXPECT_EQ(pixels[centre] >> 24, c.strongest) << c.name;
    }
}

TEST(GlowTest, SizesBeyondAnIntImageThrowWithTheVectorUntouched) {
    struct Case {
        const char* name;
        float radius;
        std::pair<float, float> scale;
    };
    // In the first row the margin is 30000, so the output is 60020 x 60010 = 3,601,800,200 pixels,
    // above 2,147,483,647 although each side fits an int. In the last row the width is 20 - 2 * 15
    // = -10; a negative width throws, while a width of exactly 0 is refused quietly.
    const Case cases[] = {
        {"output above INT32_MAX pixels", 30000, {1, 1}},
        {"margin at the int limit", 1e30f, {1, 1}},
        {"scaled-grid layer beyond the int limit", 1e30f, {2, 2}},
        {"one negative margin leaving a negative width", 15, {-1, 1}},
    };
    for (const Case& c : cases) {
        Image pixels = ShapeImage(20, 10);
        // The vector must still hold the source after the exception, so a caller that catches it
        // can go on using the image.
        const VectorSnapshot before(pixels);
        EXPECT_THROW(RunGlow(pixels, 20, 10, s_Blue, c.radius, s_Shape, c.scale), std::bad_alloc)
            << c.name;
        EXPECT_TRUE(before.Unchanged(pixels, 20, c.name));
    }
}

TEST(GlowTest, AnOffsetBeyondTheIntRangeWrapsInsteadOfOverflowing) {
    Image pixels = ShapeImage(20, 10);
    // With a margin of 2, the sum 2 + INT_MAX is 2147483649; its negation wraps by 2^32 to
    // 2147483647, which is INT_MAX. For y, 2 + INT_MIN negates to 2147483646 without wrapping at
    // that step.
    const RectImpl<int> farOut{true, INT_MAX, INT_MIN, 20, 10};
    const EffectOffset offset = RunGlow(pixels, 20, 10, s_Blue, 2, farOut, {1, 1});
    // -(2 + INT_MAX) and -(2 + INT_MIN) in 32-bit two's complement.
    EXPECT_EQ(offset.x, INT_MAX);
    EXPECT_EQ(offset.y, INT_MAX - 1);
}

TEST(GlowTest, ReadsOnlyTheImageOfALongerVector) {
    const int width = 24, height = 16;
    const Image image = ShapeImage(width, height);
    Image pixels = image;
    // The 50 extra words are opaque white, so reading them as pixels would add alpha that the
    // expected image, built from the exact-length source, does not have.
    pixels.resize(image.size() + 50, 0xFFFFFFFFu);
    RunGlow(pixels, width, height, s_Blue, 4, s_Shape, {1, 1});
    const Image expected = ReferenceQuarterGlow(image, width, height, 4, 4, 8, 6, 4 * 0.25f / 3,
                                                4 * 0.25f / 3, 0xFF0000FFu, {32, 24});
    EXPECT_TRUE(SamePixels(expected, pixels, 32));
}

} // namespace
