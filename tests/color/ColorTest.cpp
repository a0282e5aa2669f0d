/*
 * Checks how the colour value types are built, read, ordered and clamped. Color holds either RGB
 * or CMYK components plus alpha; the getters of the other model convert on reading, while
 * comparisons use the stored model and components as they stand. ExpectRgb and ExpectCmyk read
 * through those getters, so they also check a conversion whenever the colour holds the other
 * model. ScRgb and Hsl hold floats whose fractions are clamped on entry, and the tests build them
 * through MakeScRgb and MakeHsl. The tests share only a constant, so they can run in any order.
 */
#include "color/Color.h"
#include "color/Cmyk.h"
#include "color/Hsl.h"
#include "color/Rgb.h"
#include "color/ScRgb.h"

#include "support/ColorValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Quor::Shape::Render::Cmyk;
using Quor::Shape::Render::Color;
using Quor::Shape::Render::Hsl;
using Quor::Shape::Render::Rgb;
using Quor::Shape::Render::ScRgb;
using Quor::Util::Degree;
using QuorTest::MakeHsl;

const float s_NaN = std::numeric_limits<float>::quiet_NaN();

// Takes alpha first, in the order of the Color constructor, so expected values can be copied from
// one to the other. ExpectCmyk has no alpha argument and leaves alpha unchecked.
void ExpectRgb(const Color& color, unsigned char a, unsigned char r, unsigned char g,
               unsigned char b) {
    EXPECT_EQ(color.GetA(), a);
    EXPECT_EQ(color.GetR(), r);
    EXPECT_EQ(color.GetG(), g);
    EXPECT_EQ(color.GetB(), b);
}

void ExpectCmyk(const Color& color, unsigned char c, unsigned char m, unsigned char y,
                unsigned char k) {
    EXPECT_EQ(color.GetC(), c);
    EXPECT_EQ(color.GetM(), m);
    EXPECT_EQ(color.GetY(), y);
    EXPECT_EQ(color.GetK(), k);
}

// The number of byte arguments selects the model: three or four make RGB, five make CMYK. Four
// bytes are therefore alpha, r, g, b and not c, m, y, k; an opaque CMYK colour needs a Cmyk value
// or an explicit 255 in front.
TEST(Color, ConstructorsTakeAlphaFirstAndDefaultToOpaque) {
    const Rgb rgb{10, 20, 30};
    const Cmyk cmyk{1, 2, 3, 4};
    struct Case {
        const char* name;
        Color color;
        bool isRgb;
        unsigned char alpha;
    } cases[] = {
        {"alpha r g b", Color(40, 10, 20, 30), true, 40},
        {"r g b", Color(10, 20, 30), true, 255},
        {"alpha Rgb", Color(40, rgb), true, 40},
        {"Rgb", Color(rgb), true, 255},
        {"alpha c m y k", Color(40, 1, 2, 3, 4), false, 40},
        {"alpha Cmyk", Color(40, cmyk), false, 40},
        {"Cmyk", Color(cmyk), false, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color.IsRgb(), c.isRgb);
        EXPECT_EQ(c.color.GetA(), c.alpha);
        if (c.isRgb)
            EXPECT_EQ(c.color.GetRgb(), rgb);
        else
            EXPECT_EQ(c.color.GetCmyk(), cmyk);
    }
}

TEST(Color, GettersOfTheOtherModelConvert) {
    // RGB read as CMYK.
    ExpectCmyk(Color(255, 0, 0), 0, 255, 255, 0);
    // Black is the part shared by all three inks, so pure black is 255 of k with no c, m or y.
    ExpectCmyk(Color(0, 0, 0), 0, 0, 0, 255);
    ExpectCmyk(Color(255, 255, 255), 0, 0, 0, 0);
    // CMYK read as RGB, alpha unchanged.
    ExpectRgb(Color(17, 0, 0, 0, 0), 17, 255, 255, 255);
    ExpectRgb(Color(17, 0, 0, 0, 255), 17, 0, 0, 0);
    // Each channel is 255 minus its ink minus k: 255 - 100 - 55 = 100, 255 - 50 - 55 = 150 and 255
    // - 0 - 55 = 200.
    ExpectRgb(Color(17, 100, 50, 0, 55), 17, 100, 150, 200);
    // Each model reads back its own components unchanged.
    ExpectRgb(Color(9, 1, 2, 3), 9, 1, 2, 3);
    ExpectCmyk(Color(9, 1, 2, 3, 4), 1, 2, 3, 4);
}

TEST(Color, SetRgbMakesAnRgbColourAndKeepsAlpha) {
    // Starts as CMYK with k = 40, a fourth component that RGB does not have, so a leftover byte
    // could disturb a later comparison.
    Color color(77, 10, 20, 30, 40);
    color.SetRgb(Rgb{1, 2, 3});
    EXPECT_TRUE(color.IsRgb());
    ExpectRgb(color, 77, 1, 2, 3);
    // The ink that the CMYK colour left in the shared storage is no part of the RGB value.
    EXPECT_EQ(color, Color(77, 1, 2, 3));
    // Neither colour may sort before the other, so the order agrees with the equality checked
    // above.
    EXPECT_FALSE(color < Color(77, 1, 2, 3));
    EXPECT_FALSE(Color(77, 1, 2, 3) < color);

    color.SetAlpha(5);
    ExpectRgb(color, 5, 1, 2, 3);
}

TEST(Color, EqualityAndOrderNeverConvertBetweenModels) {
    const Color cmykRed(255, 0, 255, 255, 0);
    const Color rgbRed(255, 255, 0, 0);
    // Asserts first that both colours convert to the same RGB; without that, the inequality below
    // would prove nothing about the models. CMYK then sorts before RGB.
    ASSERT_EQ(cmykRed.GetRgb(), rgbRed.GetRgb());
    EXPECT_NE(cmykRed, rgbRed);
    EXPECT_FALSE(cmykRed == rgbRed);
    EXPECT_TRUE(cmykRed < rgbRed);
    EXPECT_FALSE(rgbRed < cmykRed);
    // The model orders before alpha.
    EXPECT_TRUE(Color(255, 0, 0, 0, 0) < Color(0, 0, 0, 0));
}

// The first field that differs decides and the later ones are ignored: with alpha 5 on both sides,
// red 1 sorts before red 2 although green and blue are 9 against 0.
TEST(Color, OrderComparesAlphaThenComponents) {
    struct Case {
        const char* name;
        Color left;
        Color right;
        bool less;
    } cases[] = {
        {"equal", Color(5, 1, 2, 3), Color(5, 1, 2, 3), false},
        {"smaller alpha wins over larger red", Color(4, 200, 2, 3), Color(5, 1, 2, 3), true},
        {"larger alpha", Color(6, 1, 2, 3), Color(5, 9, 9, 9), false},
        {"red decides", Color(5, 1, 9, 9), Color(5, 2, 0, 0), true},
        {"green decides", Color(5, 1, 2, 9), Color(5, 1, 3, 0), true},
        {"blue decides", Color(5, 1, 2, 4), Color(5, 1, 2, 3), false},
        {"cmyk k decides", Color(5, 1, 2, 3, 4), Color(5, 1, 2, 3, 5), true},
        {"cmyk c decides", Color(5, 2, 0, 0, 0), Color(5, 1, 9, 9, 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left < c.right, c.less);
        // Two colours must be equal exactly when neither sorts before the other. This ties
        // operator== to operator< for each row, including those where the right side is the
        // smaller one.
        EXPECT_EQ(c.left == c.right, !c.less && !(c.right < c.left));
    }
}

TEST(ByteColours, CompareFieldByFieldAscending) {
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces.
    EXPECT_FALSE((Rgb{20, 0, 0} < Rgb{10, 0, 0}));
    EXPECT_TRUE((Rgb{10, 0, 0} < Rgb{20, 0, 0}));
    EXPECT_TRUE((Rgb{1, 255, 255} < Rgb{2, 0, 0}));
    EXPECT_TRUE((Rgb{1, 2, 3} < Rgb{1, 2, 4}));
    EXPECT_FALSE((Rgb{1, 2, 3} < Rgb{1, 2, 3}));
    EXPECT_TRUE((Rgb{1, 2, 3} != Rgb{1, 2, 4}));

    EXPECT_TRUE((Cmyk{1, 255, 255, 255} < Cmyk{2, 0, 0, 0}));
    EXPECT_TRUE((Cmyk{1, 2, 3, 4} < Cmyk{1, 2, 3, 5}));
    EXPECT_FALSE((Cmyk{1, 2, 3, 5} < Cmyk{1, 2, 3, 4}));
    EXPECT_FALSE((Cmyk{1, 2, 3, 4} == Cmyk{1, 2, 3, 5}));

    Rgb rgb{};
    rgb.Init(7, 8, 9);
    EXPECT_EQ(rgb, (Rgb{7, 8, 9}));
    Cmyk cmyk{};
    cmyk.Init(7, 8, 9, 10);
    EXPECT_EQ(cmyk, (Cmyk{7, 8, 9, 10}));
}

// Goes through Init, so the result is clamped: a test that needs two distinct values has to keep
// them within 0 to 1.
ScRgb MakeScRgb(float r, float g, float b) {
    ScRgb value;
    value.Init(r, g, b);
    return value;
}

TEST(FractionColours, InitAndSettersClampToTheUnitRange) {
    const ScRgb sc = MakeScRgb(2.0f, -1.0f, 0.5f);
    EXPECT_EQ(sc.GetR(), 1.0f);
    EXPECT_EQ(sc.GetG(), 0.0f);
    EXPECT_EQ(sc.GetB(), 0.5f);

    ScRgb set = MakeScRgb(0.0f, 0.0f, 0.0f);
    set.SetR(-0.0001f);
    set.SetG(1.0001f);
    // NaN is neither below 0 nor above 1, so clamping lets it through. The check below uses isnan
    // because NaN compares unequal even to itself.
    set.SetB(s_NaN);
    EXPECT_EQ(set.GetR(), 0.0f);
    EXPECT_EQ(set.GetG(), 1.0f);
    EXPECT_TRUE(std::isnan(set.GetB()));

    // Hue wraps where the fractions clamp: 400 comes back as 40, while saturation 2 becomes 1 and
    // luminance -3 becomes 0.
    Hsl hsl = MakeHsl(400.0f, 2.0f, -3.0f);
    EXPECT_EQ(hsl.GetHue().GetValue(), 40.0f);
    EXPECT_EQ(hsl.GetSat(), 1.0f);
    EXPECT_EQ(hsl.GetLum(), 0.0f);
    hsl.SetSat(1.5f);
    EXPECT_EQ(hsl.GetSat(), 1.0f);
    hsl.SetSat(-0.1f);
    EXPECT_EQ(hsl.GetSat(), 0.0f);
    hsl.SetLum(0.25f);
    EXPECT_EQ(hsl.GetLum(), 0.25f);
    // A full turn is kept as 360 and not folded to 0, so code that splits the hue into sectors
    // must accept 360 itself.
    hsl.SetHue(Degree(360.0f));
    EXPECT_EQ(hsl.GetHue().GetValue(), 360.0f);
}

// The larger value sorts first, the reverse of Rgb, Cmyk and Hsl. In the third check red ties at
// 0.1, so green 0.3 goes before 0.2 and blue 0.9 is never consulted.
TEST(FractionColours, ScRgbOrdersDescending) {
    EXPECT_TRUE(MakeScRgb(0.2f, 0, 0) < MakeScRgb(0.1f, 0, 0));
    EXPECT_FALSE(MakeScRgb(0.1f, 0, 0) < MakeScRgb(0.2f, 0, 0));
    EXPECT_TRUE(MakeScRgb(0.1f, 0.3f, 0) < MakeScRgb(0.1f, 0.2f, 0.9f));
    EXPECT_TRUE(MakeScRgb(0.1f, 0.2f, 0.4f) < MakeScRgb(0.1f, 0.2f, 0.3f));
    EXPECT_FALSE(MakeScRgb(0.1f, 0.2f, 0.3f) < MakeScRgb(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(MakeScRgb(0.1f, 0.2f, 0.3f), MakeScRgb(0.1f, 0.2f, 0.3f));
    EXPECT_NE(MakeScRgb(0.1f, 0.2f, 0.3f), MakeScRgb(0.1f, 0.2f, 0.31f));
}

TEST(FractionColours, HslOrdersAscending) {
    EXPECT_TRUE(MakeHsl(10, 0.9f, 0.9f) < MakeHsl(20, 0, 0));
    EXPECT_TRUE(MakeHsl(10, 0.1f, 0.9f) < MakeHsl(10, 0.2f, 0));
    EXPECT_TRUE(MakeHsl(10, 0.1f, 0.2f) < MakeHsl(10, 0.1f, 0.3f));
    EXPECT_FALSE(MakeHsl(10, 0.1f, 0.3f) < MakeHsl(10, 0.1f, 0.2f));
    EXPECT_FALSE(MakeHsl(10, 0.1f, 0.2f) < MakeHsl(10, 0.1f, 0.2f));
}

// With NaN in a field, "neither is less" no longer implies ==: an all-NaN value is unequal to
// itself, yet does not sort before an identical one.
TEST(FractionColours, NaNFieldsAreUnequalAndCountAsEqualInTheOrder) {
    const Hsl allNaN = MakeHsl(s_NaN, s_NaN, s_NaN);
    EXPECT_FALSE(allNaN == allNaN);
    EXPECT_TRUE(allNaN != allNaN);
    EXPECT_FALSE(allNaN < MakeHsl(s_NaN, s_NaN, s_NaN));
    // A NaN field passes the decision on to the next field.
    EXPECT_TRUE(MakeHsl(s_NaN, 0.2f, 0) < MakeHsl(10, 0.3f, 0));
    EXPECT_FALSE(MakeHsl(s_NaN, 0.3f, 0) < MakeHsl(10, 0.2f, 0));

    EXPECT_FALSE(MakeScRgb(s_NaN, 0, 0) == MakeScRgb(s_NaN, 0, 0));
    // Red is undecided because of the NaN, so green decides in descending order: 0.3 sorts before
    // 0.2. The Hsl checks above expect the opposite direction.
    EXPECT_TRUE(MakeScRgb(s_NaN, 0.3f, 0) < MakeScRgb(0.5f, 0.2f, 0));
    EXPECT_FALSE(MakeScRgb(s_NaN, 0.2f, 0) < MakeScRgb(0.5f, 0.3f, 0));
}

} // namespace
