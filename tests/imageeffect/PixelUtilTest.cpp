/*
 * Exercises three pixel routines on 32-bit words with alpha in the top byte: an average over a
 * list, a mix of four weighted samples and a sample taken at a fractional position. Tables of
 * named rows are run through a loop, and the name is printed when a row fails. Expected words are
 * literals, so a change of rounding by one step in a channel is caught. Alpha and colour need not
 * round alike: the list average truncates both, while the four-sample mix rounds alpha half up and
 * truncates colour.
 */
#include "imageeffect/PixelUtil.h"

#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Quor::ImageEffect::PixelUtil;
using QuorTest::Hex;
using PointF = Quor::Type::PointImpl<float>;

namespace {

struct BlendCase {
    const char* name;
    std::vector<unsigned int> pixels;
    unsigned int expected;
};

// Alpha is a plain mean over all pixels, transparent ones included, while colour is weighted by
// alpha and divided by the alpha sum. 0xFF0000FF with 0x00FF0000 thus gives alpha 255 / 2 = 127,
// but its low byte stays 255 x 255 / 255 = 255.
TEST(PixelUtilBlendTest, WeightsColoursByAlpha) {
    const BlendCase cases[] = {
        {"one opaque pixel is kept", {0xFF123456u}, 0xFF123456u},
        {"one translucent pixel is kept", {0x01ABCDEFu}, 0x01ABCDEFu},
        {"one transparent pixel gives transparent black", {0x00ABCDEFu}, 0u},
        {"all transparent gives transparent black", {0x00FFFFFFu, 0x00000000u}, 0u},
        {"colour only from the opaque pixel", {0xFF0000FFu, 0x00FF0000u}, 0x7F0000FFu},
        // alpha (255 + 85) / 2 = 170; colour 85 x 255 / 340 = 63.75, truncated
        {"weighted by alpha, truncated", {0xFF000000u, 0x55FFFFFFu}, 0xAA3F3F3Fu},
        {"alpha mean truncated", {0xFF102030u, 0xFE102030u}, 0xFE102030u},
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(Hex(PixelUtil::Blend(c.pixels.data(), static_cast<unsigned>(c.pixels.size()))),
                  Hex(c.expected))
            << c.name;
}

// The two kinds of nothing give different words: a null pointer yields transparent black, a count
// of zero with a real pointer yields transparent white. Callers that average a possibly empty list
// depend on the second.
TEST(PixelUtilBlendTest, NullAndEmptyInput) {
    const unsigned int pixel = 0xFF112233u;
    EXPECT_EQ(PixelUtil::Blend(nullptr, 1), 0u);
    EXPECT_EQ(PixelUtil::Blend(&pixel, 0), 0x00FFFFFFu);
}

TEST(PixelUtilBlendTest, ManyPixelsDoNotOverflowTheSums) {
    // 70000 x 255 x 255 exceeds 2^32: the weighted sums need 64 bits.
    std::vector<unsigned int> pixels(70000, 0xFFFFFFFFu);
    // One black pixel brings the colour mean just below 255 while alpha stays 255, so rounding to
    // nearest would show as 0xFF. A 32-bit sum would wrap from 4551684975 to 256717679 and give a
    // colour of 14.
    pixels[0] = 0xFF000000u;
    // colour (69999 x 255 x 255) / (70000 x 255) = 254.99..., truncated
    EXPECT_EQ(Hex(PixelUtil::Blend(pixels.data(), 70000)), Hex(0xFFFEFEFEu));
}

// Sample s[i] goes with weight w[i], in units of 1/65536. The weights of every row add up to
// 65536, zero-alpha samples included.
struct MixCase {
    const char* name;
    unsigned int s[4];
    unsigned int w[4];
    unsigned int expected;
};

// Alpha is (sum of weight x alpha + 32768) >> 16. For alpha 1, weight 32768 gives 65536 >> 16 = 1,
// but 32767 gives 65535 >> 16 = 0, and then the whole word is 0, colour included. Colour is
// weighted by weight x alpha, so a transparent sample lowers the alpha without tinting the result.
TEST(PixelUtilBlendColors4Test, MixesWithFixedPointWeights) {
    const MixCase cases[] = {
        {"all transparent",
         {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu},
         {16384, 16384, 16384, 16384},
         0u},
        {"whole weight on the first",
         {0x80123456u, 0xFFFFFFFFu, 0xFF000000u, 0xFF00FF00u},
         {65536, 0, 0, 0},
         0x80123456u},
        {"whole weight on a transparent sample",
         {0x00123456u, 0xFFFFFFFFu, 0, 0},
         {65536, 0, 0, 0},
         0u},
        {"halves of red and blue, truncated",
         {0xFF0000FFu, 0xFFFF0000u, 0, 0},
         {32768, 32768, 0, 0},
         0xFF7F007Fu},
        {"transparent half does not colour",
         {0xFFFF0000u, 0x000000FFu, 0, 0},
         {32768, 32768, 0, 0},
         0x80FF0000u},
        {"alpha rounded half up", {0x01FF0000u, 0, 0, 0}, {32768, 32768, 0, 0}, 0x01FF0000u},
        {"alpha just below a half gives 0", {0x01FF0000u, 0, 0, 0}, {32767, 32769, 0, 0}, 0u},
        {"the last sample counts", {0, 0, 0, 0xFF010203u}, {0, 0, 0, 65536}, 0xFF010203u},
    };
    for (const MixCase& c : cases)
        EXPECT_EQ(Hex(PixelUtil::BlendColors4W16IP(c.s[0], c.w[0], c.s[1], c.w[1], c.s[2], c.w[2],
                                                   c.s[3], c.w[3])),
                  Hex(c.expected))
            << c.name;
}

struct SampleCase {
    const char* name;
    PointF at;
    unsigned int expected;
};

// A position is valid from 0 up to, but not including, the width and height. Past the last column
// or row centre the missing neighbour is replaced by the edge pixel, so x = 2.5 still samples
// while x = 3 gives 0. Half-way down from white to 0x40 is (128 x 255 + 128 x 64) / 256 = 159.5,
// truncated to 0x9F.
TEST(PixelUtilBiLerpTest, SamplesBetweenPixels) {
    // 3 x 2: top row opaque black, opaque white, transparent; bottom row opaque grey 0x40.
    const unsigned int image[] = {0xFF000000u, 0xFFFFFFFFu, 0x00FFFFFFu,
                                  0xFF404040u, 0xFF404040u, 0xFF404040u};
    // Comparisons with NaN are false, so a check that only rejects x < 0 or x >= width would let
    // NaN through to the conversion to an integer, which is undefined for it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SampleCase cases[] = {
        {"integer position gives the pixel", {1.0f, 0.0f}, 0xFFFFFFFFu},
        {"integer position on a transparent pixel", {2.0f, 0.0f}, 0u},
        {"bottom-right pixel", {2.0f, 1.0f}, 0xFF404040u},
        {"half-way black to white", {0.5f, 0.0f}, 0xFF7F7F7Fu},
        // fx = 64: white 64 x 255 / 256 = 63.75
        {"a quarter of the way to white", {0.25f, 0.0f}, 0xFF3F3F3Fu},
        // alpha (192 x 255 x 256 + 32768) >> 16 = 191
        {"a quarter of the way to transparent", {1.25f, 0.0f}, 0xBFFFFFFFu},
        // alpha (128 x 255 + 32768) >> 16 = 128; colour only from the white
        {"half-way to transparent", {1.5f, 0.0f}, 0x80FFFFFFu},
        {"half-way down from white", {1.0f, 0.5f}, 0xFF9F9F9Fu},
        {"last column falls back on itself", {2.5f, 1.0f}, 0xFF404040u},
        {"last row falls back on itself", {0.0f, 1.75f}, 0xFF404040u},
        {"x at the width", {3.0f, 0.0f}, 0u},
        {"y at the height", {0.0f, 2.0f}, 0u},
        {"negative x", {-0.001f, 0.0f}, 0u},
        {"negative y", {0.0f, -0.5f}, 0u},
        {"NaN x", {nan, 0.0f}, 0u},
        {"NaN y", {0.0f, nan}, 0u},
        {"infinite x", {std::numeric_limits<float>::infinity(), 0.0f}, 0u},
    };
    for (const SampleCase& c : cases)
        EXPECT_EQ(Hex(PixelUtil::GetBiLerpPixel(image, 3, 2, c.at)), Hex(c.expected)) << c.name;
}

// The last call is the control: with both sizes 1 the same pointer and position return the opaque
// pixel, so the zeros above come from the refusals.
TEST(PixelUtilBiLerpTest, RefusesMissingImage) {
    const unsigned int pixel = 0xFFFFFFFFu;
    EXPECT_EQ(PixelUtil::GetBiLerpPixel(nullptr, 1, 1, {0.0f, 0.0f}), 0u);
    EXPECT_EQ(PixelUtil::GetBiLerpPixel(&pixel, 0, 1, {0.0f, 0.0f}), 0u);
    EXPECT_EQ(PixelUtil::GetBiLerpPixel(&pixel, 1, 0, {0.0f, 0.0f}), 0u);
    EXPECT_EQ(PixelUtil::GetBiLerpPixel(&pixel, 1, 1, {0.0f, 0.0f}), 0xFFFFFFFFu);
}

} // namespace
