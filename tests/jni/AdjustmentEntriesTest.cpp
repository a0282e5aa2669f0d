/*
 * Calls the flat entry points, which work in place on a pointer to words with int sizes and return
 * the pointer they were given. Six adjustments are wrapped to one signature, so the success test
 * and the refusal test loop over the same list with the same five-word fixture. The other tests
 * pin exact result words and cover the blend of two images. Since a refused call returns the same
 * pointer as a successful one, refusals can be seen only in the pixels.
 */
#include "jni/ImageEffects.h"

#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using QuorTest::SamePixels;

namespace {

using Words = std::vector<unsigned int>;
using Entry = std::function<unsigned int*(unsigned int*, int, int)>;

// Each flat adjustment with parameters that change the fixture below.
const std::vector<std::pair<std::string, Entry>>& Entries() {
    // Built on the first call and shared afterwards. A new entry needs parameters that alter the
    // word 0x80101010: otherwise the success test fails, and the refusal test could not tell a
    // refused call from one that ran.
    static const std::vector<std::pair<std::string, Entry>> all = {
        {"AlphaModFix", [](unsigned int* p, int w, int h) { return AlphaModFix(p, w, h, 0.5f); }},
        {"BiLevel", [](unsigned int* p, int w, int h) { return BiLevel(p, w, h, 0.5f); }},
        {"Grayscale", [](unsigned int* p, int w, int h) { return Grayscale(p, w, h, true); }},
        {"Duotone", [](unsigned int* p, int w,
                       int h) { return Duotone(p, w, h, 0, 0, 0, 255, 0, 255, 0, 0); }},
        {"ColorChange",
         [](unsigned int* p, int w, int h) {
             // The old colour is given with alpha 255 while the fixture has 0x80, so the words
             // match only because the final false leaves alpha out of the comparison.
             return ColorChange(p, w, h, 255, 0x10, 0x10, 0x10, 0x11, 0xAA, 0xBB, 0xCC, false);
         }},
        {"Luminance", [](unsigned int* p, int w, int h) { return Luminance(p, w, h, 0.5f, 0.5f); }},
    };
    return all;
}

// Five words for calls of 2 x 2: the fifth is a guard that must survive. Alpha 0x80 is neither 0
// nor 255, so a change to alpha alone is visible too.
const Words s_Fixture = {0x80101010, 0x80101010, 0x80101010, 0x80101010, 0x80101010};

} // namespace

// Only the first width x height words are read and written, and the pointer comes back.
TEST(AdjustmentEntriesTest, AdjustmentsChangeWidthTimesHeightWords) {
    for (const auto& entry : Entries()) {
        Words pixels = s_Fixture;
        EXPECT_EQ(entry.second(pixels.data(), 2, 2), pixels.data()) << entry.first;
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(pixels[i], s_Fixture[i]) << entry.first << " word " << i;
        EXPECT_EQ(pixels[4], s_Fixture[4]) << entry.first << " wrote past width x height";
    }
}

// Black takes the first colour and white the second, but each pixel keeps its own alpha, 0x40 and
// 0xC0, not the 0x80 passed with the colours.
TEST(AdjustmentEntriesTest, FlatResultsMatchTheEffects) {
    Words pixels = {0x40000000, 0xC0FFFFFF};
    Duotone(pixels.data(), 2, 1, 0x80, 0, 0, 255, 0x80, 255, 0, 0);
    EXPECT_TRUE(SamePixels({0x400000FF, 0xC0FF0000}, pixels, 2, "Duotone"));

    // With the last argument true, alpha must match as well: both words have colour 10, 20, 30,
    // but only the one with alpha 128 is replaced, and it takes the new alpha 0x11.
    pixels = {0x800A141E, 0xFF0A141E};
    ColorChange(pixels.data(), 2, 1, 128, 10, 20, 30, 0x11, 0xAA, 0xBB, 0xCC, true);
    EXPECT_TRUE(SamePixels({0x11AABBCC, 0xFF0A141E}, pixels, 2, "ColorChange with alpha"));

    // The channels 64, 128 and 192 become 0, 128 and 255: the 0.5 spreads them away from the
    // middle, which stays put.
    pixels = {0xFF4080C0};
    Luminance(pixels.data(), 1, 1, 0.0f, 0.5f);
    EXPECT_TRUE(SamePixels({0xFF0080FF}, pixels, 1, "Luminance"));
}

// Negative sizes, a pixel count that a 32-bit product would wrap to 4, and a null buffer with a
// positive count read and write nothing; zero sizes accept a null buffer.
TEST(AdjustmentEntriesTest, RefusedCallsTouchNothing) {
    // The product of -2 and -2 is a plausible 4, so each size needs its own sign check. 65540 x
    // 268419073 is 2^44 + 4; cut to 32 bits it would fit the buffer and quietly change four words.
    const std::pair<int, int> sizes[] = {{-2, -2}, {-1, 4}, {65540, 268419073}, {0, 3}, {3, 0}};
    for (const auto& entry : Entries()) {
        for (const auto& size : sizes) {
            Words pixels = s_Fixture;
            EXPECT_EQ(entry.second(pixels.data(), size.first, size.second), pixels.data());
            EXPECT_TRUE(SamePixels(s_Fixture, pixels, 5,
                                   entry.first + " " + std::to_string(size.first) + " x " +
                                       std::to_string(size.second)));
        }
        EXPECT_EQ(entry.second(nullptr, 0, 5), nullptr) << entry.first;
        EXPECT_EQ(entry.second(nullptr, 2, 2), nullptr) << entry.first;
    }
}

// Style 2 multiplies: 128 x 64 / 255 = 32, which is 0x20, and a white top leaves the base as it
// was. The third base word lies beyond 2 x 1 and must stay.
TEST(AdjustmentEntriesTest, Blend) {
    Words base = {0xFF808080, 0xFF204060, 0x12345678};
    Words top = {0xFF404040, 0xFFFFFFFF};
    EXPECT_EQ(Blend(base.data(), 2, 1, top.data(), 2, 1, 2, 1.0f), base.data());
    EXPECT_TRUE(SamePixels({0xFF202020, 0xFF204060, 0x12345678}, base, 3, "Multiply"));
    EXPECT_TRUE(SamePixels({0xFF404040, 0xFFFFFFFF}, top, 2, "top kept"));
}

// The blended base must not be overwritten by top's copy when both are one buffer.
TEST(AdjustmentEntriesTest, BlendOneBufferAsBaseAndTop) {
    Words both = {0xFF808080, 0xFF404040};
    Blend(both.data(), 2, 1, both.data(), 2, 1, 4, 1.0f);
    // Screen: 255 - 127 x 127 / 255 = 192; 255 - 191 x 191 / 255 = 112.
    EXPECT_TRUE(SamePixels({0xFFC0C0C0, 0xFF707070}, both, 2, "Screen of itself"));
}

// 2 x 2 and 4 x 1 have the same pixel count, so comparing counts is not enough: width and height
// must each agree. In the style 2 rows the black top would turn the grey base black if the blend
// ran.
TEST(AdjustmentEntriesTest, BlendRefusals) {
    const Words fixture(4, 0xFF808080);
    struct Case {
        const char* name;
        int baseWidth, baseHeight, topWidth, topHeight, style;
        bool nullTop;
    };
    const Case cases[] = {
        {"different sizes", 2, 2, 4, 1, 2, false}, {"style 6", 2, 2, 2, 2, 6, false},
        {"style -1", 2, 2, 2, 2, -1, false},       {"negative sizes", -2, -2, -2, -2, 2, false},
        {"null top", 2, 2, 2, 2, 2, true},
    };
    for (const Case& c : cases) {
        Words base = fixture, top(4, 0xFF000000);
        EXPECT_EQ(Blend(base.data(), c.baseWidth, c.baseHeight, c.nullTop ? nullptr : top.data(),
                        c.topWidth, c.topHeight, c.style, 1.0f),
                  base.data());
        EXPECT_TRUE(SamePixels(fixture, base, 2, c.name));
        EXPECT_TRUE(SamePixels(Words(4, 0xFF000000), top, 2, std::string(c.name) + ": top"));
    }
    EXPECT_EQ(Blend(nullptr, 0, 0, nullptr, 0, 0, 2, 1.0f), nullptr);
}
