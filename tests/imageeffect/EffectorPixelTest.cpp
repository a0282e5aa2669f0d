#include "imageeffect/Effector.h"

#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using Quor::ImageEffect::Effector;
using QuorTest::SamePixels;

namespace {

using Words = std::vector<uint32_t>;
using Kernel = std::function<void(unsigned int*, int, int)>;

const float s_NaN = std::numeric_limits<float>::quiet_NaN();

// Runs `kernel` on a copy of `input` laid out as one row.
Words Apply(const Kernel& kernel, Words input) {
    kernel(input.data(), static_cast<int>(input.size()), 1);
    return input;
}

struct Case {
    std::string name;
    Kernel kernel;
    Words input;
    Words expected;
};

void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_TRUE(SamePixels(c.expected, Apply(c.kernel, c.input), 0, c.name));
}

// Sizes whose 32-bit product wraps round to 4 (65540 x 268419073 = 4 mod 2^32), like -2 x -2: a
// 32-bit pixel count would process four words of a four-word buffer.
const int s_WrapWidth = 65540;
const int s_WrapHeight = 268419073;

} // namespace

TEST(EffectorPixelTest, AlphaModFix) {
    const Words alphas = {0xFF123456, 0x03ABCDEF, 0x01000000, 0x00FFFFFF, 0x80102030};
    auto amount = [](float a) {
        return [a](unsigned int* p, int w, int h) { Effector::AlphaModFix(p, w, h, a); };
    };
    ExpectCases({
        {"amount 1 keeps alpha", amount(1.0f), alphas, alphas},
        {"amount 0 clears alpha",
         amount(0.0f),
         alphas,
         {0x00123456, 0x00ABCDEF, 0x00000000, 0x00FFFFFF, 0x00102030}},
        // 255 x 0.5 = 127.5 rounds up; 3 x 0.5 = 1.5 -> 2; 1 x 0.5 = 0.5 -> 1.
        {"amount 0.5 rounds half up",
         amount(0.5f),
         alphas,
         {0x80123456, 0x02ABCDEF, 0x01000000, 0x00FFFFFF, 0x40102030}},
        {"amount above 1 refused", amount(1.5f), alphas, alphas},
        {"amount below 0 refused", amount(-0.1f), alphas, alphas},
        {"NaN amount refused", amount(s_NaN), alphas, alphas},
    });
}

TEST(EffectorPixelTest, AlphaFloorAndCeil) {
    const Words input = {0x80FF0000, 0xFF123456, 0x01123456, 0x00123456};
    ExpectCases({
        {"floor",
         [](unsigned int* p, int w, int h) { Effector::AlphaFloor(p, w, h); },
         input,
         {0x00FF0000, 0xFF123456, 0x00123456, 0x00123456}},
        {"ceil",
         [](unsigned int* p, int w, int h) { Effector::AlphaCeil(p, w, h); },
         input,
         {0xFFFF0000, 0xFF123456, 0xFF123456, 0x00123456}},
    });
}

TEST(EffectorPixelTest, ColorChange) {
    auto change = [](unsigned int from, unsigned int to, bool useAlpha) {
        return [=](unsigned int* p, int w, int h) {
            Effector::ColorChange(p, w, h, from, to, useAlpha);
        };
    };
    ExpectCases({
        // Squared distances 192 (8^2 x 3) and 209 (9^2 + 8^2 + 8^2) from 0x102030.
        {"colour only: 192 replaced with own alpha, 209 kept",
         change(0xFF102030, 0x11AABBCC, false),
         {0x40182838, 0x40192838, 0x00102030},
         {0x40AABBCC, 0x40192838, 0x00AABBCC}},
        // Alpha distance 16 gives 256 (colour terms (0 + 1) x 255 >> 8 = 0), 17 gives 289.
        {"with alpha: whole word, alpha distance 16 replaced, 17 kept",
         change(0xFF102030, 0x11AABBCC, true),
         {0xFF102030, 0xEF102030, 0xEE102030},
         {0x11AABBCC, 0x11AABBCC, 0xEE102030}},
        // from's alpha 0 weighs the colour out: only |dA| <= 16 decides.
        {"with alpha: transparent from ignores colour",
         change(0x00102030, 0x11AABBCC, true),
         {0x10FFFFFF, 0x11000000},
         {0x11AABBCC, 0x11000000}},
        // With from's alpha 255 a colour difference of 16 in one channel gives
        // (257 x 255) >> 8 = 255 <= 256: replaced; 17 gives (290 x 255) >> 8 = 288: kept.
        {"with alpha: colour distance weighted by from's alpha",
         change(0xFF102030, 0x11AABBCC, true),
         {0xFF202030, 0xFF212030},
         {0x11AABBCC, 0xFF212030}},
    });
}

TEST(EffectorPixelTest, BiLevel) {
    auto level = [](float t) {
        return [t](unsigned int* p, int w, int h) { Effector::BiLevel(p, w, h, t); };
    };
    // A grey g has luma g (the weights sum to 1024). Pure red has luma 54.
    const Words input = {0xFF7F7F7F, 0x807E7E7E, 0x00FFFFFF, 0x12FF0000, 0xFF000000};
    ExpectCases({
        {"0.5 compares with 127",
         level(0.5f),
         input,
         {0xFFFFFFFF, 0x80000000, 0x00FFFFFF, 0x12000000, 0xFF000000}},
        {"0 turns all white",
         level(0.0f),
         input,
         {0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF, 0x12FFFFFF, 0xFFFFFFFF}},
        {"1 keeps white for luma 255 only",
         level(1.0f),
         input,
         {0xFF000000, 0x80000000, 0x00FFFFFF, 0x12000000, 0xFF000000}},
        {"above 1 refused", level(1.01f), input, input},
        {"below 0 refused", level(-0.01f), input, input},
        {"NaN refused", level(s_NaN), input, input},
    });
}

TEST(EffectorPixelTest, Grayscale) {
    auto grey = [](bool light) {
        return [light](unsigned int* p, int w, int h) { Effector::Grayscale(p, w, h, light); };
    };
    // Luma of 0x123456: (218 x 0x12 + 732 x 0x34 + 74 x 0x56) >> 10 = 47 = 0x2F.
    ExpectCases({
        {"luma",
         grey(false),
         {0xFFFF0000, 0x400000FF, 0x80123456, 0x00FFFFFF},
         {0xFF363636, 0x40121212, 0x802F2F2F, 0x00FFFFFF}},
        {"light",
         grey(true),
         {0xFF000000, 0x00FFFFFF, 0x80123456},
         {0xFF808080, 0x00FFFFFF, 0x80979797}},
    });
}

TEST(EffectorPixelTest, Duotone) {
    auto ramp = [](unsigned int c1, unsigned int c2) {
        return [=](unsigned int* p, int w, int h) { Effector::Duotone(p, w, h, c1, c2); };
    };
    // Luma 128: (0 x 127 + 255 x 128 + 128) / 255 = 128 on the rising channel, and
    // (255 x 127 + 0 + 128) / 255 = 127 on the falling one.
    const Words input = {0x40000000, 0xC0FFFFFF, 0xFF808080};
    const Words expected = {0x400000FF, 0xC0FF0000, 0xFF80007F};
    ExpectCases({
        {"blue to red", ramp(0x000000FF, 0x00FF0000), input, expected},
        {"top bytes of the colours ignored", ramp(0xAB0000FF, 0xCDFF0000), input, expected},
    });
}

TEST(EffectorPixelTest, Luminance) {
    auto curve = [](float brightness, float contrast) {
        return [=](unsigned int* p, int w, int h) {
            Effector::Luminance(p, w, h, brightness, contrast);
        };
    };
    const Words channels = {0xFF000000, 0x80404040, 0x40808080, 0x00C0C0C0, 0x12FFFFFF, 0x337F7F7F};
    ExpectCases({
        {"0, 0 is the identity", curve(0.0f, 0.0f), channels, channels},
        {"contrast 1: threshold at 128",
         curve(0.0f, 1.0f),
         channels,
         {0xFF000000, 0x80000000, 0x40FFFFFF, 0x00FFFFFF, 0x12FFFFFF, 0x33000000}},
        {"contrast 1, brightness 0.5: threshold at 64",
         curve(0.5f, 1.0f),
         {0xFF3F3F3F, 0xFF404040},
         {0xFF000000, 0xFFFFFFFF}},
        {"contrast -1: all 128",
         curve(0.0f, -1.0f),
         channels,
         {0xFF808080, 0x80808080, 0x40808080, 0x00808080, 0x12808080, 0x33808080}},
        {"contrast -1, brightness 1: 256 clamped", curve(1.0f, -1.0f), {0x12345678}, {0x12FFFFFF}},
        // k = 2, o = -128: 64 -> 0, 128 -> 128, 192 -> 256 -> 255.
        {"contrast 0.5", curve(0.0f, 0.5f), {0xFF4080C0, 0xFF000000}, {0xFF0080FF, 0xFF000000}},
        // k = 0.5, o = 64: 255 -> 191.5 truncated.
        {"contrast -0.5", curve(0.0f, -0.5f), {0xFFFF0000}, {0xFFBF4040}},
        {"brightness 0.5 adds 127.5 truncated", curve(0.5f, 0.0f), {0x00000080}, {0x007F7FFF}},
        {"brightness out of range refused", curve(1.5f, 0.0f), channels, channels},
        {"contrast out of range refused", curve(0.0f, -1.5f), channels, channels},
        {"NaN brightness refused", curve(s_NaN, 0.0f), channels, channels},
        {"NaN contrast refused", curve(0.0f, s_NaN), channels, channels},
    });
}

// The curve is built with one rounding per operation. A fused multiply-add (as aarch64 compilers
// emit by default) changes these entries; between them the cases catch every way of fusing the
// steps of the general curve but fusing 128 - 128 k alone:
// - contrast 0: 205 + (-0.8f x 255) is 1 with two roundings and 0.99... fused;
// - contrast -0.89, brightness -0.75: channel 99 gives 19, and 18 when o' is fused;
// - contrast -0.63, brightness -0.75: channel 249 gives 42, and 41 when only o' + k i is fused.
TEST(EffectorPixelTest, LuminanceRoundsEachOperation) {
    struct Case {
        float brightness, contrast;
        unsigned int channel, expected;
    };
    const Case cases[] = {
        {-0.8f, 0.0f, 205, 1}, {-0.75f, -0.89f, 99, 19}, {-0.75f, -0.63f, 249, 42}};
    for (const Case& c : cases) {
        Words pixels = {0xFF000000u | (c.channel << 16)};
        Effector::Luminance(pixels.data(), 1, 1, c.brightness, c.contrast);
        EXPECT_EQ((pixels[0] >> 16) & 0xFFu, c.expected)
            << "brightness " << c.brightness << ", contrast " << c.contrast;
    }
}

TEST(EffectorPixelTest, GammaFunctions) {
    EXPECT_EQ(Effector::GammaShift(0.25f), 0.5f);
    EXPECT_NEAR(Effector::InverseGammaShift(0.5f), 0.2176376f, 1e-6f); // 0.5^2.2, not 0.5^(1/2.2)
    EXPECT_EQ(Effector::UserGammaShift(2.0f, 3.0f), 8.0f);
    EXPECT_TRUE(std::isnan(Effector::GammaShift(-1.0f))); // no clamping
}

TEST(EffectorPixelTest, Invert) {
    EXPECT_EQ(Effector::Invert(0x80123456u, false), 0x80EDCBA9u);
    EXPECT_EQ(Effector::Invert(0x80123456u, true), 0x7FEDCBA9u);
    for (bool invertAlpha : {false, true})
        EXPECT_EQ(Effector::Invert(Effector::Invert(0x12345678u, invertAlpha), invertAlpha),
                  0x12345678u);

    Words pixels = {0xFF000000, 0x00FFFFFF};
    EXPECT_TRUE(Effector::Invert(pixels.data(), 2u, 1u, true));
    EXPECT_TRUE(SamePixels({0x00FFFFFF, 0xFF000000}, pixels, 2, "image"));
    EXPECT_FALSE(Effector::Invert(nullptr, 2u, 1u, true));

    // Sizes with no pixels, or whose product is not a positive 32-bit int, are refused before the
    // product is formed: two sizes near 2^32 once overflowed a signed 64-bit product, wrapped
    // negative and became a huge word count that was written.
    const std::pair<unsigned int, unsigned int> refused[] = {
        {0u, 1u},
        {2u, 0u},
        {65536u, 65536u},           // 2^32 words
        {4294967295u, 4294967280u}, // -1 and -16 handed in as unsigned
        {4294967295u, 4294967295u},
        {2147483648u, 1u},
        {1u, 2147483648u},
    };
    for (const auto& size : refused) {
        const std::string name = std::to_string(size.first) + " x " + std::to_string(size.second);
        EXPECT_FALSE(Effector::Invert(pixels.data(), size.first, size.second, true)) << name;
        EXPECT_TRUE(SamePixels({0x00FFFFFF, 0xFF000000}, pixels, 2, name));
    }
}

// Every image kernel refuses a null buffer and sizes whose pixel count is not a positive 32-bit
// int; a 32-bit product would turn -2 x -2 and the wrapping pair into four words.
TEST(EffectorPixelTest, RefusedSizesAndNullBuffer) {
    const std::vector<std::pair<std::string, Kernel>> kernels = {
        {"AlphaModFix",
         [](unsigned int* p, int w, int h) { Effector::AlphaModFix(p, w, h, 0.5f); }},
        {"AlphaFloor", [](unsigned int* p, int w, int h) { Effector::AlphaFloor(p, w, h); }},
        {"AlphaCeil", [](unsigned int* p, int w, int h) { Effector::AlphaCeil(p, w, h); }},
        {"ColorChange",
         [](unsigned int* p, int w, int h) {
             Effector::ColorChange(p, w, h, 0x80808080, 0x12345678, false);
         }},
        {"BiLevel", [](unsigned int* p, int w, int h) { Effector::BiLevel(p, w, h, 0.5f); }},
        {"Grayscale", [](unsigned int* p, int w, int h) { Effector::Grayscale(p, w, h, true); }},
        {"Duotone",
         [](unsigned int* p, int w, int h) { Effector::Duotone(p, w, h, 0x0000FF, 0xFF0000); }},
        {"Luminance",
         [](unsigned int* p, int w, int h) { Effector::Luminance(p, w, h, 0.5f, 0.5f); }},
    };
    const Words input = {0x80808080, 0x80808080, 0x80808080, 0x80808080};
    const std::vector<std::pair<int, int>> sizes = {{-2, -2},
                                                    {-4, 1},
                                                    {0, 4},
                                                    {4, 0},
                                                    {s_WrapWidth, s_WrapHeight},
                                                    {s_WrapHeight, s_WrapWidth}};
    for (const auto& kernel : kernels) {
        Words changed = input;
        kernel.second(changed.data(), 2, 2);
        EXPECT_NE(changed, input) << kernel.first << " must change the fixture";
        for (const auto& size : sizes) {
            Words pixels = input;
            kernel.second(pixels.data(), size.first, size.second);
            EXPECT_TRUE(SamePixels(input, pixels, 4,
                                   kernel.first + " " + std::to_string(size.first) + " x " +
                                       std::to_string(size.second)));
        }
        kernel.second(nullptr, 2, 2); // must not crash
    }
}
