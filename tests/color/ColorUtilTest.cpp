/*
 * Checks the conversions between byte RGB and CMYK, HSL, float RGB, packed words and greys. RGB is
 * the hub: a CMYK value or a Color must give the same result as the RGB it stands for. Rows of
 * worked values pin the rounding, ties and clamping, and loops over all 256 x 256 x 256 RGB values
 * then show that CMYK and HSL bring back the exact bytes. The grey functions change their argument
 * in place, so their test hands them a copy.
 */
#include "color/ColorUtil.h"

#include "support/ColorValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Quor::Shape::Render::Cmyk;
using Quor::Shape::Render::Color;
using Quor::Shape::Render::ColorUtil;
using Quor::Shape::Render::Hsl;
using Quor::Shape::Render::Rgb;
using Quor::Shape::Render::ScRgb;
using Quor::Util::Degree;
using QuorTest::MakeHsl;

::testing::AssertionResult SameRgb(const Rgb& expected, const Rgb& actual) {
    if (expected == actual)
        return ::testing::AssertionSuccess();
    // The casts to int matter: an unsigned char would be streamed as a character and not as a
    // number.
    return ::testing::AssertionFailure()
           << "expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
           << ") got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ")";
}

// Black is 255 minus the largest channel, and each ink is what remains. For (100, 150, 200), k =
// 255 - 200 = 55, c = 255 - 100 - 55 = 100, m = 255 - 150 - 55 = 50 and y = 0.
TEST(ColorUtilCmyk, ConvertsBothWays) {
    struct Case {
        Rgb rgb;
        Cmyk cmyk;
    } cases[] = {
        {{100, 150, 200}, {100, 50, 0, 55}}, {{0, 0, 0}, {0, 0, 0, 255}},
        {{255, 255, 255}, {0, 0, 0, 0}},     {{255, 0, 0}, {0, 255, 255, 0}},
        {{10, 10, 10}, {0, 0, 0, 245}},      {{200, 30, 200}, {0, 170, 0, 55}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorUtil::ToCmyk(c.rgb), c.cmyk) << int(c.rgb.r) << " " << int(c.rgb.g);
        EXPECT_TRUE(SameRgb(c.rgb, ColorUtil::ToRgb(c.cmyk)));
    }
}

TEST(ColorUtilCmyk, EveryRgbSurvivesTheRoundTrip) {
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const Rgb rgb{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                              static_cast<unsigned char>(b)};
                const Cmyk cmyk = ColorUtil::ToCmyk(rgb);
                // Black takes the whole part common to the three inks, so at least one ink has to
                // be 0. The round trip alone would not notice a split such as k one lower and
                // every ink one higher.
                if (cmyk.c != 0 && cmyk.m != 0 && cmyk.y != 0)
                    FAIL() << "shared black left in the inks of " << r << " " << g << " " << b;
                // A plain if with FAIL reports the first bad colour and leaves the test at once,
                // instead of evaluating an assertion and perhaps printing a failure for each of
                // 16.7 million colours.
                if (ColorUtil::ToRgb(cmyk) != rgb)
                    FAIL() << "round trip of " << r << " " << g << " " << b;
            }
}

TEST(ColorUtilCmyk, InkBeyondFullGivesNoLightInsteadOfWrapping) {
    // 255 - 200 - 100 would wrap to 211 in a byte.
    EXPECT_TRUE(SameRgb({0, 155, 155}, ColorUtil::ToRgb(Cmyk{200, 0, 0, 100})));
    EXPECT_TRUE(SameRgb({0, 0, 0}, ColorUtil::ToRgb(Cmyk{255, 255, 255, 255})));
    // Covers both sides of the limit: green is 255 - 128 - 128 = -1 and clamps to 0, blue is 255 -
    // 127 - 128 = exactly 0, and red keeps 127.
    EXPECT_TRUE(SameRgb({127, 0, 0}, ColorUtil::ToRgb(Cmyk{0, 128, 127, 128})));
    // The getter of a CMYK Color has to follow the same rule: 255 - 128 - 128 = -1 gives 0 in each
    // channel.
    EXPECT_TRUE(SameRgb({0, 0, 0}, Color(9, 128, 128, 128, 128).GetRgb()));
}

TEST(ColorUtilHsl, FromRgb) {
    struct Case {
        const char* name;
        Rgb rgb;
        float hue, sat, lum;
    } cases[] = {
        {"red", {255, 0, 0}, 0.0f, 1.0f, 0.5f},
        {"green", {0, 255, 0}, 120.0f, 1.0f, 0.5f},
        {"blue", {0, 0, 255}, 240.0f, 1.0f, 0.5f},
        // Ties for the maximum: the case whose second channel is not the maximum applies.
        {"yellow", {255, 255, 0}, 60.0f, 1.0f, 0.5f},
        {"cyan", {0, 255, 255}, 180.0f, 1.0f, 0.5f},
        {"magenta", {255, 0, 255}, 300.0f, 1.0f, 0.5f},
        {"grey", {128, 128, 128}, 0.0f, 0.0f, 0.50196081f},
        {"white", {255, 255, 255}, 0.0f, 0.0f, 1.0f},
        {"black", {0, 0, 0}, 0.0f, 0.0f, 0.0f},
        // The negative sector offset is raised by 360 before the * 60, which changes the last
        // bits: directly, the hue would be 0x1.5f6db6p+8.
        {"offset constrained first", {7, 0, 1}, 0x1.5f6ep+8f, 1.0f, 0.0137254903f},
        // 2L = 0.99607843 and 2 - 2L = 1.00392157 on either side of the middle.
        {"dark half", {127, 0, 0}, 0.0f, 1.0f, 0.24901961f},
        {"light half", {255, 128, 128}, 0.0f, 1.0f, 0.75098038f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hsl hsl = ColorUtil::ToHsl(c.rgb);
        // The hue is compared bit for bit, so the order of its float operations matters.
        // Saturation and luminance get the tolerance of EXPECT_FLOAT_EQ, four units in the last
        // place.
        EXPECT_EQ(hsl.GetHue().GetValue(), c.hue);
        EXPECT_FLOAT_EQ(hsl.GetSat(), c.sat);
        EXPECT_FLOAT_EQ(hsl.GetLum(), c.lum);
    }
}

TEST(ColorUtilHsl, CmykAndColourGoThroughTheirRgb) {
    // (100, 150, 200) and the CMYK (100, 50, 0, 55) are the same colour, so the results must match
    // exactly. The alpha of 3 must have no influence.
    const Hsl expected = ColorUtil::ToHsl(Rgb{100, 150, 200});
    EXPECT_EQ(ColorUtil::ToHsl(Cmyk{100, 50, 0, 55}), expected);
    EXPECT_EQ(ColorUtil::ToHsl(Color(3, 100, 50, 0, 55)), expected);
    EXPECT_EQ(ColorUtil::ToHsl(Color(3, 100, 150, 200)), expected);
}

TEST(ColorUtilHsl, ToRgb) {
    struct Case {
        const char* name;
        // The scales multiply saturation and luminance before the conversion: luminance 0.5 with
        // scale 2 is 1, hence white. Rounding goes to the nearest byte: in the "unscaled
        // saturation" row the channels are 0.75 and 0.25, and 191.25 gives 191 while 63.75 gives
        // 64.
        float hue, sat, lum, satScale, lumScale;
        Rgb rgb;
    } cases[] = {
        {"red", 0, 1, 0.5f, 1, 1, {255, 0, 0}},
        {"green", 120, 1, 0.5f, 1, 1, {0, 255, 0}},
        {"blue", 240, 1, 0.5f, 1, 1, {0, 0, 255}},
        {"full turn is red", 360, 1, 0.5f, 1, 1, {255, 0, 0}},
        {"luminance scaled past white clamps", 120, 1, 0.5f, 1, 2, {255, 255, 255}},
        {"saturation scaled to none", 120, 1, 0.5f, 0, 1, {128, 128, 128}},
        {"grey rounds the product in float", 200, 0, 0.3f, 1, 1, {77, 77, 77}},
        {"negative luminance is black", 30, 1, 0.5f, 1, -1, {0, 0, 0}},
        // Saturation 2: the channels reach 1.5 and -0.5 before they clamp.
        {"saturation scaled above 1 clamps", 0, 0.5f, 0.5f, 4, 1, {255, 0, 0}},
        {"unscaled saturation", 0, 0.5f, 0.5f, 1, 1, {191, 64, 64}},
        // Red is 0.4 * (55/60 * 0.2 + 0.9) * 255, a tie at 110.5 that only the fused
        // multiply-add (one rounding) lifts to 111.
        {"fused spread", 65, 0.1f, 0.4f, 1, 1, {111, 112, 92}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            SameRgb(c.rgb, ColorUtil::ToRgb(MakeHsl(c.hue, c.sat, c.lum), c.satScale, c.lumScale)));
    }
}

TEST(ColorUtilHsl, EveryRgbSurvivesTheRoundTrip) {
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const Rgb rgb{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                              static_cast<unsigned char>(b)};
                // Both scales are 1 so that only the conversions can change a byte. Float error on
                // the way through HSL has to stay below half a byte step for the final rounding to
                // restore each channel.
                if (ColorUtil::ToRgb(ColorUtil::ToHsl(rgb), 1.0f, 1.0f) != rgb)
                    FAIL() << "round trip of " << r << " " << g << " " << b;
            }
}

TEST(ColorUtilHsl, NonFiniteInputsStillGiveBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN channel becomes 0; the point is that no conversion of NaN or infinity is undefined.
    EXPECT_TRUE(SameRgb({0, 0, 0}, ColorUtil::ToRgb(MakeHsl(0, nan, nan), 1, 1)));
    // The values 1e30 and -1e30 are finite but, once multiplied up to a channel, far outside the
    // range of a 64-bit integer. A check for NaN and infinity alone would not cover them; the
    // value must be limited before it becomes an integer.
    const float scales[] = {nan, inf, -inf, 1e30f, -1e30f};
    for (float scale : scales) {
        // The results are dropped because only the absence of undefined behaviour matters, which a
        // plain run may not reveal and a sanitizer build can. The next two calls scale one
        // quantity at a time, so that a bad saturation cannot hide a bad luminance.
        ColorUtil::ToRgb(MakeHsl(nan, 0.5f, 0.5f), scale, scale);
        ColorUtil::ToRgb(MakeHsl(90, 1, 0.7f), scale, 1);
        ColorUtil::ToRgb(MakeHsl(90, 1, 0.7f), 1, scale);
    }
}

TEST(ColorUtilScRgb, ConvertsBothWays) {
    const ScRgb half = ColorUtil::ToScRgb(Rgb{128, 0, 255});
    // 128 / 255 as the nearest float. Byte values divide by 255 and not 256, which is why 255
    // gives exactly 1.
    EXPECT_EQ(half.GetR(), 0.50196081f);
    EXPECT_EQ(half.GetG(), 0.0f);
    EXPECT_EQ(half.GetB(), 1.0f);

    ScRgb sc;
    sc.Init(0.5f, 0.1f, std::numeric_limits<float>::quiet_NaN());
    // 0.5 * 255 = 127.5 rounds away from zero; 0.1 * 255 = 25.5 in float as well.
    EXPECT_TRUE(SameRgb({128, 26, 0}, ColorUtil::ToRgb(sc)));

    for (int v = 0; v < 256; ++v) {
        const unsigned char byte = static_cast<unsigned char>(v);
        // Green runs against red and blue. As 255 is odd, v and 255 - v never coincide, so a
        // mix-up of green with another channel shows at every step.
        const Rgb rgb{byte, static_cast<unsigned char>(255 - v), byte};
        EXPECT_TRUE(SameRgb(rgb, ColorUtil::ToRgb(ColorUtil::ToScRgb(rgb)))) << v;
    }
}

// Red stays in place, green moves up by 8 bits and blue by 16: 1 + 0x200 + 0x30000 = 0x00030201.
// The top byte is written as 0 and ignored on reading, so alpha does not survive a trip through
// the packed word.
TEST(ColorUtilDWord, PacksRedInTheLowByte) {
    EXPECT_EQ(ColorUtil::ToDWord(Rgb{1, 2, 3}), 0x00030201u);
    EXPECT_EQ(ColorUtil::ToDWord(Rgb{255, 255, 255}), 0x00FFFFFFu);
    EXPECT_EQ(ColorUtil::ToDWord(Color(0x80, 1, 2, 3)), 0x00030201u);
    // The CMYK colour with full k is converted to RGB black before packing, so its 255 never
    // reaches the word.
    EXPECT_EQ(ColorUtil::ToDWord(Color(0x80, 0, 0, 0, 255)), 0u);
    EXPECT_TRUE(SameRgb({1, 2, 3}, ColorUtil::ToRgb(0xFF030201u)));
    EXPECT_TRUE(SameRgb({0xAB, 0xCD, 0xEF}, ColorUtil::ToRgb(0x00EFCDABu)));
}

// Gray is the weighted sum shifted right by 10: red gives 218 * 255 >> 10 = 54. Light gray halves
// that scale and adds 128, so red gives 27 + 128 = 155 and the results span 128 to 255. Inverse
// gray is 255 minus gray: green gives 255 - 182 = 73.
TEST(ColorUtilGray, ReplacesTheColourByAGreyAndKeepsAlpha) {
    struct Case {
        const char* name;
        void (*convert)(Color&);
        Color color;
        unsigned char grey;
    } cases[] = {
        {"gray of red", ColorUtil::ToGray, Color(40, 255, 0, 0), 54},
        {"gray of white", ColorUtil::ToGray, Color(40, 255, 255, 255), 255},
        {"light gray of black", ColorUtil::ToLightGray, Color(40, 0, 0, 0), 128},
        {"light gray of white", ColorUtil::ToLightGray, Color(40, 255, 255, 255), 255},
        // 218 * 255 = 55590, >> 11 = 27.
        {"light gray of red", ColorUtil::ToLightGray, Color(40, 255, 0, 0), 155},
        {"inverse gray of black", ColorUtil::ToInverseGray, Color(40, 0, 0, 0), 255},
        {"inverse gray of white", ColorUtil::ToInverseGray, Color(40, 255, 255, 255), 0},
        {"inverse gray of green", ColorUtil::ToInverseGray, Color(40, 0, 255, 0), 73},
        // A CMYK colour is read through its RGB (pure green) and comes back as RGB.
        {"gray of cmyk green", ColorUtil::ToGray, Color(40, 255, 0, 255, 0), 182},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Color color = c.color;
        c.convert(color);
        EXPECT_TRUE(color.IsRgb());
        // Equality includes the model and the alpha, so this one comparison also shows that the 40
        // was kept.
        EXPECT_EQ(color, Color(40, c.grey, c.grey, c.grey));
    }
}

} // namespace
