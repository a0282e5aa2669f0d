// The inner shadow: a hard-edged shadow checked word for word, the displacement's truncation, the
// layers of both paths against a step-by-step referee built from the kernels (sizes, margins,
// displacements and radii written out as numbers), transparent pixels, the refusals, and values
// far outside the int range.

#include "color/Color.h"
#include "imageeffect/Effector.h"
#include "shape/ImageEffect.h"
#include "shape/ImageEffectUtil.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"
#include "support/VectorSnapshot.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

using Quor::ImageEffect::Effector;
using Quor::Shape::Render::Color;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::ImageEffectUtil;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using QuorTest::Bytes;
using QuorTest::SamePixels;
using QuorTest::ShapeImage;
using QuorTest::VectorSnapshot;
using Image = std::vector<uint32_t>;

namespace {

EffectOffset RunInnerShadow(Image& pixels, unsigned width, unsigned height, Color color,
                            float blurRadius, float direction, float distance,
                            std::pair<float, float> scale) {
    ImageEffect effect;
    return effect.InnerShadow(pixels, width, height, color, blurRadius, Degree(direction), distance,
                              scale);
}

// The shared finish of the recipe: the layer (lw x lh, image area at (mx, my)) masked by the
// image and composited over a copy of it.
Image ReferenceFinish(Image image, int width, int height, Image layer, int lw, int lh, int mx,
                      int my) {
    Effector::MaskAlphaImage(layer.data(), lw, lh, image.data(), width, height, mx, my);
    Image result = image;
    Effector::BlendNormal(Bytes(result), width, height, RectImpl<int>{true, 0, 0, width, height},
                          Bytes(layer), lw, lh, RectImpl<int>{true, mx, my, lw, lh});
    return result;
}

struct FullSizeRecipe {
    int mx, my, dx, dy;
    int qw, qh; // 0: no blur
    float blurX, blurY;
};

// The full-size recipe: layer at full size with the silhouette moved by (-dx, -dy), its alpha
// blurred on a quarter copy, enlarged back, then the finish.
Image ReferenceFullSize(Image image, int width, int height, uint32_t color, FullSizeRecipe r) {
    const int lw = width + 2 * r.mx, lh = height + 2 * r.my;
    Image layer(size_t(lw) * lh, 0u);
    Effector::CopyInverseAlphaImage(layer.data(), lw, lh, image.data(), width, height, r.mx - r.dx,
                                    r.my - r.dy, color);
    if (r.qw > 0) {
        Image quarter(size_t(r.qw) * r.qh, 0u);
        ImageEffectUtil::ResampleImage(Bytes(quarter), r.qw, r.qh, Bytes(layer), lw, lh);
        Effector::BlurAlpha(quarter.data(), quarter.data(), r.qw, r.qh, r.blurX, r.blurY);
        ImageEffectUtil::ResampleImage(Bytes(layer), lw, lh, Bytes(quarter), r.qw, r.qh);
    }
    return ReferenceFinish(image, width, height, layer, lw, lh, r.mx, r.my);
}

struct ScaledGridRecipe {
    int sw, sh, m, dx, dy;
    float blur;
    int bx, by;
};

// The scaled-grid recipe: reduced copy, layer on the grid with margin m, blur, enlarged to the
// full layer with margins (bx, by), then the finish.
Image ReferenceScaledGrid(Image image, int width, int height, uint32_t color, ScaledGridRecipe r) {
    Image reduced(size_t(r.sw) * r.sh, 0u);
    ImageEffectUtil::ResampleImage(Bytes(reduced), r.sw, r.sh, Bytes(image), width, height);
    const int gw = r.sw + 2 * r.m, gh = r.sh + 2 * r.m;
    Image grid(size_t(gw) * gh, 0u);
    Effector::CopyInverseAlphaImage(grid.data(), gw, gh, reduced.data(), r.sw, r.sh, r.m - r.dx,
                                    r.m - r.dy, color);
    if (r.m > 0)
        Effector::BlurAlpha(grid.data(), grid.data(), gw, gh, r.blur, r.blur);
    const int lw = width + 2 * r.bx, lh = height + 2 * r.by;
    Image layer(size_t(lw) * lh, 0u);
    ImageEffectUtil::ResampleImage(Bytes(layer), lw, lh, Bytes(grid), gw, gh);
    return ReferenceFinish(image, width, height, layer, lw, lh, r.bx, r.by);
}

const Color s_Black(255, 0, 0, 0);

// An opaque square of one colour.
Image Square(int side, uint32_t word) {
    return Image(size_t(side) * side, word);
}

// The hard shadow of an opaque square in opaque black, radius 0, at scale (1, 1): pixel (x, y)
// is in the shadow when (x + dx, y + dy) leaves the square. Shadow pixels become opaque black;
// the others lose one level per colour byte, (255 x d) >> 8.
Image HardShadowOfSquare(int side, uint32_t word, int dx, int dy) {
    Image expected(size_t(side) * side);
    const auto dim = [](uint32_t w, int shift) { return ((255u * ((w >> shift) & 0xFFu)) >> 8); };
    const uint32_t dimmed = 0xFF000000u | dim(word, 16) << 16 | dim(word, 8) << 8 | dim(word, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool shadowed = x + dx < 0 || x + dx >= side || y + dy < 0 || y + dy >= side;
            expected[size_t(y) * side + x] = shadowed ? 0xFF000000u : dimmed;
        }
    return expected;
}

TEST(InnerShadowTest, HardShadowOfASquareWordForWord) {
    // Margins 0, displacement (3, 0): columns 7-9 take the shadow (alpha 254 after the mask:
    // (d x 1 + 0 x 254) >> 8 = 0 per byte, alpha kept 255); columns 0-6 lie under a transparent
    // layer pixel: 0x80 -> 0x7F, 0xC0 -> 0xBF, 0xFF -> 0xFE.
    Image pixels = Square(10, 0xFF80C0FFu);
    const EffectOffset offset = RunInnerShadow(pixels, 10, 10, s_Black, 0.0f, 0.0f, 3.0f, {1, 1});
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(offset.y, 0);
    Image expected(100, 0xFF7FBFFEu);
    for (int y = 0; y < 10; ++y)
        for (int x = 7; x < 10; ++x)
            expected[size_t(y) * 10 + x] = 0xFF000000u;
    EXPECT_TRUE(SamePixels(expected, pixels, 10, "square, direction 0, distance 3"));
    EXPECT_EQ(pixels.size(), 100u);
}

TEST(InnerShadowTest, DisplacementIsTruncatedTowardZero) {
    struct Case {
        const char* name;
        float direction, distance;
        std::pair<float, float> scale;
        int dx, dy;
    };
    const Case cases[] = {
        // The sine of the single-precision right angle lies just below 1: 2.999... gives 2.
        {"direction 90, distance 3", 90, 3, {1, 1}, 0, 2},
        {"direction 45, distance 5", 45, 5, {1, 1}, 3, 3},
        // -2.999... truncates to -2, not -3: two columns on the left.
        {"direction 180, distance 3", 180, 3, {1, 1}, -2, 0},
        // The full-size path scales the distance: (int)(2 x 1.5) = 3 columns.
        {"scale (1.5, 1) scales the distance", 0, 2, {1.5f, 1}, 3, 0},
        {"scale (1, 0.5) scales the distance", 90, 5, {1, 0.5f}, 0, 2},
        {"distance 0: no shadow", 30, 0, {1, 1}, 0, 0},
        {"negative distance points the other way", 0, -3, {1, 1}, -3, 0},
    };
    for (const Case& c : cases) {
        Image pixels = Square(10, 0xFF80C0FFu);
        RunInnerShadow(pixels, 10, 10, s_Black, 0.0f, c.direction, c.distance, c.scale);
        EXPECT_TRUE(
            SamePixels(HardShadowOfSquare(10, 0xFF80C0FFu, c.dx, c.dy), pixels, 10, c.name));
    }
}

TEST(InnerShadowTest, FullSizePathFollowsItsRecipe) {
    struct Case {
        const char* name;
        std::pair<float, float> scale;
        float blurRadius, direction, distance;
        FullSizeRecipe recipe;
    };
    // 40 x 28 image. Margins Ceil(radius x factor); quarter grid Ceil((size + 2 margin) / 4) with
    // radii radius x factor / 4; displacement (int)(cos x distance x fx), (int)(distance x sin x
    // fy), the products kept away from whole numbers.
    const Case cases[] = {
        {"scale (1, 1), radius 3", {1, 1}, 3, 30, 5, {3, 3, 4, 2, 12, 9, 0.75f, 0.75f}},
        // Both factors must exceed 1 for the scaled grid.
        {"scale (2, 1), radius 3", {2, 1}, 3, 30, 5, {6, 3, 8, 2, 13, 9, 1.5f, 0.75f}},
        {"scale (1, 3), radius 2.5", {1, 3}, 2.5f, 300, 5, {3, 8, 2, -12, 12, 11, 0.625f, 1.875f}},
        // A radius in (-1, 0) gives margins 0 and no blur: the hard-edged shadow.
        {"radius -0.5", {1, 1}, -0.5f, 30, 5, {0, 0, 4, 2, 0, 0, 0, 0}},
        {"radius 0", {1, 1}, 0, 210, 7, {0, 0, -6, -3, 0, 0, 0, 0}},
        // Both factors negative with a negative radius: positive margins, the shadow mirrored.
        {"scale (-1, -1), radius -2", {-1, -1}, -2, 0, 4, {2, 2, -4, 0, 11, 8, 0.5f, 0.5f}},
    };
    const Color color(200, 10, 20, 30);
    const Image input = ShapeImage(40, 28);
    for (const Case& c : cases) {
        Image pixels = input;
        const EffectOffset offset =
            RunInnerShadow(pixels, 40, 28, color, c.blurRadius, c.direction, c.distance, c.scale);
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
        EXPECT_TRUE(SamePixels(ReferenceFullSize(input, 40, 28, 0xC80A141Eu, c.recipe), pixels, 40,
                               c.name));
    }
}

TEST(InnerShadowTest, ScaledGridPathFollowsItsRecipe) {
    struct Case {
        const char* name;
        int width, height;
        std::pair<float, float> scale;
        float blurRadius, direction, distance;
        ScaledGridRecipe recipe;
    };
    // Reduced copy Ceil(size / factor), grid margin Ceil(radius), the unscaled distance and
    // radius on the grid, full-layer margins Ceil(radius x factor).
    const Case cases[] = {
        // Reduced 50 x 30, grid layer 58 x 38 blurred by 4, full layer 116 x 76 from (8, 8).
        {"100 x 60 at (2, 2), radius 4", 100, 60, {2, 2}, 4, 30, 5, {50, 30, 4, 4, 2, 4, 8, 8}},
        {"41 x 29 at (3, 1.5), radius 2.5",
         41,
         29,
         {3, 1.5f},
         2.5f,
         120,
         3,
         {14, 20, 3, -1, 2, 2.5f, 8, 4}},
        // A grid margin of 1: a short blur that still runs.
        {"40 x 28 at (2, 2.5), radius 0.6",
         40,
         28,
         {2, 2.5f},
         0.6f,
         60,
         3,
         {20, 12, 1, 1, 2, 0.6f, 2, 2}},
        // A radius of -0.4 still gives grid margin 0 and full margins Ceil(-0.8) = 0: no blur.
        {"radius -0.4 at (2, 2)", 40, 28, {2, 2}, -0.4f, 0, 3, {20, 14, 0, 3, 0, 0, 0, 0}},
    };
    const Color color(255, 90, 0, 200);
    for (const Case& c : cases) {
        const Image input = ShapeImage(c.width, c.height);
        Image pixels = input;
        const EffectOffset offset = RunInnerShadow(pixels, c.width, c.height, color, c.blurRadius,
                                                   c.direction, c.distance, c.scale);
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
        EXPECT_TRUE(SamePixels(ReferenceScaledGrid(input, c.width, c.height, 0xFF5A00C8u, c.recipe),
                               pixels, c.width, c.name));
    }
}

TEST(InnerShadowTest, TransparentPixelsTakeTheShadowColourWithAlphaZero) {
    const Image input = ShapeImage(30, 24);
    const std::pair<float, float> scales[] = {{1, 1}, {2, 2}, {2, 1}};
    for (const auto& scale : scales) {
        Image pixels = input;
        RunInnerShadow(pixels, 30, 24, Color(128, 1, 2, 3), 2.0f, 45, 4, scale);
        const std::string name = "scale " + std::to_string(scale.first);
        int opaqueShadowed = 0;
        for (size_t i = 0; i < input.size(); ++i) {
            if (input[i] >> 24 == 0)
                EXPECT_EQ(pixels[i], 0x00010203u) << name << ", pixel " << i;
            else
                opaqueShadowed += pixels[i] != input[i];
        }
        EXPECT_GT(opaqueShadowed, 0) << name;
    }
}

TEST(InnerShadowTest, ImageKeepsItsSizeAndOnlyItsOwnWordsAreRead) {
    // A longer vector is read as width x height words; the result holds exactly that many.
    Image pixels = Square(10, 0xFF80C0FFu);
    pixels.resize(130, 0xFFFFFFFFu);
    RunInnerShadow(pixels, 10, 10, s_Black, 0.0f, 0.0f, 3.0f, {1, 1});
    EXPECT_EQ(pixels.size(), 100u);
    EXPECT_TRUE(SamePixels(HardShadowOfSquare(10, 0xFF80C0FFu, 3, 0), pixels, 10, "longer vector"));
}

TEST(InnerShadowTest, RefusalsLeaveTheVectorAsItWas) {
    struct Case {
        const char* name;
        unsigned width, height;
        size_t words;
        float blurRadius;
        std::pair<float, float> scale;
    };
    const Case cases[] = {
        {"width 0", 0, 8, 64, 2, {1, 1}},
        {"height 0", 8, 0, 64, 2, {1, 1}},
        {"no storage", 8, 8, 0, 2, {1, 1}},
        {"fewer words than width x height", 8, 8, 63, 2, {1, 1}},
        {"radius -1: both margins -1", 8, 8, 64, -1, {1, 1}},
        {"radius -0.5 at (2, 2): grid margin 0, full margins -1", 8, 8, 64, -0.5f, {2, 2}},
        {"radius -1 at (2, 2): grid margin -1", 8, 8, 64, -1, {2, 2}},
        {"negative x factor: x margin -2", 8, 8, 64, 2, {-1, 1}},
        {"negative y factor: y margin -4", 8, 8, 64, 2, {1, -2}},
        {"positive radius, both factors negative", 8, 8, 64, 2, {-1, -1}},
        {"an infinite factor: no reduced copy",
         8,
         8,
         64,
         2,
         {std::numeric_limits<float>::infinity(), 2}},
    };
    for (const Case& c : cases) {
        Image pixels(c.words, 0xFF336699u);
        if (c.words == 0)
            pixels.shrink_to_fit();
        const VectorSnapshot before(pixels);
        const EffectOffset offset =
            RunInnerShadow(pixels, c.width, c.height, s_Black, c.blurRadius, 30, 3, c.scale);
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
        EXPECT_TRUE(before.Unchanged(pixels, 8, c.name));
    }
}

TEST(InnerShadowTest, ValuesBeyondTheIntRange) {
    // A distance far beyond the int range saturates: the silhouette leaves the layer and the
    // whole square is shadowed; NaN moves nothing.
    struct Case {
        const char* name;
        float distance;
        std::pair<float, float> scale;
        int dx, dy;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"distance 1e30", 1e30f, {1, 1}, 1000, 0},
        {"distance -1e30", -1e30f, {1, 1}, -1000, 0},
        {"distance 1e30 on the scaled grid", 1e30f, {2, 2}, 1000, 0},
        {"distance +inf", inf, {1, 1}, 1000, 0},
        {"distance NaN", std::nanf(""), {1, 1}, 0, 0},
        {"NaN factor: full-size path, no move", 3, {std::nanf(""), 1}, 0, 0},
    };
    for (const Case& c : cases) {
        Image pixels = Square(10, 0xFF80C0FFu);
        RunInnerShadow(pixels, 10, 10, s_Black, 0.0f, 0.0f, c.distance, c.scale);
        EXPECT_TRUE(
            SamePixels(HardShadowOfSquare(10, 0xFF80C0FFu, c.dx, c.dy), pixels, 10, c.name));
    }
}

TEST(InnerShadowTest, LayersThatCannotBeCountedThrowWithTheVectorUnchanged) {
    // A radius whose margins make the layer count exceed INT32_MAX.
    struct Case {
        const char* name;
        float blurRadius;
        std::pair<float, float> scale;
    };
    const Case cases[] = {
        {"full size, radius 1e6", 1e6f, {1, 1}},
        {"scaled grid, radius 1e6", 1e6f, {2, 2}},
        {"full size, radius +inf", std::numeric_limits<float>::infinity(), {1, 1}},
    };
    for (const Case& c : cases) {
        Image pixels = Square(10, 0xFF80C0FFu);
        const VectorSnapshot before(pixels);
        EXPECT_THROW(RunInnerShadow(pixels, 10, 10, s_Black, c.blurRadius, 0, 3, c.scale),
                     std::bad_alloc)
            << c.name;
        EXPECT_TRUE(before.Unchanged(pixels, 10, c.name));
    }
}

} // namespace
