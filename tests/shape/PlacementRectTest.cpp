/*
 * Checks where an effect's output rectangle lands, using ImageEffectUtil::GetRect and the two
 * ImageEffect queries for outer shadow and reflection. The tests add one influence at a time to a
 * 100 x 50 image: scaling about an anchor, then the move and the blur margin, then skews. The
 * outer shadow query must agree bit for bit with GetRect at a pixel scale of (1, 1), and the
 * reflection query adds corner rounding and a height cut. No pixels are involved, only rectangle
 * arithmetic.
 */
#include "shape/ImageEffect.h"
#include "shape/ImageEffectUtil.h"

#include "util/Degree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

using Quor::Type::RectImpl;
using Quor::Util::Degree;
using namespace Quor::Shape::Render;

namespace {

const RectImpl<float> s_Image = {true, 0, 0, 100, 50};
const Degree s_None(0.0f);
const std::pair<float, float> s_Unscaled = {1.0f, 1.0f};

// Lets the tables pass plain ints, including values such as 9 or -1 that lie outside the 0 to 8
// loop used for the named anchors.
RectAlignStyle Align(int value) {
    return static_cast<RectAlignStyle>(value);
}

// A tolerance of 0 demands exact floats, which suits the cases whose arithmetic has no rounding
// error. Cases that go through sines and cosines pass a small tolerance instead. The result must
// be marked valid in both modes.
void ExpectRect(const RectImpl<float>& r, float x, float y, float width, float height,
                const std::string& label, float tolerance = 0) {
    EXPECT_TRUE(r.valid) << label;
    if (tolerance == 0) {
        EXPECT_EQ(x, r.x) << label;
        EXPECT_EQ(y, r.y) << label;
        EXPECT_EQ(width, r.width) << label;
        EXPECT_EQ(height, r.height) << label;
    } else {
        EXPECT_NEAR(x, r.x, tolerance) << label;
        EXPECT_NEAR(y, r.y, tolerance) << label;
        EXPECT_NEAR(width, r.width, tolerance) << label;
        EXPECT_NEAR(height, r.height, tolerance) << label;
    }
}

// Stricter than ==: 0.0f and -0.0f count as different, and a NaN equals itself if its bits match.
// The fields are compared one by one because the padding after the bool has no defined content, so
// a memcmp of the whole struct could fail at random.
bool SameBits(const RectImpl<float>& a, const RectImpl<float>& b) {
    return a.valid == b.valid && std::memcmp(&a.x, &b.x, sizeof(float)) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           std::memcmp(&a.width, &b.width, sizeof(float)) == 0 &&
           std::memcmp(&a.height, &b.height, sizeof(float)) == 0;
}

} // namespace

TEST(PlacementRect, HalvedAboutEveryAnchor) {
    // The image is halved about an anchor of a different rectangle, (10, 20, 40, 60): the
    // result's corner is half the anchor.
    const RectImpl<float> shape = {false, 10, 20, 40, 60};
    struct Case {
        int align;
        float anchorX, anchorY;
    };
    // Anchors are edges or midpoints of the shape: Right is (10 + 40, 20 + 60 / 2) = (50, 50). The
    // last four values name no anchor and must act like Center, (30, 50). The shape itself has
    // valid set to false, yet the result must be valid.
    const Case cases[] = {
        {TopLeft, 10, 20},     {Top, 30, 20},   {TopRight, 50, 20},   {Left, 10, 50},
        {Center, 30, 50},      {Right, 50, 50}, {BottomLeft, 10, 80}, {Bottom, 30, 80},
        {BottomRight, 50, 80}, {9, 30, 50},     {255, 30, 50},        {-1, 30, 50},
        {INT32_MIN, 30, 50},
    };
    for (const Case& c : cases) {
        const std::string label = "align " + std::to_string(c.align);
        const RectImpl<float> r = ImageEffectUtil::GetRect(
            s_Image, shape, 0, s_None, 0, Align(c.align), 0.5f, 0.5f, s_None, s_None, s_Unscaled);
        ExpectRect(r, c.anchorX * 0.5f, c.anchorY * 0.5f, 50, 25, label);
        EXPECT_TRUE(SameBits(r, ImageEffect().GetOuterShadowEffectRect(s_Image, shape, 0, s_None, 0,
                                                                       Align(c.align), 0.5f, 0.5f,
                                                                       s_None, s_None)))
            << label;
    }
    // The anchor table itself, on the image.
    ExpectRect(ImageEffectUtil::GetRect(s_Image, s_Image, 0, s_None, 0, BottomRight, 0.5f, 0.5f,
                                        s_None, s_None, s_Unscaled),
               50, 25, 50, 25, "bottom right of the image");
    // The centre (50, 25) is halved to (25, 12.5): GetRect keeps the fraction and does not round
    // the corner.
    ExpectRect(ImageEffectUtil::GetRect(s_Image, s_Image, 0, s_None, 0, Center, 0.5f, 0.5f, s_None,
                                        s_None, s_Unscaled),
               25, 12.5f, 50, 25, "centre of the image");
}

TEST(PlacementRect, MoveAndBlurMargin) {
    struct Case {
        const char* name;
        float blurRadius, direction, distance;
        std::pair<float, float> pixelScale;
        float x, y, width, height;
    };
    // The margin is the radius times the pixel scale, rounded up on each axis: 2.5 gives 3 across
    // and 2.5 x 2 = 5 down, so 100 + 6 by 50 + 10. Rounding up takes -1.5 to -1, which moves the
    // corner in by 1 and removes 2 from each side length.
    const Case cases[] = {
        {"unchanged", 0, 0, 0, {1, 1}, 0, 0, 100, 50},
        {"margin rounded up per axis", 2.5f, 0, 0, {1, 2}, -3, -5, 106, 60},
        {"negative margin shrinks", -1.5f, 0, 0, {1, 1}, 1, 1, 98, 48},
        {"moved right", 0, 0, 10, {1, 1}, 10, 0, 100, 50},
        {"move scaled along x only", 0, 0, 10, {2, 1}, 20, 0, 100, 50},
        {"no pixel scale, no move", 0, 0, 10, {0, 0}, 0, 0, 100, 50},
        {"moved and blurred", 1, 0, 10, {1, 1}, 9, -1, 102, 52},
    };
    for (const Case& c : cases) {
        // With both scales 1 and no skew, the anchor drops out of the result, so each alignment, 9
        // included, must give the same rectangle.
        for (int align = 0; align <= 9; ++align) {
            const RectImpl<float> r = ImageEffectUtil::GetRect(
                s_Image, s_Image, c.blurRadius, Degree(c.direction), c.distance, Align(align), 1, 1,
                s_None, s_None, c.pixelScale);
            ExpectRect(r, c.x, c.y, c.width, c.height,
                       std::string(c.name) + ", align " + std::to_string(align));
        }
    }
    // The cosine of 90 degrees is not exactly 0 in single precision. Times 10 it can leave an x of
    // about -4.4e-7, hence the tolerance.
    const RectImpl<float> down = ImageEffectUtil::GetRect(
        s_Image, s_Image, 0, Degree(90), 10, TopLeft, 1, 1, s_None, s_None, s_Unscaled);
    ExpectRect(down, 0, 10, 100, 50, "moved down", 1e-6f);
    // Only one axis of the pixel scale may be zero for the move to happen.
    const RectImpl<float> half = ImageEffectUtil::GetRect(s_Image, s_Image, 0, Degree(90), 10,
                                                          TopLeft, 1, 1, s_None, s_None, {0, 1});
    ExpectRect(half, 0, 10, 100, 50, "moved down, x scale 0", 1e-6f);

    // This query takes no pixel scale, so 2.5 rounds up to 3 on both axes: 106 x 56.
    ExpectRect(ImageEffect().GetOuterShadowEffectRect(s_Image, s_Image, 2.5f, s_None, 0, Center, 1,
                                                      1, s_None, s_None),
               -3, -3, 106, 56, "outer shadow margin");
}

TEST(PlacementRect, SkewsAreNegated) {
    // skewX 45 becomes 315: the y axis turns towards +x, so the bottom edge slides right by
    // 50 sin 45 and the height shrinks to 50 cos 45.
    const RectImpl<float> r = ImageEffectUtil::GetRect(s_Image, s_Image, 0, s_None, 0, TopLeft, 1,
                                                       1, Degree(45), s_None, s_Unscaled);
    // The width is 100 + 50 sin 45 = 135.355. The corner stays at (0, 0) because the top-left
    // anchor is also the leftmost and topmost point.
    ExpectRect(r, 0, 0, 135.355339f, 35.355339f, "skewX 45", 1e-4f);
    // skewY 30 becomes 330: the right edge rises by 100 sin 30.
    const RectImpl<float> s = ImageEffectUtil::GetRect(s_Image, s_Image, 0, s_None, 0, TopLeft, 1,
                                                       1, s_None, Degree(30), s_Unscaled);
    // The height is 50 + 100 sin 30 = 100 and the width 100 cos 30 = 86.6. The risen right edge is
    // now the top, so y becomes -50 although the anchor has not moved.
    ExpectRect(s, 0, -50, 86.602540f, 100, "skewY 30", 1e-4f);
}

TEST(PlacementRect, OuterShadowFormMatchesAUnitPixelScale) {
    // Values such as 7.3f and 0.1f have no exact float form, so doing the same sums in another
    // order can change the last bit and fail the comparison.
    const float values[][6] = {
        // blurRadius, direction, distance, scaleX, scaleY, skew
        {0, 0, 0, 1, 1, 0},
        {2.5f, 33, 7.3f, 0.8f, -1.2f, 12},
        {-3, 200, 1e-3f, 2, 2, 300},
        {0.1f, 359, -4, -0.5f, 0.3f, 75},
    };
    const RectImpl<float> shape = {true, 3, 4, 30, 17};
    for (const auto& v : values)
        for (int align = 0; align <= 8; ++align) {
            const Degree direction(v[1]), skewX(v[5]), skewY(v[5] * 0.5f);
            const RectImpl<float> a =
                ImageEffectUtil::GetRect(s_Image, shape, v[0], direction, v[2], Align(align), v[3],
                                         v[4], skewX, skewY, s_Unscaled);
            const RectImpl<float> b = ImageEffect().GetOuterShadowEffectRect(
                s_Image, shape, v[0], direction, v[2], Align(align), v[3], v[4], skewX, skewY);
            EXPECT_TRUE(SameBits(a, b)) << "align " << align << ", direction " << v[1];
        }
}

TEST(PlacementRect, ReflectionRoundsTheCornerAndCutsTheHeight) {
    struct Case {
        const char* name;
        RectImpl<float> bounds;
        float blurRadius, endPos;
        float x, y, width, height;
    };
    const Case cases[] = {
        {"half height", s_Image, 0, 0.5f, 0, 0, 100, 25},
        {"corner rounded down", {true, 10.4f, 0, 100, 50}, 0, 0.5f, 10, 0, 100, 25},
        {"half rounded away from zero", {true, -2.5f, 2.5f, 100, 50}, 0, 0.5f, -3, 3, 100, 25},
        // The margin is added before the height is cut: (50 + 4) x 0.5.
        {"margin then cut", s_Image, 2, 0.5f, -2, -2, 104, 27},
        {"share not rounded", s_Image, 0, 0.35f, 0, 0, 100, 50 * 0.35f},
    };
    // The bounds serve as both image and shape, at scale 1 without skew or move, so only the
    // margin, the rounding and the height cut can change them. Cutting before adding the margin
    // would give 25 + 4 = 29 rather than 27.
    for (const Case& c : cases) {
        const RectImpl<float> r = ImageEffect().GetReflectionEffectRect(
            c.bounds, c.bounds, c.blurRadius, s_None, 0, TopLeft, 1, 1, s_None, s_None, c.endPos);
        ExpectRect(r, c.x, c.y, c.width, c.height, c.name);
    }
}
