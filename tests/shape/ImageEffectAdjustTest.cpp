#include "shape/ImageEffect.h"

#include "color/Color.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using Quor::Shape::Render::Color;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using QuorTest::SamePixels;

namespace {

using Words = std::vector<unsigned int>;
using Adjustment = std::function<EffectOffset(ImageEffect&, Words&, unsigned int, unsigned int)>;

const float s_NaN = std::numeric_limits<float>::quiet_NaN();

const std::vector<std::pair<std::string, Adjustment>>& Adjustments() {
    static const std::vector<std::pair<std::string, Adjustment>> all = {
        {"AlphaModFix", [](ImageEffect& e, Words& p, unsigned w,
                           unsigned h) { return e.AlphaModFix(p, w, h, 0.5f); }},
        {"BiLevel",
         [](ImageEffect& e, Words& p, unsigned w, unsigned h) { return e.BiLevel(p, w, h, 0.5f); }},
        {"Grayscale", [](ImageEffect& e, Words& p, unsigned w,
                         unsigned h) { return e.Grayscale(p, w, h, true); }},
        {"Duotone",
         [](ImageEffect& e, Words& p, unsigned w, unsigned h) {
             return e.Duotone(p, w, h, Color(255, 0, 0, 255), Color(255, 255, 0, 0));
         }},
        {"ColorChange",
         [](ImageEffect& e, Words& p, unsigned w, unsigned h) {
             return e.ColorChange(p, w, h, Color(0x80, 0x10, 0x10, 0x10),
                                  Color(0x11, 0xAA, 0xBB, 0xCC), false);
         }},
        {"Luminance", [](ImageEffect& e, Words& p, unsigned w,
                         unsigned h) { return e.Luminance(p, w, h, 0.5f, 0.5f); }},
    };
    return all;
}

void ExpectNoOffset(const EffectOffset& offset, const std::string& label) {
    EXPECT_EQ(offset.x, 0) << label;
    EXPECT_EQ(offset.y, 0) << label;
}

Words BlendOne(unsigned int base, unsigned int top, ImageEffect::Style style, float opacity) {
    Words b = {base}, t = {top};
    ImageEffect().Blend(b, 1, 1, t, 1, 1, style, opacity);
    return b;
}

} // namespace

// Each adjustment works on a vector that holds the image and returns (0, 0); it refuses a vector
// without storage, and one shorter than width x height (whose words past the end a kernel would
// otherwise read and write).
TEST(ImageEffectAdjustTest, AdjustmentsCheckTheirVector) {
    const Words input = {0x80101010, 0x80101010, 0x80101010, 0x80101010};
    for (const auto& adjustment : Adjustments()) {
        ImageEffect effect;
        Words pixels = input;
        ExpectNoOffset(adjustment.second(effect, pixels, 2, 2), adjustment.first);
        EXPECT_NE(pixels, input) << adjustment.first << " must change the fixture";

        Words none;
        ExpectNoOffset(adjustment.second(effect, none, 2, 2), adjustment.first + " no storage");
        EXPECT_TRUE(none.empty());

        Words shorter(input.begin(), input.begin() + 3);
        shorter.reserve(4); // a kernel running over 4 words would stay inside the allocation
        ExpectNoOffset(adjustment.second(effect, shorter, 2, 2), adjustment.first + " short");
        EXPECT_TRUE(SamePixels(Words(input.begin(), input.begin() + 3), shorter, 3,
                               adjustment.first + " shorter than its size"));

        // 0xFFFFFFFF is -1 as an int; the image needs more words than the vector holds anyway.
        pixels = input;
        adjustment.second(effect, pixels, 0xFFFFFFFFu, 1);
        EXPECT_TRUE(SamePixels(input, pixels, 4, adjustment.first + " huge width"));
    }
}

TEST(ImageEffectAdjustTest, ColourWordsHandedToTheKernels) {
    ImageEffect effect;
    // from = alpha 128, red 10, green 20, blue 30 is the word 0x800A141E, alpha included.
    Words pixels = {0x800A141E, 0xFF0A141E};
    effect.ColorChange(pixels, 2, 1, Color(128, 10, 20, 30), Color(0x11, 0xAA, 0xBB, 0xCC), true);
    EXPECT_TRUE(SamePixels({0x11AABBCC, 0xFF0A141E}, pixels, 2, "ColorChange with alpha"));

    // The duotone ramp runs between the colours' RGB; their alpha does not reach the pixels.
    pixels = {0x40000000, 0xC0FFFFFF};
    effect.Duotone(pixels, 2, 1, Color(128, 0, 0, 255), Color(128, 255, 0, 0));
    EXPECT_TRUE(SamePixels({0x400000FF, 0xC0FF0000}, pixels, 2, "Duotone"));

    pixels = {0x80123456};
    effect.AlphaModFix(pixels, 1, 1, 1.0f);
    EXPECT_TRUE(SamePixels({0x80123456}, pixels, 1, "AlphaModFix 1"));
}

TEST(ImageEffectAdjustTest, BlendStylesAndOpacity) {
    struct Case {
        const char* name;
        unsigned int base, top;
        ImageEffect::Style style;
        float opacity;
        unsigned int expected;
    };
    const Case cases[] = {
        {"Multiply", 0xFF808080, 0xFF404040, ImageEffect::Multiply, 1.0f, 0xFF202020},
        {"HardLight, top >= 128", 0xFF808080, 0xFFC0C0C0, ImageEffect::HardLight, 1.0f, 0xFFC1C1C1},
        {"HardLight, top < 128", 0xFF808080, 0xFF404040, ImageEffect::HardLight, 1.0f, 0xFF404040},
        {"HardLight per channel", 0xFF808080, 0xFFC04000, ImageEffect::HardLight, 1.0f, 0xFFC14000},
        {"Screen", 0xFF808080, 0xFF808080, ImageEffect::Screen, 1.0f, 0xFFC0C0C0},
        {"Darken", 0xFF102030, 0xFFF0E0D0, ImageEffect::Darken, 1.0f, 0xFF102030},
        {"Lighten", 0xFF102030, 0xFFF0E0D0, ImageEffect::Lighten, 1.0f, 0xFFF0E0D0},
        // e = (int)(0.5 x 255) = 127.
        {"Normal at 0.5", 0xFF204060, 0xFFFFFFFF, ImageEffect::Normal, 0.5f, 0xFF8F9FAF},
        // g = 65025 - 127 x 127 = 48896.
        {"Normal, both half transparent", 0x80FF0000, 0x800000FF, ImageEffect::Normal, 1.0f,
         0xBF5400AA},
        {"Normal, both half transparent, at 0.5", 0x80FF0000, 0x800000FF, ImageEffect::Normal, 0.5f,
         0x9F980066},
        {"Multiply over a transparent black base", 0x00000000, 0xFFFFFFFF, ImageEffect::Multiply,
         1.0f, 0xFF000000},
        {"transparent over transparent keeps the colour", 0x00123456, 0x00FFFFFF,
         ImageEffect::Normal, 1.0f, 0x00123456},
        {"opacity 0 keeps the base", 0x80123456, 0xFFFFFFFF, ImageEffect::Normal, 0.0f, 0x80123456},
        {"opacity below 0 acts as 0", 0x80123456, 0xFFFFFFFF, ImageEffect::Normal, -0.5f,
         0x80123456},
        {"NaN opacity acts as 0", 0x80123456, 0xFFFFFFFF, ImageEffect::Normal, s_NaN, 0x80123456},
        {"opacity above 1 acts as 1", 0xFF204060, 0xFFFFFFFF, ImageEffect::Normal, 7.0f,
         0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(
            SamePixels({c.expected}, BlendOne(c.base, c.top, c.style, c.opacity), 1, c.name));
}

TEST(ImageEffectAdjustTest, BlendRefusals) {
    const Words base(16, 0xFF808080), top(16, 0xFF404040);
    struct Case {
        const char* name;
        unsigned int baseWidth, baseHeight;
        Words top;
        unsigned int topWidth, topHeight;
        int style;
    };
    const Case cases[] = {
        {"same count, other shape", 4, 4, top, 2, 8, ImageEffect::Multiply},
        {"style 6", 4, 4, top, 4, 4, 6},
        {"style -1", 4, 4, top, 4, 4, -1},
        {"empty top", 0, 0, Words(), 0, 0, ImageEffect::Multiply},
        {"top shorter than its size", 4, 4, Words(15, 0xFF404040), 4, 4, ImageEffect::Multiply},
        {"sizes beyond the vectors", 65536, 65536, top, 65536, 65536, ImageEffect::Multiply},
    };
    for (const Case& c : cases) {
        Words b = base, t = c.top;
        const EffectOffset offset =
            ImageEffect().Blend(b, c.baseWidth, c.baseHeight, t, c.topWidth, c.topHeight,
                                static_cast<ImageEffect::Style>(c.style), 1.0f);
        ExpectNoOffset(offset, c.name);
        EXPECT_TRUE(SamePixels(base, b, 4, std::string(c.name) + ": base"));
        EXPECT_TRUE(SamePixels(c.top, t, 4, std::string(c.name) + ": top"));
    }
    Words none, t = top;
    ImageEffect().Blend(none, 4, 4, t, 4, 4, ImageEffect::Multiply, 1.0f);
    EXPECT_TRUE(none.empty());
    Words shortBase(15, 0xFF808080);
    ImageEffect().Blend(shortBase, 4, 4, t, 4, 4, ImageEffect::Multiply, 1.0f);
    EXPECT_TRUE(SamePixels(Words(15, 0xFF808080), shortBase, 4, "base shorter than its size"));
}

TEST(ImageEffectAdjustTest, BlendOneVectorAsBaseAndTop) {
    Words both = {0xFF808080, 0x80FF0000};
    ImageEffect().Blend(both, 2, 1, both, 2, 1, ImageEffect::Screen, 1.0f);
    // 0x80FF0000 screened over itself: e = f = 128, g = 48896.
    EXPECT_TRUE(SamePixels({0xFFC0C0C0, 0xBFFF0000}, both, 2, "Screen of itself"));
}
