#include "imageeffect/Effector.h"

#include "imageeffect/PixelUtil.h"
#include "support/PixelAssert.h"
#include "util/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Quor::ImageEffect::Effector;
using QuorTest::Hex;
using QuorTest::SamePixels;

namespace {

using Image = std::vector<unsigned int>;

// A w x h image with varied colours and alphas, two of them fully transparent.
Image Varied(unsigned int w, unsigned int h) {
    Image image(w * h);
    for (unsigned int i = 0; i < image.size(); ++i)
        image[i] = (0x40u + 37u * i % 0xC0u) << 24 | (i * 0x2F1D0Bu & 0xFFFFFFu);
    image[1] &= 0x00FFFFFFu;
    image[image.size() - 2] &= 0x00FFFFFFu;
    return image;
}

Image WithTransparentZeroed(Image image) {
    for (unsigned int& word : image)
        if (word >> 24 == 0)
            word = 0;
    return image;
}

Image Blurred(const Image& source, unsigned int w, unsigned int h, unsigned int angle,
              unsigned int length, bool centered) {
    Image out(source.size(), 0xDEADBEEFu);
    EXPECT_TRUE(Effector::MotionBlur(out.data(), source.data(), w, h, angle, length, centered));
    return out;
}

TEST(MotionBlurTest, RefusesMissingOrEmptyImage) {
    Image image = Varied(3, 3);
    const Image before = image;
    EXPECT_FALSE(Effector::MotionBlur(nullptr, image.data(), 3, 3, 0, 2, false));
    EXPECT_FALSE(Effector::MotionBlur(image.data(), nullptr, 0, 3, 0, 2, false));
    EXPECT_FALSE(Effector::MotionBlur(image.data(), nullptr, 3, 0, 0, 2, false));
    EXPECT_TRUE(SamePixels(before, image, 3, "refused"));
}

TEST(MotionBlurTest, LengthZeroKeepsPixelsButZeroesTransparentOnes) {
    const Image source = Varied(4, 3);
    for (bool centered : {false, true})
        EXPECT_TRUE(SamePixels(WithTransparentZeroed(source),
                               Blurred(source, 4, 3, 77, 0, centered), 4,
                               centered ? "centred" : "from the pixel"));
}

TEST(MotionBlurTest, AveragesBilinearSamplesAlongTheSegment) {
    // Bottom row greys 0, 100, 200 at x = 1..3. Angle 0, length 2: four samples from pixel
    // (3, 1) leftwards at x = 3, 2.333, 1.667, 1 (fractions 85 and 170 in 256ths): 200,
    // (171 x 100 + 85 x 200) / 256 = 133, (86 x 0 + 170 x 100) / 256 = 66 and 0, whose mean is
    // 399 / 4 = 99.
    const Image source = {0xFF0A0A0Au, 0x00FFFFFFu, 0xFF808080u, 0xFFFFFFFFu,
                          0xFF505050u, 0xFF000000u, 0xFF646464u, 0xFFC8C8C8u};
    const Image out = Blurred(source, 4, 2, 0, 2, false);
    EXPECT_EQ(Hex(out[7]), Hex(0xFF636363u));
    // The tiny negative y of angle 0 puts every sample of the top row but its own outside.
    EXPECT_TRUE(SamePixels(WithTransparentZeroed({source.begin(), source.begin() + 4}),
                           {out.begin(), out.begin() + 4}, 4, "top row"));
}

// The pixels that take colour from one opaque pixel at the centre of a transparent 7 x 7 field.
std::set<std::pair<int, int>> Reached(unsigned int angle, unsigned int length, bool centered) {
    Image source(49, 0u);
    source[3 * 7 + 3] = 0xFFFFFFFFu;
    const Image out = Blurred(source, 7, 7, angle, length, centered);
    std::set<std::pair<int, int>> reached;
    for (int i = 0; i < 49; ++i)
        if (out[i] >> 24 != 0) {
            EXPECT_EQ(out[i] & 0xFFFFFFu, 0xFFFFFFu) << "transparent samples add no colour";
            reached.insert({i % 7, i / 7});
        }
    return reached;
}

TEST(MotionBlurTest, AngleSetsTheDirection) {
    using Set = std::set<std::pair<int, int>>;
    struct Case {
        unsigned int angle;
        bool centered;
        Set expected;
    };
    // A pixel samples towards (-cos angle, sin angle): at angle 0 it looks left, so the pixels
    // to the right of the spot reach it.
    const Case cases[] = {
        {0, false, {{3, 3}, {4, 3}, {5, 3}}},   {90, false, {{3, 3}, {3, 2}, {3, 1}}},
        {180, false, {{3, 3}, {2, 3}, {1, 3}}}, {270, false, {{3, 3}, {3, 4}, {3, 5}}},
        {360, false, {{3, 3}, {4, 3}, {5, 3}}}, {400, false, {{3, 3}, {4, 3}, {5, 3}}},
        {0, true, {{2, 3}, {3, 3}, {4, 3}}},    {90, true, {{3, 2}, {3, 3}, {3, 4}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reached(c.angle, 2, c.centered), c.expected)
            << "angle " << c.angle << (c.centered ? " centred" : "");
}

TEST(MotionBlurTest, AngleAbove360CountsAs360) {
    const Image source = Varied(6, 5);
    EXPECT_TRUE(SamePixels(Blurred(source, 6, 5, 360, 3, false),
                           Blurred(source, 6, 5, 400, 3, false), 6, "400 as 360"));
    EXPECT_TRUE(SamePixels(Blurred(source, 6, 5, 360, 3, true),
                           Blurred(source, 6, 5, 0xFFFFFFFFu, 3, true), 6, "max as 360"));
}

TEST(MotionBlurTest, CornersWithoutSamplesBecomeTransparentWhite) {
    // Centred at 45 degrees with length 2 the four offsets lie on the anti-diagonal, none at
    // (0, 0): the top-left and bottom-right corners have no sample inside the image.
    const Image out = Blurred(Varied(4, 4), 4, 4, 45, 2, true);
    EXPECT_EQ(Hex(out[0]), Hex(0x00FFFFFFu));
    EXPECT_EQ(Hex(out[15]), Hex(0x00FFFFFFu));
    EXPECT_NE(out[3], 0x00FFFFFFu);
    // On a single pixel no offset of that segment lands inside at all.
    EXPECT_EQ(Hex(Blurred({0xFF123456u}, 1, 1, 45, 2, true)[0]), Hex(0x00FFFFFFu));
}

TEST(MotionBlurTest, InPlaceReadsTheUnblurredImage) {
    const Image source = Varied(9, 7);
    const Image expected = Blurred(source, 9, 7, 30, 5, false);
    Image viaNull = source, viaSame = source;
    EXPECT_TRUE(Effector::MotionBlur(viaNull.data(), nullptr, 9, 7, 30, 5, false));
    EXPECT_TRUE(Effector::MotionBlur(viaSame.data(), viaSame.data(), 9, 7, 30, 5, false));
    EXPECT_TRUE(SamePixels(expected, viaNull, 9, "src null"));
    EXPECT_TRUE(SamePixels(expected, viaSame, 9, "src equal to dst"));
}

// The plain form: every one of the (length + 1) x 1.5 offsets tried at every pixel.
Image ReferenceBlur(const Image& source, unsigned int w, unsigned int h, unsigned int angle,
                    unsigned int length, bool centered) {
    using PointF = Quor::Type::PointImpl<float>;
    using Quor::Util::MathUtil;
    const double rad = (static_cast<double>((angle + 180) * 2) * MathUtil::s_Pi) / 360.0;
    const float X = static_cast<float>(std::cos(rad) * length);
    const float Y = static_cast<float>(std::sin(rad) * length);
    PointF p0 = {0.0f, 0.0f}, p1 = {X, -Y};
    if (centered) {
        p0 = {-(X * 0.5f), Y * 0.5f};
        p1 = {X * 0.5f, -(Y * 0.5f)};
    }
    const auto n = static_cast<unsigned int>(static_cast<float>(length + 1) * 1.5f);
    std::vector<PointF> offsets;
    for (unsigned int i = 0; i < n; ++i)
        offsets.push_back(
            n == 1 ? PointF{0.0f, 0.0f}
                   : MathUtil::Lerp(p0, p1, static_cast<float>(i) / static_cast<float>(n - 1)));
    Image out(source.size());
    for (unsigned int y = 0; y < h; ++y)
        for (unsigned int x = 0; x < w; ++x) {
            std::vector<unsigned int> samples;
            samples.reserve(1); // a real buffer even when no sample is taken
            for (const PointF& o : offsets) {
                const PointF at = {static_cast<float>(x) + o.x, static_cast<float>(y) + o.y};
                if (at.x >= 0.0f && at.x <= static_cast<float>(w - 1) && at.y >= 0.0f &&
                    at.y <= static_cast<float>(h - 1))
                    samples.push_back(
                        Quor::ImageEffect::PixelUtil::GetBiLerpPixel(source.data(), w, h, at));
            }
            out[y * w + x] = Quor::ImageEffect::PixelUtil::Blend(samples.data(), samples.size());
        }
    return out;
}

TEST(MotionBlurTest, MatchesThePlainFormAlsoWhereOffsetsLeaveTheImage) {
    const Image source = Varied(6, 5);
    for (unsigned int angle : {0u, 30u, 45u, 90u, 135u, 200u, 270u, 333u})
        for (unsigned int length : {1u, 4u, 7u, 40u})
            for (bool centered : {false, true}) {
                const std::string label = "angle " + std::to_string(angle) + " length " +
                                          std::to_string(length) + (centered ? " centred" : "");
                EXPECT_TRUE(SamePixels(ReferenceBlur(source, 6, 5, angle, length, centered),
                                       Blurred(source, 6, 5, angle, length, centered), 6, label));
            }
}

TEST(MotionBlurTest, HugeLengthKeepsTheSampleCount) {
    // length + 1 would wrap to 0 in 32 bits and leave no sample at all. Not centred, the first
    // sample is the pixel itself; at angle 0 the others of the top row fall above the image.
    const Image source = Varied(5, 3);
    const Image out = Blurred(source, 5, 3, 0, 0xFFFFFFFFu, false);
    EXPECT_TRUE(SamePixels(WithTransparentZeroed({source.begin(), source.begin() + 5}),
                           {out.begin(), out.begin() + 5}, 5, "top row"));
    for (unsigned int word : out)
        EXPECT_NE(word, 0x00FFFFFFu);
}

} // namespace
