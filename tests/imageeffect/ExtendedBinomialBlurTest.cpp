#include "imageeffect/ExtendedBinomialBlur.h"
#include "support/ImageWords.h"

#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using Quor::ImageEffect::ExtendedBinomialBlur;
using QuorTest::RandomImage;
using QuorTest::SamePixels;

namespace {

using Image = std::vector<uint32_t>;
using Line = std::vector<int>;

// The tent-weighted mean rounded half up, in exact integer arithmetic:
// floor((S + r^2 / 2) / r^2) = floor((2 S + r^2) / (2 r^2)).
Line ExactTent(const Line& x, int64_t r, int left, int right) {
    const int64_t n = static_cast<int64_t>(x.size());
    auto at = [&](int64_t i) { return i < 0 ? left : i >= n ? right : x[i]; };
    Line out(x.size());
    for (int64_t k = 0; k < n; ++k) {
        int64_t sum = 0;
        for (int64_t j = -r + 1; j <= r - 1; ++j)
            sum += (r - (j < 0 ? -j : j)) * at(k + j);
        out[k] = static_cast<int>((2 * sum + r * r) / (2 * r * r));
    }
    return out;
}

// The running-sum recurrence written plainly for one line: a float accumulator and an integer
// slope. For long tents its float rounding departs from the exact mean; the blur must follow it.
Line RunningTent(const Line& x, int64_t r, int left, int right) {
    const int64_t n = static_cast<int64_t>(x.size());
    auto at = [&](int64_t i) { return i < 0 ? left : i >= n ? right : x[i]; };
    const int64_t area = r * r;
    const float inverse = 1.0f / static_cast<float>(area);
    float acc = static_cast<float>(area) * 0.5f;
    int64_t slope = 0;
    for (int64_t i = 0; i < r; ++i) {
        acc += static_cast<float>(slope);
        slope += left;
    }
    for (int64_t j = 0; j < r; ++j) {
        acc += static_cast<float>(slope);
        slope += at(j) - 2 * left;
    }
    Line out(x.size());
    for (int64_t k = 0; k < n; ++k) {
        acc += static_cast<float>(slope);
        const float v = acc * inverse;
        out[k] = v <= 0.0f ? 0 : v >= 255.0f ? 255 : static_cast<int>(v);
        slope += at(k - r) + at(k + r) - 2 * x[k];
    }
    return out;
}

using LineBlur = std::function<Line(const Line&, int64_t, int, int)>;

enum class Axis { X, Y };

// One pass over the image, line by line and byte by byte. Full passes blur all four bytes with the
// line's ends standing outside; alpha-only passes blur byte 3 with outsideAlpha (negative: the
// ends) and keep the other bytes.
Image ReferencePass(const Image& src, int width, int height, Axis axis, int64_t r, bool alphaOnly,
                    int outsideAlpha, const LineBlur& blur) {
    Image out = src;
    const int lines = axis == Axis::X ? height : width;
    const int length = axis == Axis::X ? width : height;
    auto index = [&](int line, int k) {
        return axis == Axis::X ? line * width + k : k * width + line;
    };
    for (int line = 0; line < lines; ++line)
        for (int channel = alphaOnly ? 3 : 0; channel < 4; ++channel) {
            const int shift = 8 * channel;
            Line x(length);
            for (int k = 0; k < length; ++k)
                x[k] = (src[index(line, k)] >> shift) & 0xFF;
            int left = x.front(), right = x.back();
            if (alphaOnly && outsideAlpha >= 0)
                left = right = outsideAlpha & 0xFF;
            const Line y = blur(x, r, left, right);
            for (int k = 0; k < length; ++k) {
                uint32_t& word = out[index(line, k)];
                word = (word & ~(0xFFu << shift)) | static_cast<uint32_t>(y[k]) << shift;
            }
        }
    return out;
}

// The four passes behind one signature; outsideAlpha is ignored by the full passes.
struct Pass {
    const char* name;
    Axis axis;
    bool alphaOnly;
    std::function<void(uint32_t*, uint32_t*, int, int, int, int)> run;
};

const Pass s_Passes[] = {
    {"BlurX", Axis::X, false,
     [](uint32_t* d, uint32_t* s, int w, int h, int r, int) {
         ExtendedBinomialBlur::BlurX(d, s, w, h, r);
     }},
    {"BlurY", Axis::Y, false,
     [](uint32_t* d, uint32_t* s, int w, int h, int r, int) {
         ExtendedBinomialBlur::BlurY(d, s, w, h, r);
     }},
    {"BlurXAlphaOnly", Axis::X, true,
     [](uint32_t* d, uint32_t* s, int w, int h, int r, int o) {
         ExtendedBinomialBlur::BlurXAlphaOnly(d, s, w, h, r, o);
     }},
    {"BlurYAlphaOnly", Axis::Y, true,
     [](uint32_t* d, uint32_t* s, int w, int h, int r, int o) {
         ExtendedBinomialBlur::BlurYAlphaOnly(d, s, w, h, r, o);
     }},
};

Image RunPass(const Pass& pass, Image src, int width, int height, int r, int outsideAlpha) {
    Image dst(src.size(), 0xDEADBEEFu);
    pass.run(dst.data(), src.data(), width, height, r, outsideAlpha);
    return dst;
}

std::string Label(const Pass& pass, int width, int height, int64_t r, int outsideAlpha) {
    return std::string(pass.name) + " " + std::to_string(width) + "x" + std::to_string(height) +
           " r=" + std::to_string(r) + " outside=" + std::to_string(outsideAlpha);
}

TEST(ExtendedBinomialBlurTest, ImpulseGivesTheTentWeights) {
    // 0, 0, 255, 0, 0 with the ends replicated: (255 + 2) / 4, (2 x 255 + 2) / 4, ...
    const Image line = {0, 0, 0xFFFFFFFFu, 0, 0};
    const Image expected = {0, 0x40404040u, 0x80808080u, 0x40404040u, 0};
    Image row = line, column = line;
    Image dst(5);
    ExtendedBinomialBlur::BlurX(dst.data(), row.data(), 5, 1, 2);
    EXPECT_TRUE(SamePixels(expected, dst, 5, "row"));
    ExtendedBinomialBlur::BlurY(dst.data(), column.data(), 1, 5, 2);
    EXPECT_TRUE(SamePixels(expected, dst, 1, "column"));
}

TEST(ExtendedBinomialBlurTest, AlphaOnlyOutsideValue) {
    // An opaque row, half-width 2: with transparency outside, the end pixels get
    // (2 x 255 + 255 + 2) / 4 = 191; an outside of 300 acts as its low byte 44, giving
    // (44 + 2 x 255 + 255 + 2) / 4 = 202; a negative outside replicates the ends.
    Image row(5, 0xFF123456u);
    const struct {
        int outsideAlpha;
        uint32_t ends;
    } cases[] = {{0, 0xBF123456u}, {300, 0xCA123456u}, {44, 0xCA123456u}, {-1, 0xFF123456u}};
    for (const auto& c : cases) {
        const Image expected = {c.ends, 0xFF123456u, 0xFF123456u, 0xFF123456u, c.ends};
        Image dst(5);
        ExtendedBinomialBlur::BlurXAlphaOnly(dst.data(), row.data(), 5, 1, 2, c.outsideAlpha);
        EXPECT_TRUE(SamePixels(expected, dst, 5, "row " + std::to_string(c.outsideAlpha)));
        ExtendedBinomialBlur::BlurYAlphaOnly(dst.data(), row.data(), 1, 5, 2, c.outsideAlpha);
        EXPECT_TRUE(SamePixels(expected, dst, 1, "column " + std::to_string(c.outsideAlpha)));
    }
}

TEST(ExtendedBinomialBlurTest, PassesMatchTheExactTentMean) {
    // Sizes cover every block shape (16 lines, then 8, 4, 2, 1; columns also side by side in
    // blocks of up to 256, then what is left), single pixels and lines shorter than the
    // half-width; up to r = 256 the float running sums are exact.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {3, 1}, {1, 3}, {31, 23}, {16, 16}, {7, 33}, {40, 2}, {2, 40}, {300, 3}};
    const int halfWidths[] = {1, 2, 3, 10, 41, 256};
    const int outsides[] = {-1, 0, 77, 300};
    uint32_t seed = 1;
    for (const auto& size : sizes)
        for (int r : halfWidths)
            for (const Pass& pass : s_Passes)
                for (int outside : outsides) {
                    if (!pass.alphaOnly && outside != -1)
                        continue;
                    const Image src = RandomImage(size.width, size.height, seed++);
                    const Image expected = ReferencePass(src, size.width, size.height, pass.axis, r,
                                                         pass.alphaOnly, outside, ExactTent);
                    EXPECT_TRUE(SamePixels(
                        expected, RunPass(pass, src, size.width, size.height, r, outside),
                        size.width, Label(pass, size.width, size.height, r, outside)));
                }
}

TEST(ExtendedBinomialBlurTest, LongTentsFollowTheFloatRunningSums) {
    // r = 3000: the float sums round. At r = 8.5e6 the slope of a bright image passes 2^31
    // (r x 254) and needs 64 bits (the sanitizer build would catch an overflow). The lines are
    // long enough for the half-width bound (r <= 2 x length).
    const struct {
        int length, lines, r;
        bool allPasses;
    } cases[] = {{1500, 6, 3000, true}, {4250000, 1, 8500000, false}};
    bool departsFromExactMean = false;
    for (const auto& c : cases)
        for (const Pass& pass : s_Passes) {
            if (!c.allPasses && pass.alphaOnly)
                continue;
            const int width = pass.axis == Axis::X ? c.length : c.lines;
            const int height = pass.axis == Axis::X ? c.lines : c.length;
            const int outside = pass.alphaOnly ? 200 : -1;
            Image src = RandomImage(width, height, 99);
            for (auto& word : src)
                word |= 0xFEFEFEFEu;
            const Image expected = ReferencePass(src, width, height, pass.axis, c.r, pass.alphaOnly,
                                                 outside, RunningTent);
            EXPECT_TRUE(SamePixels(expected, RunPass(pass, src, width, height, c.r, outside), width,
                                   Label(pass, width, height, c.r, outside)));
            if (c.r == 3000)
                departsFromExactMean |=
                    expected != ReferencePass(src, width, height, pass.axis, c.r, pass.alphaOnly,
                                              outside, ExactTent);
        }
    // Otherwise the cases above would not tell the running sums from the exact mean.
    EXPECT_TRUE(departsFromExactMean);
}

TEST(ExtendedBinomialBlurTest, HalfWidthBoundSeparatesComputedFromRefusedPasses) {
    // Any line takes an even r up to 256 and an odd one up to 181 (the lead-in sums are exact and
    // partly taken in closed form); beyond those, up to r = 2 len. What runs is exactly what the
    // step-by-step running sums give (bright images reach the largest sums); the rest is refused
    // and leaves dst as it was.
    const struct {
        int length, r;
        bool runs;
    } cases[] = {{1, 256, true},    {1, 181, true},   {2, 180, true},   {3, 255, false},
                 {1, 183, false},   {1, 258, false},  {300, 600, true}, {300, 601, false},
                 {128, 257, false}, {129, 257, true}, {129, 258, true}};
    for (const auto& c : cases)
        for (const Pass& pass : s_Passes) {
            const int width = pass.axis == Axis::X ? c.length : 3;
            const int height = pass.axis == Axis::X ? 3 : c.length;
            const int outside = pass.alphaOnly ? 250 : -1;
            Image src = RandomImage(width, height, 17);
            for (auto& word : src)
                word |= 0xFEFEFEFEu;
            const Image result = RunPass(pass, src, width, height, c.r, outside);
            const std::string label = Label(pass, width, height, c.r, outside);
            if (c.runs)
                EXPECT_TRUE(SamePixels(ReferencePass(src, width, height, pass.axis, c.r,
                                                     pass.alphaOnly, outside, RunningTent),
                                       result, width, label));
            else
                EXPECT_EQ(result, Image(src.size(), 0xDEADBEEFu)) << label;
        }
}

TEST(ExtendedBinomialBlurTest, ClosedFormLeadInMatchesTheSteps) {
    // Every half-width of the exact range on lines shorter and longer than it, with bright and
    // dark values, against the step-by-step running sums: not one bit may differ.
    const Image bright = [] {
        Image image = RandomImage(5, 5, 23);
        for (auto& word : image)
            word |= 0xFEFEFEFEu;
        return image;
    }();
    const Image mixed = RandomImage(5, 5, 29);
    for (const Image* src : {&bright, &mixed})
        for (int r = 2; r <= 256; ++r) {
            if (r % 2 == 1 && r > 181)
                continue;
            for (const Pass& pass : s_Passes)
                for (int size : {1, 5}) {
                    const Image image(src->begin(), src->begin() + size * 5);
                    const int width = pass.axis == Axis::X ? size : 5;
                    const int height = pass.axis == Axis::X ? 5 : size;
                    const int outside = pass.alphaOnly ? 255 : -1;
                    EXPECT_TRUE(SamePixels(ReferencePass(image, width, height, pass.axis, r,
                                                         pass.alphaOnly, outside, RunningTent),
                                           RunPass(pass, image, width, height, r, outside), width,
                                           Label(pass, width, height, r, outside)));
                }
        }
}

TEST(ExtendedBinomialBlurTest, HalfWidthBelowOneIsTheIdentity) {
    const Image src = RandomImage(9, 4, 5);
    for (const Pass& pass : s_Passes)
        for (int r : {1, 0, -3, INT_MIN})
            EXPECT_TRUE(
                SamePixels(src, RunPass(pass, src, 9, 4, r, 0), 9, Label(pass, 9, 4, r, 0)));
}

// Blur and BlurAlpha against their two passes, with the half-width that each radius gives.
TEST(ExtendedBinomialBlurTest, RadiusSelectsTheHalfWidthPerAxis) {
    const struct {
        float radius;
        int r;
    } cases[] = {{0.0f, 1}, {-5.0f, 1}, {1.2f, 1}, {1.3f, 2}, {3.0f, 4}, {5.0f, 6}, {10.0f, 12}};
    const int width = 19, height = 13;
    const Image src = RandomImage(width, height, 7);
    for (const auto& c : cases)
        for (bool swap : {false, true}) {
            // The other axis takes radius 2 (half-width 2), so that a swap of axes shows.
            const float radiusX = swap ? 2.0f : c.radius, radiusY = swap ? c.radius : 2.0f;
            const int rX = swap ? 2 : c.r, rY = swap ? c.r : 2;
            const std::string label =
                "radius " + std::to_string(c.radius) + (swap ? " on y" : " on x");

            Image between(src.size()), expected(src.size()), input = src, dst(src.size());
            ExtendedBinomialBlur::BlurX(between.data(), input.data(), width, height, rX);
            ExtendedBinomialBlur::BlurY(expected.data(), between.data(), width, height, rY);
            EXPECT_EQ(ExtendedBinomialBlur::Blur(dst.data(), input.data(), width, height, radiusX,
                                                 radiusY),
                      0);
            EXPECT_TRUE(SamePixels(expected, dst, width, "Blur " + label));

            ExtendedBinomialBlur::BlurXAlphaOnly(between.data(), input.data(), width, height, rX,
                                                 0);
            ExtendedBinomialBlur::BlurYAlphaOnly(expected.data(), between.data(), width, height, rY,
                                                 0);
            EXPECT_EQ(ExtendedBinomialBlur::BlurAlpha(dst.data(), input.data(), width, height,
                                                      radiusX, radiusY),
                      0);
            EXPECT_TRUE(SamePixels(expected, dst, width, "BlurAlpha " + label));
            EXPECT_EQ(input, src) << label;
        }

    Image input = src, dst(src.size());
    ExtendedBinomialBlur::Blur(dst.data(), input.data(), width, height, 1.0f, -1.0f);
    EXPECT_TRUE(SamePixels(src, dst, width, "Blur with half-width 1 on both axes"));
}

TEST(ExtendedBinomialBlurTest, BlurInPlaceMatchesSeparateBuffers) {
    const int width = 23, height = 17;
    const Image src = RandomImage(width, height, 11);
    for (bool alpha : {false, true})
        for (float radius : {0.5f, 3.0f}) {
            auto blur = alpha ? ExtendedBinomialBlur::BlurAlpha : ExtendedBinomialBlur::Blur;
            Image input = src, separate(src.size()), inPlace = src;
            blur(separate.data(), input.data(), width, height, radius, 4.0f);
            blur(inPlace.data(), inPlace.data(), width, height, radius, 4.0f);
            EXPECT_TRUE(SamePixels(separate, inPlace, width,
                                   std::string(alpha ? "BlurAlpha" : "Blur") + " radius " +
                                       std::to_string(radius)));
        }
}

TEST(ExtendedBinomialBlurTest, BlurAlphaKeepsTheColourBytes) {
    const int width = 12, height = 9;
    const Image src = RandomImage(width, height, 13);
    Image input = src, dst(src.size());
    ExtendedBinomialBlur::BlurAlpha(dst.data(), input.data(), width, height, 4.0f, 6.0f);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(dst[i] & 0x00FFFFFFu, src[i] & 0x00FFFFFFu) << i;
}

TEST(ExtendedBinomialBlurTest, EmptySizesTouchNothing) {
    const struct {
        int width, height;
    } sizes[] = {{0, 0}, {0, 5}, {5, 0}, {-1, 3}, {3, -1}, {INT_MIN, INT_MIN}};
    for (const auto& s : sizes) {
        // Null buffers: any read or write would crash.
        EXPECT_EQ(ExtendedBinomialBlur::Blur(nullptr, nullptr, s.width, s.height, 5, 5), 0);
        EXPECT_EQ(ExtendedBinomialBlur::BlurAlpha(nullptr, nullptr, s.width, s.height, 5, 5), 0);
        for (const Pass& pass : s_Passes)
            pass.run(nullptr, nullptr, s.width, s.height, 3, 0);
    }
}

TEST(ExtendedBinomialBlurTest, ImagesAboveTheWorkCeilingLeaveTheDestinationUntouched) {
    // INT_MAX x INT_MAX words: refused before any read, write or allocation (the out-of-memory
    // path itself is covered by the allocation-failure tests).
    Image src(4, 0x12345678u), dst(4, 0xCAFEF00Du);
    EXPECT_EQ(ExtendedBinomialBlur::Blur(dst.data(), src.data(), INT_MAX, INT_MAX, 3, 3), -1);
    EXPECT_EQ(ExtendedBinomialBlur::BlurAlpha(dst.data(), src.data(), INT_MAX, INT_MAX, 3, 3), -1);
    EXPECT_EQ(dst, Image(4, 0xCAFEF00Du));
}

} // namespace
