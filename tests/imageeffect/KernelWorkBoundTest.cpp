// Bounded work in the raster kernels: calls whose buffers would pass the work ceiling, and tent
// blurs whose radius makes the lead-in out of proportion to the image, are refused in each
// kernel's documented way before anything is read, allocated or written. Every refused call here
// gets a buffer of a few words whatever size it is told, so a read or write past the refusal
// shows as an address-sanitizer error; the buffer must come back unchanged.

#include "imageeffect/ConvolutionMatrix.h"
#include "imageeffect/Effector.h"
#include "imageeffect/ExtendedBinomialBlur.h"
#include "util/Degree.h"
#include "util/WorkCeiling.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

using Quor::ImageEffect::ConvolutionMatrix;
using Quor::ImageEffect::Effector;
using Quor::ImageEffect::ExtendedBinomialBlur;
using Quor::Util::s_MaxWorkWords;

namespace {

using Image = std::vector<unsigned int>;

Image Pattern(std::size_t words) {
    Image image(words);
    for (std::size_t i = 0; i < words; ++i)
        image[i] = 0x80402010u + static_cast<unsigned int>(i) * 0x01030507u;
    return image;
}

// Each side of a square image just above the ceiling: 2^14 x 2^14 = 2^28 words by default.
unsigned int SideAboveCeiling() {
    unsigned int side = 1;
    while (static_cast<std::int64_t>(side) * side <= s_MaxWorkWords)
        side *= 2;
    return side;
}

// Whether fn throws std::bad_alloc.
bool Throws(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

TEST(KernelWorkBoundTest, TentBlurRefusesNonFiniteAndOutOfProportionRadii) {
    // 4 x 4: any even half-width up to 256 runs, an odd one up to 181, others up to 2 x 4.
    // Radius 209 gives r = 256, radius 210 gives 257 (r = radius x sqrt(6) / 2 + 0.5).
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float radiusX, radiusY;
        int status;
    } cases[] = {{1e8f, 1e8f, -1}, {inf, inf, -1},  {3e38f, 3e38f, -1}, {nan, nan, -1},
                 {2.0f, -inf, -1}, {nan, 0.0f, -1}, {1e8f, 2.0f, -1},   {2.0f, 1e8f, -1},
                 {210.0f, 0, -1},  {0, 210.0f, -1}, {209.0f, 209.0f, 0}};
    const Image src = Pattern(16);
    for (const auto& c : cases)
        for (bool alpha : {false, true})
            for (bool inPlace : {false, true}) {
                const std::string label = std::string(alpha ? "BlurAlpha" : "Blur") + " radii " +
                                          std::to_string(c.radiusX) + ", " +
                                          std::to_string(c.radiusY) + (inPlace ? " in place" : "");
                auto blur = alpha ? ExtendedBinomialBlur::BlurAlpha : ExtendedBinomialBlur::Blur;
                Image input = src, dst(16, 0xCAFEF00Du);
                unsigned int* out = inPlace ? input.data() : dst.data();
                EXPECT_EQ(blur(out, input.data(), 4, 4, c.radiusX, c.radiusY), c.status) << label;
                if (c.status < 0) {
                    EXPECT_EQ(input, src) << label;
                    EXPECT_EQ(dst, Image(16, 0xCAFEF00Du)) << label;
                }
            }
}

TEST(KernelWorkBoundTest, CallsAboveTheCeilingAreRefusedUntouched) {
    const unsigned int side = SideAboveCeiling();
    const int sideInt = static_cast<int>(side);
    // BoxBlur's table holds N + 1 64-bit entries: refused from N = ceiling / 2 although the
    // image itself fits.
    const unsigned int boxHeight = static_cast<unsigned int>(s_MaxWorkWords / 2);
    const Quor::Util::Degree none(0.0f);
    Image other = Pattern(16);
    const struct {
        const char* name;
        std::function<bool(unsigned int*)> refused; // true when refused as documented
    } cases[] = {
        {"Blur",
         [&](unsigned int* p) {
             return ExtendedBinomialBlur::Blur(p, p, sideInt, sideInt, 3, 3) == -1;
         }},
        {"BlurAlpha",
         [&](unsigned int* p) {
             return ExtendedBinomialBlur::BlurAlpha(p, p, sideInt, sideInt, 3, 3) == -1;
         }},
        {"BlurX",
         [&](unsigned int* p) {
             ExtendedBinomialBlur::BlurX(p, other.data(), sideInt, sideInt, 3);
             return true;
         }},
        {"BlurY",
         [&](unsigned int* p) {
             ExtendedBinomialBlur::BlurY(p, other.data(), sideInt, sideInt, 3);
             return true;
         }},
        {"BlurXAlphaOnly",
         [&](unsigned int* p) {
             ExtendedBinomialBlur::BlurXAlphaOnly(p, other.data(), sideInt, sideInt, 3, 0);
             return true;
         }},
        {"BlurYAlphaOnly",
         [&](unsigned int* p) {
             ExtendedBinomialBlur::BlurYAlphaOnly(p, other.data(), sideInt, sideInt, 3, 0);
             return true;
         }},
        {"tent pass half-width INT_MAX",
         [&](unsigned int* p) {
             ExtendedBinomialBlur::BlurX(p, other.data(), 4, 4, INT_MAX);
             return true;
         }},
        {"tent pass half-width 257",
         [&](unsigned int* p) {
             ExtendedBinomialBlur::BlurYAlphaOnly(p, other.data(), 4, 4, 257, 0);
             return true;
         }},
        {"Transform dst",
         [&](unsigned int* p) {
             return Throws([&] {
                 Effector::Transform(p, side, side, other.data(), 4, 4, 1, 1, none, none, 0, false);
             });
         }},
        {"Transform src",
         [&](unsigned int* p) {
             return Throws([&] {
                 Effector::Transform(p, 4, 4, other.data(), side, side, 1, 1, none, none, 0, false);
             });
         }},
        {"Transform row table",
         [&](unsigned int* p) {
             return Throws([&] {
                 Effector::Transform(p, 4, 4, other.data(), 1,
                                     static_cast<unsigned int>(s_MaxWorkWords), 1, 1, none, none, 0,
                                     false);
             });
         }},
        {"AddGradientAlpha",
         [&](unsigned int* p) {
             return Throws(
                 [&] { Effector::AddGradientAlpha(p, sideInt, sideInt, 0, 0, 10, 10, 0, 255); });
         }},
        {"Convolute",
         [&](unsigned int* p) {
             ConvolutionMatrix m;
             return !Effector::Convolute(p, side, side, m);
         }},
        {"EdgeDetect",
         [&](unsigned int* p) { return !Effector::EdgeDetect(p, side, side, Effector::Sobel, 0); }},
        {"Difference", [&](unsigned int* p) { return !Effector::Difference(p, side, side, 0); }},
        {"BoxBlur", [&](unsigned int* p) { return !Effector::BoxBlur(p, p, side, side, 2); }},
        {"BoxBlur table",
         [&](unsigned int* p) { return !Effector::BoxBlur(p, p, 1, boxHeight, 2); }},
        {"BoxBlurHorizontal",
         [&](unsigned int* p) { return !Effector::BoxBlurHorizontal(p, p, side, side, 2); }},
        {"BoxBlurVertical",
         [&](unsigned int* p) { return !Effector::BoxBlurVertical(p, p, side, side, 2); }},
        {"Transpose", [&](unsigned int* p) { return !Effector::Transpose(p, side, side); }},
        {"RandomJitter",
         [&](unsigned int* p) { return !Effector::RandomJitter(p, side, side, 4); }},
        {"Pixelate", [&](unsigned int* p) { return !Effector::Pixelate(p, side, side, 4, false); }},
        {"Median", [&](unsigned int* p) { return !Effector::Median(p, side, side, 3); }},
        {"OilPaint", [&](unsigned int* p) { return !Effector::OilPaint(p, side, side, 3, 3, 8); }},
        {"MeanShift", [&](unsigned int* p) { return !Effector::MeanShift(p, side, side, 2, 10); }},
        {"EmbossGrid",
         [&](unsigned int* p) { return !Effector::EmbossGrid(p, side, side, 4, 20, true); }},
        {"Portrait",
         [&](unsigned int* p) { return !Effector::Portrait(p, nullptr, side, side, 1.1f, 0.9f); }},
        {"TestPortrait",
         [&](unsigned int* p) {
             return !Effector::TestPortrait(p, nullptr, side, side, 1.1f, 1, 0.9f);
         }},
        {"MotionBlur",
         [&](unsigned int* p) {
             return !Effector::MotionBlur(p, nullptr, side, side, 30, 5, false);
         }},
    };
    for (const auto& c : cases) {
        const Image before = Pattern(16);
        Image buffer = before;
        EXPECT_TRUE(c.refused(buffer.data())) << c.name;
        EXPECT_EQ(buffer, before) << c.name;
        EXPECT_EQ(other, before) << c.name;
    }
}

TEST(KernelWorkBoundTest, TexturizeRefusesOutputsAndScaledTilesAboveTheCeiling) {
    // A 2 x 2 tile scaled to 0.75 side x 0.75 side words (12288^2 by default) is above the
    // ceiling, though below the INT32_MAX words that were the limit before; an output of
    // side x side words is refused with any tile.
    const unsigned int side = SideAboveCeiling();
    const float scale = static_cast<float>(side) * 0.75f / 2.0f; // (0.75 side)^2 > ceiling
    Image tile = Pattern(4);
    const struct {
        const char* name;
        unsigned int width, height;
        float scale;
    } cases[] = {{"scaled tile", 4, 4, scale}, {"output", side, side, 1.0f}};
    for (const auto& c : cases) {
        Image pixels = Pattern(3);
        EXPECT_FALSE(
            Effector::Texturize(pixels, c.width, c.height, tile.data(), 2, 2, c.scale, c.scale))
            << c.name;
        EXPECT_EQ(pixels, Pattern(3)) << c.name;
    }
}

TEST(KernelWorkBoundTest, MostFrequentColorReadsOnlyInsideTheImage) {
    // A uniform 3 x 3 image: any window inside gives its colour; outside points and a null
    // buffer give 0 without a read (each case gets an exactly sized buffer under the sanitizer).
    const Image image(9, 0xFF102030u);
    const struct {
        bool null;
        unsigned int x, y;
        unsigned int expected;
    } cases[] = {
        {false, 1, 1, 0xFF102030u}, {false, 2, 2, 0xFF102030u}, {false, 7, 5, 0}, {false, 3, 0, 0},
        {false, 0, 3, 0},           {false, UINT_MAX, 0, 0},    {true, 1, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(
            Effector::MostFrequentColor(c.null ? nullptr : image.data(), 3, 3, c.x, c.y, 3, 3, 16),
            c.expected)
            << c.x << ", " << c.y << (c.null ? " null" : "");
}

} // namespace
