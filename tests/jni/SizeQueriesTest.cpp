// The size queries against the output sizes of the effects they describe, their worked values,
// their behaviour at the int limits, and GetOuterShadowRect against the placement rectangle.

#include "jni/ImageEffects.h"

#include "color/Color.h"
#include "shape/ImageEffect.h"
#include "shape/ImageEffectUtil.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

extern "C" {
// These six exported entry points are declared by hand so that the test can call them as ordinary
// functions. With C linkage the symbol name carries no parameter types, so each list must match
// its definition exactly: a wrong or missing parameter would still link, and the arguments would
// then be misread.
jint Java_com_quorsoft_TestImageEffects_ImageEffects_GetGlowWidth(JNIEnv*, jclass, jint, jint, jint,
                                                                  jint, jfloat);
jint Java_com_quorsoft_TestImageEffects_ImageEffects_GetGlowHeight(JNIEnv*, jclass, jint, jint,
                                                                   jint, jint, jfloat);
jint Java_com_quorsoft_TestImageEffects_ImageEffects_GetOuterShadowWidth(JNIEnv*, jclass, jint,
                                                                         jint, jfloat, jfloat,
                                                                         jfloat, jfloat, jfloat,
                                                                         jfloat, jfloat);
jint Java_com_quorsoft_TestImageEffects_ImageEffects_GetOuterShadowHeight(JNIEnv*, jclass, jint,
                                                                          jint, jfloat, jfloat,
                                                                          jfloat, jfloat, jfloat,
                                                                          jfloat, jfloat);
jint Java_com_quorsoft_TestImageEffects_ImageEffects_GetReflectionWidth(JNIEnv*, jclass, jint, jint,
                                                                        jfloat, jfloat, jfloat,
                                                                        jfloat, jfloat, jfloat,
                                                                        jfloat);
// The one form here with eight floats: endPos comes straight after the two sides and pushes the
// scale, skew, blur and pixel scale one place back.
jint Java_com_quorsoft_TestImageEffects_ImageEffects_GetReflectionHeight(JNIEnv*, jclass, jint,
                                                                         jint, jfloat, jfloat,
                                                                         jfloat, jfloat, jfloat,
                                                                         jfloat, jfloat, jfloat);
}

using Quor::Shape::Render::Color;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::ImageEffectUtil;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Type::RectImpl;
using Quor::Util::Degree;

namespace {

using Words = std::vector<unsigned int>;

// The queries take no JNI environment or class: they are called here with null ones.
int JavaGlowWidth(int w, int h, float r) {
    // The position is fixed at (0, 0), since it takes no part in the size; GlowSizes varies it for
    // the flat form.
    return Java_com_quorsoft_TestImageEffects_ImageEffects_GetGlowWidth(nullptr, nullptr, 0, 0, w,
                                                                        h, r);
}
int JavaGlowHeight(int w, int h, float r) {
    return Java_com_quorsoft_TestImageEffects_ImageEffects_GetGlowHeight(nullptr, nullptr, 0, 0, w,
                                                                         h, r);
}
int JavaReflectionHeight(int w, int h, float endPos, float blur, float psy) {
    // In order after endPos: scales 1 and 1, skews 0 and 0, the blur, then the horizontal pixel
    // scale fixed at 1 before psy.
    return Java_com_quorsoft_TestImageEffects_ImageEffects_GetReflectionHeight(
        nullptr, nullptr, w, h, endPos, 1.0f, 1.0f, 0.0f, 0.0f, blur, 1.0f, psy);
}

// Transform parameters of one query call.
struct Transform {
    // The order is that of the queries' trailing parameters, and the brace lists in the tests
    // depend on it: {1, 1, 45, 0, 0, 1, 1} is a horizontal skew of 45 degrees with no blur.
    // Reordering the fields would silently change what those cases mean.
    float scaleX, scaleY, skewX, skewY, blur, psx, psy;
};

std::string Describe(int w, int h, const Transform& t) {
    return std::to_string(w) + "x" + std::to_string(h) + " scale " + std::to_string(t.scaleX) +
           "," + std::to_string(t.scaleY) + " skew " + std::to_string(t.skewX) + "," +
           std::to_string(t.skewY) + " blur " + std::to_string(t.blur) + " px " +
           std::to_string(t.psx) + "," + std::to_string(t.psy);
}

// Every query form of the outer-shadow size, which must all agree.
void ExpectShadowSize(int w, int h, const Transform& t, int width, int height) {
    // Built once and attached to all six checks, so that a failure names the parameters as well as
    // the numbers.
    const std::string what = Describe(w, h, t);
    EXPECT_EQ(GetOuterShadowWidth(w, h, t.scaleX, t.scaleY, t.skewX, t.skewY, t.blur, t.psx, t.psy),
              width)
        << what;
    EXPECT_EQ(
        GetOuterShadowHeight(w, h, t.scaleX, t.scaleY, t.skewX, t.skewY, t.blur, t.psx, t.psy),
        height)
        << what;
    // Only the width has a reflection twin here: it takes the same parameters as the shadow's,
    // while the reflection height also takes endPos and is tested apart.
    EXPECT_EQ(GetReflectionWidth(w, h, t.scaleX, t.scaleY, t.skewX, t.skewY, t.blur, t.psx, t.psy),
              width)
        << what;
    EXPECT_EQ(
        Java_com_quorsoft_TestImageEffects_ImageEffects_GetOuterShadowWidth(
            nullptr, nullptr, w, h, t.scaleX, t.scaleY, t.skewX, t.skewY, t.blur, t.psx, t.psy),
        width)
        << what;
    EXPECT_EQ(
        Java_com_quorsoft_TestImageEffects_ImageEffects_GetOuterShadowHeight(
            nullptr, nullptr, w, h, t.scaleX, t.scaleY, t.skewX, t.skewY, t.blur, t.psx, t.psy),
        height)
        << what;
    EXPECT_EQ(
        Java_com_quorsoft_TestImageEffects_ImageEffects_GetReflectionWidth(
            nullptr, nullptr, w, h, t.scaleX, t.scaleY, t.skewX, t.skewY, t.blur, t.psx, t.psy),
        width)
        << what;
}

// An opaque image with a transparent corner, so that every effect has something to draw.
Words Image(int w, int h) {
    // The alpha is the top byte of a word. The cast makes the product a size_t before it is
    // formed, and the image must have at least one pixel, because the next line writes word 0.
    Words image(static_cast<std::size_t>(w) * h, 0xFF2050A0);
    image[0] = 0x00000000;
    return image;
}

// A valid rectangle at (3, 4) with no extent. The effects that receive it are checked for image
// size alone, and their returned offsets are dropped.
const RectImpl<int> s_Rect = {true, 3, 4, 0, 0};

} // namespace

TEST(SizeQueriesTest, GlowSizes) {
    struct Case {
        int w, h;
        float radius;
        int width, height;
    };
    // Each side grows by twice the radius rounded up: 2.5 gives a margin of 3 and 100 + 6 = 106,
    // the same as a radius of exactly 3. A negative radius shrinks the side, so -2 gives 100 - 4 =
    // 96, and NaN counts as no margin.
    const Case cases[] = {
        {100, 50, 2.5f, 106, 56},  {100, 50, 3.0f, 106, 56}, {100, 50, 0.0f, 100, 50},
        {100, 50, -0.5f, 100, 50}, // Ceil(-0.5) is 0
        {100, 50, -2.0f, 96, 46},  {0, 0, 1.2f, 4, 4},       {100, 50, NAN, 100, 50},
    };
    for (const Case& c : cases) {
        // The position must not affect the size, so the same result is expected at zero, negative
        // and large coordinates.
        for (int x : {0, -7, 1000}) {
            EXPECT_EQ(GetGlowWidth(x, -x, c.w, c.h, c.radius), c.width) << c.radius;
            EXPECT_EQ(GetGlowHeight(x, x, c.w, c.h, c.radius), c.height) << c.radius;
        }
        EXPECT_EQ(JavaGlowWidth(c.w, c.h, c.radius), c.width) << c.radius;
        EXPECT_EQ(JavaGlowHeight(c.w, c.h, c.radius), c.height) << c.radius;
    }
}

// Sums that leave the int range saturate instead of wrapping.
TEST(SizeQueriesTest, GlowSizesSaturate) {
    // INT_MAX + 2 x 10 stops at INT_MAX.
    EXPECT_EQ(GetGlowWidth(0, 0, INT_MAX, 1, 10.0f), INT_MAX);
    // The near miss: INT_MAX - 3 + 2 still fits, so it must come out exact and not be clamped
    // early.
    EXPECT_EQ(GetGlowHeight(0, 0, 1, INT_MAX - 3, 1.0f), INT_MAX - 1);
    // Here the radius itself is beyond the int range, so the margin has to be limited before it is
    // added, not just the sum.
    EXPECT_EQ(GetGlowWidth(0, 0, 5, 1, 1e30f), INT_MAX);
    // The lower end mirrors the upper: INT_MIN - 20 stays at INT_MIN.
    EXPECT_EQ(GetGlowWidth(0, 0, INT_MIN, 1, -10.0f), INT_MIN);
    EXPECT_EQ(GetGlowHeight(0, 0, 1, 5, -1e30f), INT_MIN);
    EXPECT_EQ(JavaGlowWidth(INT_MAX, 1, INFINITY), INT_MAX);
}

TEST(SizeQueriesTest, OuterShadowSizes) {
    struct Case {
        Transform t;
        int width, height;
    };
    // The margin is rounded up after the pixel scale is applied: blur 2.5 at vertical scale 2
    // gives 5 and 50 + 10 = 60, where rounding first would give 6 and 62. A skew keeps the length
    // of the slanted side: at 45 degrees the height becomes 50 x cos 45 = 35.36 and the width 100
    // + 50 x sin 45 = 135.36. Mirroring by -1 leaves the size alone.
    const Case cases[] = {
        {{1, 1, 0, 0, 0, 1, 1}, 100, 50},    {{1, 1, 0, 0, 2.5f, 1, 2}, 106, 60},
        {{-1, 1, 0, 0, 0, 1, 1}, 100, 50},   {{0.5f, 0.5f, 0, 0, 0, 1, 1}, 50, 25},
        {{1, 1, 45, 0, 0, 1, 1}, 136, 36},   // 135.36 and 35.36 rounded up
        {{1, 1, 0, 0, -2.5f, 1, 1}, 96, 46}, // a negative blur shrinks: Ceil(-2.5) is -2
    };
    for (const Case& c : cases)
        ExpectShadowSize(100, 50, c.t, c.width, c.height);
}

TEST(SizeQueriesTest, ReflectionHeights) {
    struct Case {
        int h;
        float endPos, blur, psy;
        int java, flat;
    };
    // The two forms part in two ways. The Java one ignores the blur and keeps the sign, so endPos
    // -0.5 gives -25; the flat one adds the blur margins first and stops at 0, so blur -30 makes
    // 50 - 60 = -10 and then 0. Neither rounds up as the shadow sizes do: 50 x 0.35 gives 17, not
    // 18.
    const Case cases[] = {
        {50, 0.5f, 0.0f, 1.0f, 25, 25},
        {50, 0.5f, 2.0f, 1.0f, 25, 27}, // the flat one has the margins: (50 + 4) x 0.5
        {50, 0.35f, 0.0f, 1.0f, 17, 17},
        {50, -0.5f, 0.0f, 1.0f, -25, 0},
        {50, 1.0f, -30.0f, 1.0f, 50, 0}, // a negative transformed height gives 0
        {50, NAN, 0.0f, 1.0f, 0, 0},
        {50, 1e30f, 0.0f, 1.0f, INT_MAX, INT_MAX},
        {50, -1e30f, 0.0f, 1.0f, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        // Without a vertical skew the width has no influence on the height, so both widths must
        // give the same rows.
        for (int w : {100, 7}) {
            EXPECT_EQ(JavaReflectionHeight(w, c.h, c.endPos, c.blur, c.psy), c.java) << c.endPos;
            EXPECT_EQ(GetReflectionHeight(w, c.h, c.endPos, 1, 1, 0, 0, c.blur, 1, c.psy), c.flat)
                << c.endPos << " blur " << c.blur;
        }
    }
    // The Java query reads only the height and endPos.
    EXPECT_EQ(Java_com_quorsoft_TestImageEffects_ImageEffects_GetReflectionHeight(
                  nullptr, nullptr, 3, 50, 0.5f, -2, 0.3f, 45, 10, 9, 4, 5),
              25);
}

// The queries answer exactly the sizes that the effects produce: OuterShadow and ReflectionEx
// make W x H images, Glow at pixel scale 1 makes GetGlowWidth x GetGlowHeight, Reflection keeps
// the width and has GetReflectionHeight's (Java) rows.
TEST(SizeQueriesTest, QueriesAgreeWithTheEffects) {
    // Mirrored, shrunk and enlarged factors, mostly uneven between the axes, so that a swapped
    // axis or a lost sign would show in the size.
    const float factors[][2] = {{1, 1},         {-1, 1},       {0.5f, 0.7f},
                                {0.3f, -0.45f}, {1.7f, 1.25f}, {-1.3f, -0.8f}};
    // 355 degrees is the angle -5 written as a positive number: the size has to follow the angle's
    // sine and cosine, not the sign of the value passed.
    const float skews[][2] = {{0, 0}, {45, 0}, {-30, 20}, {10, 355}};
    const float blurs[] = {0.0f, 1.0f, 2.5f};
    // Uneven pixel scales give the axes different blur margins: blur 2.5 at (2.5, 1.5) makes 6.25
    // and 3.75, rounded up to 7 and 4.
    const float scales[][2] = {{1, 1}, {1, 2}, {2.5f, 1.5f}, {0.5f, 0.75f}};
    const int w = 9, h = 6;
    int checked = 0;
    for (const auto& f : factors)
        for (const auto& s : skews)
            for (float blur : blurs)
                for (const auto& p : scales) {
                    const Transform t = {f[0], f[1], s[0], s[1], blur, p[0], p[1]};
                    const std::string what = Describe(w, h, t);
                    // Kept as long so that the product is compared with the cast vector size in
                    // one signed type.
                    const long width = GetOuterShadowWidth(w, h, t.scaleX, t.scaleY, t.skewX,
                                                           t.skewY, t.blur, t.psx, t.psy);
                    const long height = GetOuterShadowHeight(w, h, t.scaleX, t.scaleY, t.skewX,
                                                             t.skewY, t.blur, t.psx, t.psy);
                    const std::pair<float, float> scale(t.psx, t.psy);

                    // The effect replaces the vector's contents and may change its length, so each
                    // call starts from a fresh image.
                    Words shadow = Image(w, h);
                    // The direction of 30 degrees and the distance of 5 only move the shadow. The
                    // size queries have no parameter for them, so the image size must not depend
                    // on them either.
                    ImageEffect().OuterShadow(shadow, w, h, Color(200, 0, 0, 0), blur,
                                              Degree(30.0f), 5.0f, RectAlignStyle::Center, t.scaleX,
                                              t.scaleY, Degree(t.skewX), Degree(t.skewY), false,
                                              s_Rect, scale);
                    EXPECT_EQ(static_cast<long>(shadow.size()), width * height)
                        << "OuterShadow " << what;

                    Words reflection = Image(w, h);
                    ImageEffect().ReflectionEx(reflection, w, h, blur, Degree(90.0f), 2.0f,
                                               RectAlignStyle::Bottom, 0.8f, 0.0f, 0.0f, 1.0f,
                                               Degree(90.0f), t.scaleX, t.scaleY, Degree(t.skewX),
                                               Degree(t.skewY), false, s_Rect, scale);
                    EXPECT_EQ(static_cast<long>(reflection.size()), width * height)
                        << "ReflectionEx " << what;
                    // With endPos 1 the height is not cut down, so the flat reflection query must
                    // equal the shadow height for the same transform.
                    EXPECT_EQ(GetReflectionHeight(w, h, 1.0f, t.scaleX, t.scaleY, t.skewX, t.skewY,
                                                  t.blur, t.psx, t.psy),
                              height)
                        << what;
                    ++checked;
                }
    // Proves that the loops ran through all 288 combinations; a table emptied by mistake would
    // otherwise let the test pass without checking anything.
    EXPECT_EQ(checked, 6 * 4 * 3 * 4);

    // Pixel scale 1 lets the plain radius go to both queries. Radius 0.5 gives a margin of 1, so
    // the 9 x 6 image becomes 11 x 8, or 88 words.
    for (float radius : {0.5f, 1.0f, 2.5f, 4.0f}) {
        Words glow = Image(w, h);
        ImageEffect().Glow(glow, w, h, Color(255, 255, 255, 0), radius, s_Rect, {1.0f, 1.0f});
        EXPECT_EQ(static_cast<long>(glow.size()),
                  static_cast<long>(GetGlowWidth(0, 0, w, h, radius)) *
                      GetGlowHeight(0, 0, w, h, radius))
            << "Glow radius " << radius;
    }

    // On 6 rows these give 2 (from 2.1), 3 and 6 rows.
    for (float endPos : {0.35f, 0.5f, 1.0f}) {
        for (float blur : {0.0f, 2.0f}) {
            Words reflection = Image(w, h);
            ImageEffect().Reflection(reflection, w, h, blur, Degree(90.0f), 0.0f,
                                     RectAlignStyle::Bottom, 1.0f, 0.0f, 0.0f, endPos,
                                     Degree(90.0f), 1.0f, 1.0f, Degree(0.0f), Degree(0.0f), false,
                                     s_Rect, {1.0f, 1.0f});
            // The blur is passed to both the effect and the query, yet the row count must be the
            // same for blur 0 and blur 2.
            const int rows = JavaReflectionHeight(w, h, endPos, blur, 1.0f);
            EXPECT_EQ(static_cast<long>(reflection.size()), static_cast<long>(w) * rows)
                << "Reflection endPos " << endPos << " blur " << blur;
            EXPECT_EQ(GetReflectionWidth(w, h, 1, 1, 0, 0, 0, 1, 1), w);
            // The flat query gets blur 0 on purpose: given the effect's blur of 2 it would answer
            // (6 + 4) x 0.5 = 5 rows at endPos 0.5, while the strip has 3.
            EXPECT_EQ(GetReflectionHeight(w, h, endPos, 1, 1, 0, 0, 0, 1, 1), rows);
        }
    }
}

namespace {

Native::Type::rectf ShadowRect(float blur, float direction, float distance, int align, float sx,
                               float sy, float kx, float ky, float px, float py) {
    // Bounds and anchor are the same 100 x 50 rectangle at the origin, so the expected positions
    // below can be read as plain offsets from (0, 0).
    return GetOuterShadowRect({0, 0, 100, 50}, {0, 0, 100, 50}, blur, direction, distance, align,
                              sx, sy, kx, ky, px, py);
}

// Compares exactly, so it suits only expected values that a float holds without rounding, such as
// 12.5.
void ExpectRect(const Native::Type::rectf& r, float x, float y, float w, float h,
                const std::string& what) {
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.width, w) << what;
    EXPECT_EQ(r.height, h) << what;
}

} // namespace

TEST(SizeQueriesTest, OuterShadowRect) {
    // At full size the shadow covers the anchor whatever the alignment, so only the move along
    // direction 0 remains: x goes to 10 and y stays.
    for (int align : {0, 4, 8})
        ExpectRect(ShadowRect(0, 0, 10, align, 1, 1, 0, 0, 1, 1), 10, 0, 100, 50,
                   "moved by 10, align " + std::to_string(align));
    // The margins are 3 and 2.5 x 2 = 5. They lie on both sides, so the origin moves out by one
    // margin and the size grows by two: -3 and 106, -5 and 60.
    ExpectRect(ShadowRect(2.5f, 0, 0, 0, 1, 1, 0, 0, 1, 2), -3, -5, 106, 60, "blur margins");
    // Half size about the anchor: the centre for -1 and 9 as for 4.
    for (int align : {4, -1, 9})
        ExpectRect(ShadowRect(0, 0, 0, align, 0.5f, 0.5f, 0, 0, 1, 1), 25, 12.5f, 50, 25,
                   "centre anchor, align " + std::to_string(align));
    // The far corner stays fixed, so the half-size shadow starts at 100 - 50 = 50 and 50 - 25 =
    // 25.
    ExpectRect(ShadowRect(0, 0, 0, 8, 0.5f, 0.5f, 0, 0, 1, 1), 50, 25, 50, 25, "bottom right");
    // Distance 10 down in single precision: sinf of the float pi/2 is exactly 1.
    const Native::Type::rectf down = ShadowRect(0, 90, 10, 0, 1, 1, 0, 0, 1, 2);
    // The float nearest pi/2 is not pi/2 itself, so its cosine is a tiny nonzero number and x is
    // only close to 0.
    EXPECT_NEAR(down.x, 0.0f, 1e-5);
    // The distance is multiplied by the vertical pixel scale: 10 x 2 = 20.
    EXPECT_EQ(down.y, 20.0f);
}

// Apart from the single-precision move, the rectangle is ImageEffectUtil::GetRect's.
TEST(SizeQueriesTest, OuterShadowRectFollowsGetRect) {
    // Bounds and anchor differ in position and size, so mixing up the two, or x with y, would
    // change the result.
    const Native::Type::rectf bounds = {-4, 7, 30, 20}, anchor = {10, -3, 16, 9};
    struct Case {
        float blur, direction, distance;
        int align;
        float sx, sy, kx, ky, px, py;
    };
    // Three rows have distance 0, two of them with a nonzero direction that must then have no
    // effect. The last two do move, which selects the looser position check below.
    const Case cases[] = {
        {0, 0, 0, 0, 1, 1, 0, 0, 1, 1},
        {2.5f, 30, 0, 8, -0.7f, 1.3f, 20, -15, 1.5f, 2},
        {1, 200, 0, 3, 0.4f, 0.6f, 355, 10, 1, 1},
        {3, 45, 6, 5, 1.2f, -1, 10, 30, 1, 0.5f},
        {0, 135, 12, 6, 1, 1, -40, 0, 2, 2},
    };
    for (const Case& c : cases) {
        const Native::Type::rectf r =
            GetOuterShadowRect(bounds, anchor, c.blur, c.direction, c.distance, c.align, c.sx, c.sy,
                               c.kx, c.ky, c.px, c.py);
        // The reference takes the same numbers, with the angles wrapped in Degree and the
        // alignment cast to its enum.
        const RectImpl<float> g = ImageEffectUtil::GetRect(
            {true, bounds.x, bounds.y, bounds.width, bounds.height},
            {true, anchor.x, anchor.y, anchor.width, anchor.height}, c.blur, Degree(c.direction),
            c.distance, static_cast<RectAlignStyle>(c.align), c.sx, c.sy, Degree(c.kx),
            Degree(c.ky), {c.px, c.py});
        const std::string what =
            "direction " + std::to_string(c.direction) + " distance " + std::to_string(c.distance);
        EXPECT_EQ(r.width, g.width) << what;
        EXPECT_EQ(r.height, g.height) << what;
        // Without a move the positions must match to the bit. With one, the two sides compute it
        // in different precision, so only a small difference is allowed; the sizes do not involve
        // the move and are compared exactly in both cases.
        if (c.distance == 0) {
            EXPECT_EQ(r.x, g.x) << what;
            EXPECT_EQ(r.y, g.y) << what;
        } else {
            EXPECT_NEAR(r.x, g.x, 1e-4) << what;
            EXPECT_NEAR(r.y, g.y, 1e-4) << what;
        }
    }
}
