// Worked values of the Gaussian blur passes, the choice between the two forms, and the calls
// that must blur nothing.

#include "imageeffect/GaussianBlur.h"
#include "imageeffect/Effector.h"
#include "support/PixelAssert.h"
#include "util/WorkCeiling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using Quor::ImageEffect::Effector;
using Quor::ImageEffect::GaussianBlur;

namespace {

using Image = std::vector<uint32_t>;

uint8_t* Bytes(Image& image) {
    return reinterpret_cast<uint8_t*>(image.data());
}

struct Tables {
    std::vector<double> storage = std::vector<double>(8 * 256, -1.0);
    double* at(int i) { return storage.data() + 256 * i; }
};

int BlurXAlpha(Image& dst, Image& src, unsigned height, unsigned width, double sigma, Tables& t) {
    return GaussianBlur::BlurXAlpha(Bytes(dst), Bytes(src), height, width, sigma, t.at(0), t.at(1),
                                    t.at(2), t.at(3), t.at(4), t.at(5), t.at(6), t.at(7));
}

int BlurYAlpha(Image& dst, Image& src, unsigned height, unsigned width, double sigma, Tables& t) {
    return GaussianBlur::BlurYAlpha(Bytes(dst), Bytes(src), height, width, sigma, t.at(0), t.at(1),
                                    t.at(2), t.at(3), t.at(4), t.at(5), t.at(6), t.at(7));
}

std::vector<int> AlphaRow(const Image& image, int width, int row) {
    std::vector<int> alphas;
    for (int x = 0; x < width; ++x)
        alphas.push_back(static_cast<int>(image[static_cast<size_t>(row) * width + x] >> 24));
    return alphas;
}

// s_PI is the double nearest pi and s_DoublePI twice it. Next to pi, sin(x) is about pi - x, so
// of three neighbouring doubles the one nearest pi has the sine of least magnitude.
TEST(GaussianBlurTest, PiConstantsAreTheNearestDoubles) {
    const double pi = GaussianBlur::s_PI;
    const double below = std::nextafter(pi, 0.0), above = std::nextafter(pi, 4.0);
    EXPECT_LT(std::fabs(std::sin(pi)), std::fabs(std::sin(below)));
    EXPECT_LT(std::fabs(std::sin(pi)), std::fabs(std::sin(above)));
    // Doubling only changes the exponent, so twice the nearest double is the nearest to 2 pi.
    EXPECT_EQ(2.0 * pi, GaussianBlur::s_DoublePI);
}

// Sigma 3 on opaque white rows of 200 pixels (border 7): the colour pass keeps alpha 255 but for
// the two end pixels; the alpha pass, with its one-pixel border and the filter starting from rest
// beyond it, fades over eight pixels at each end.
TEST(GaussianBlurTest, RecursiveRowsOfOpaqueWhiteAtSigmaThree) {
    const int width = 200, height = 3;
    Image src(width * height, 0xFFFFFFFFu);

    Image colour(src.size(), 0);
    ASSERT_EQ(0, GaussianBlur::BlurX(Bytes(colour), Bytes(src), height, width, 3.0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = (x == 0 || x == width - 1) ? 254u : 255u;
            EXPECT_EQ((alpha << 24) | 0xFEFEFEu, colour[y * width + x]) << x << "," << y;
        }

    Image alpha(src.size(), 0x00123456u);
    Tables tables;
    ASSERT_EQ(0, BlurXAlpha(alpha, src, height, width, 3.0, tables));
    std::vector<int> expected(width, 255);
    const int fade[] = {177, 204, 224, 238, 247, 251, 254, 255};
    for (int i = 0; i < 8; ++i)
        expected[i] = expected[width - 1 - i] = fade[i];
    for (int y = 0; y < height; ++y) {
        EXPECT_EQ(expected, AlphaRow(alpha, width, y)) << "row " << y;
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(0x123456u, alpha[y * width + x] & 0xFFFFFFu) << "colour kept";
    }

    // The column pass gives the transposed result.
    Image column(src.size(), 0);
    Image tall(width * height, 0xFFFFFFFFu);
    ASSERT_EQ(0, BlurYAlpha(column, tall, width, height, 3.0, tables));
    for (int x = 0; x < height; ++x)
        for (int y = 0; y < width; ++y)
            ASSERT_EQ(expected[y], static_cast<int>(column[y * height + x] >> 24)) << y;
}

// The alpha pass fills the caller's tables with coefficient x v: entry 0 is 0 and entry v is v
// times entry 1. N0 is (0.657 - 0.258) / sigma.
TEST(GaussianBlurTest, AlphaPassFillsTheCallersTables) {
    Image src(16, 0xFF000000u), dst(16, 0);
    Tables tables;
    ASSERT_EQ(0, BlurXAlpha(dst, src, 1, 16, 2.0, tables));
    EXPECT_EQ(0.657 / 2.0 + -0.258 / 2.0, tables.at(0)[1]);
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(0.0, tables.at(t)[0]) << t;
        EXPECT_EQ(tables.at(t)[1] * 255.0, tables.at(t)[255]) << t;
        EXPECT_NE(0.0, tables.at(t)[1]) << t;
    }
}

struct ConvCase {
    const char* name;
    bool alphaPass;
    double sigma;
    int width;
    uint32_t pixel;
    std::vector<uint32_t> expectedRow;
};

// Uniform rows through the convolution passes.
TEST(GaussianBlurTest, ConvolutionOfUniformRows) {
    const std::vector<ConvCase> cases = {
        // Colour comes back through the weighting and the division: 255 -> 254, 128 -> 127.
        {"opaque colour", false, 1.0, 6, 0xFFFF8000u, std::vector<uint32_t>(6, 0xFFFE7F00u)},
        // Sigma 0.01: the neighbour weight underflows to 0, alpha is kept exactly.
        {"sigma 0.01 colour", false, 0.01, 3, 0xFFFFFFFFu, std::vector<uint32_t>(3, 0xFFFEFEFEu)},
        // Half alpha: (255 x 128 + 127) >> 8 = 127 comes back as (127 x 255 + 64) / 128 = 253.
        {"sigma 0.01 half alpha", false, 0.01, 3, 0x80FFFFFFu,
         std::vector<uint32_t>(3, 0x80FDFDFDu)},
        {"sigma 0.01 alpha", true, 0.01, 3, 0x81000000u, std::vector<uint32_t>(3, 0x81000000u)},
        // Sigma 1 has r = 3; the alpha pass reads nothing outside the line, so the end pixel
        // keeps (0.39905 + 0.24204 + 0.05401 + 0.00443) x 255: 178.
        {"sigma 1 alpha",
         true,
         1.0,
         9,
         0xFF000000u,
         {0xB2000000u, 0xF0000000u, 0xFE000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFE000000u,
          0xF0000000u, 0xB2000000u}},
        // A line of two with sigma 1: the alpha pass uses r = 2 (both samples, no border).
        {"two pixels alpha", true, 1.0, 2, 0xFF000000u, {0xA5000000u, 0xA5000000u}},
        // Blurred alpha 0 gives colour 0 whatever the colour was.
        {"transparent", false, 1.0, 4, 0x00FFFFFFu, std::vector<uint32_t>(4, 0u)},
    };
    for (const ConvCase& c : cases) {
        Image src(c.width, c.pixel), dst(c.width, 0);
        const int result =
            c.alphaPass ? GaussianBlur::BlurXAlphaConv(Bytes(dst), Bytes(src), 1, c.width, c.sigma)
                        : GaussianBlur::BlurXConv(Bytes(dst), Bytes(src), 1, c.width, c.sigma);
        ASSERT_EQ(0, result) << c.name;
        EXPECT_TRUE(QuorTest::SamePixels(c.expectedRow, dst, c.width, c.name));
    }
}

// Uniform opaque colours through the colour passes of both forms: c becomes
// (((c * 255 + 127) >> 8) * 255 + 127) / 255, whatever the blur.
TEST(GaussianBlurTest, OpaqueColourComesBackDividedByAlpha) {
    for (int c : {0, 1, 2, 127, 128, 200, 254, 255}) {
        const int expected = ((((c * 255 + 127) >> 8) * 255 + 127) / 255);
        const uint32_t pixel = 0xFF000000u | (c << 16) | (c << 8) | c;
        const uint32_t want = 0xFF000000u | (expected << 16) | (expected << 8) | expected;
        Image src(40 * 30, pixel), conv(src.size(), 0), rec(src.size(), 0);
        ASSERT_EQ(0, GaussianBlur::BlurYConv(Bytes(conv), Bytes(src), 30, 40, 1.2));
        ASSERT_EQ(0, GaussianBlur::BlurY(Bytes(rec), Bytes(src), 30, 40, 2.0));
        for (size_t i = 0; i < src.size(); ++i) {
            ASSERT_EQ(want, conv[i]) << "convolution, c " << c << " at " << i;
            // The recursive filter's gain is not exactly 1 and it starts from rest beyond its
            // border; away from the ends it keeps alpha 255.
            if (i / 40 >= 5 && i / 40 < 25) {
                ASSERT_EQ(want, rec[i]) << "recursive, c " << c << " at " << i;
            }
        }
    }
}

// Sigma 0.01 keeps every input (the kernel is exactly 1, 0), so each output is the weighting and
// the division back alone: for every alpha a and colour c, x = (c * a + 127) >> 8 comes back as
// (x * 255 + a / 2) / a, and alpha 0 gives colour 0.
TEST(GaussianBlurTest, WeightingAndDivisionForEveryAlphaAndColour) {
    const int width = 256, height = 256;
    Image src(width * height), dst(src.size(), 0);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            src[a * width + c] = (a << 24) | (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
    ASSERT_EQ(0, GaussianBlur::BlurXConv(Bytes(dst), Bytes(src), height, width, 0.01));
    Image expected(src.size());
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            auto back = [a](int colour) {
                return a == 0
                           ? 0u
                           : static_cast<uint32_t>(((((colour * a + 127) >> 8) * 255) + a / 2) / a);
            };
            expected[a * width + c] =
                (a << 24) | (back(c) << 16) | (back(255 - c) << 8) | back(c ^ 0x5A);
        }
    EXPECT_TRUE(QuorTest::SamePixels(expected, dst, width, "sigma 0.01"));
}

double SigmaOf(float radius) {
    return radius * 4.0 / 7.519884823893001;
}

// A row of sharp alpha and colour steps, which every blur changes.
Image Steps(int width, int height) {
    Image image(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image[y * width + x] =
                ((x + y) % 5 < 2) ? 0xFFFF2010u : ((x * 37) % 3 ? 0x8000FF00u : 0);
    return image;
}

// The dispatchers choose the recursive pass above sigma 1.5 and the convolution at or below it;
// 2.8199568 and 2.8199571 are the float radii on either side.
TEST(GaussianBlurTest, RadiusSelectsTheForm) {
    ASSERT_LT(SigmaOf(2.8199568f), 1.5);
    ASSERT_GT(SigmaOf(2.8199571f), 1.5);
    const int width = 24, height = 5;
    const Image src = Steps(width, height);
    struct Row {
        float radius;
        bool recursive;
    };
    for (const Row& row : {Row{2.8199568f, false}, Row{2.8199571f, true}}) {
        const double sigma = SigmaOf(row.radius);
        Image in = src, viaPass(src.size(), 0), viaAlphaPass(src.size(), 0);
        Tables t;
        if (row.recursive) {
            GaussianBlur::BlurX(Bytes(viaPass), Bytes(in), height, width, sigma);
            BlurXAlpha(viaAlphaPass, in, height, width, sigma, t);
        } else {
            GaussianBlur::BlurXConv(Bytes(viaPass), Bytes(in), height, width, sigma);
            GaussianBlur::BlurXAlphaConv(Bytes(viaAlphaPass), Bytes(in), height, width, sigma);
        }
        Image blurred(src.size(), 0), alphaBlurred(src.size(), 0);
        ASSERT_EQ(0, Effector::Blur(blurred.data(), in.data(), width, height, row.radius, 0.0f));
        ASSERT_EQ(0, Effector::BlurAlpha(alphaBlurred.data(), in.data(), width, height, row.radius,
                                         0.0f));
        const std::string label = std::to_string(row.radius);
        EXPECT_TRUE(QuorTest::SamePixels(viaPass, blurred, width, label));
        EXPECT_TRUE(QuorTest::SamePixels(viaAlphaPass, alphaBlurred, width, label + " alpha"));
    }
    // The two forms differ on this image, so the comparison above tells them apart.
    Image a = src, conv(src.size(), 0), rec(src.size(), 0);
    GaussianBlur::BlurXConv(Bytes(conv), Bytes(a), height, width, 1.5);
    GaussianBlur::BlurX(Bytes(rec), Bytes(a), height, width, 1.5000001);
    EXPECT_NE(conv, rec);
}

// Rows first, then columns reading the rows' result; a width of 1 runs only the column pass.
TEST(GaussianBlurTest, RowPassThenColumnPass) {
    const int width = 13, height = 11;
    Image src = Steps(width, height);
    Image rows(src.size(), 0), both(src.size(), 0);
    GaussianBlur::BlurX(Bytes(rows), Bytes(src), height, width, SigmaOf(5.0f));
    GaussianBlur::BlurYConv(Bytes(both), Bytes(rows), height, width, SigmaOf(1.0f));
    Image blurred(src.size(), 0);
    ASSERT_EQ(0, GaussianBlur::Blur(blurred.data(), src.data(), width, height, 5.0f, 1.0f));
    EXPECT_TRUE(QuorTest::SamePixels(both, blurred, width, "two passes"));

    Image column = Steps(1, 30), viaPass(30, 0), viaBlur(30, 0);
    GaussianBlur::BlurY(Bytes(viaPass), Bytes(column), 30, 1, SigmaOf(6.0f));
    ASSERT_EQ(0, GaussianBlur::Blur(viaBlur.data(), column.data(), 1, 30, 6.0f, 6.0f));
    EXPECT_TRUE(QuorTest::SamePixels(viaPass, viaBlur, 1, "width 1"));
}

// Calls in which no pass runs leave a separate dst exactly as it was: src is not copied in. Sizes
// above the work ceiling are refused with -1, also without a write.
TEST(GaussianBlurTest, NoPassLeavesDstUnwritten) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        int width, height;
        float rx, ry;
        int expected = 0;
    };
    constexpr auto s_Ceiling = static_cast<int>(Quor::Util::s_MaxWorkWords);
    const Row rows[] = {
        {"1 x 1", 1, 1, 10.0f, 10.0f},
        {"zero radii", 8, 8, 0.0f, 0.0f},
        {"tiny radii", 8, 8, 0.0187f, 0.0187f},
        {"negative radii", 8, 8, -3.0f, -40.0f},
        {"NaN radii", 8, 8, nan, nan},
        {"infinite radii", 8, 8, inf, inf},
        {"width 1, no y", 1, 8, 5.0f, 0.0f},
        {"height 1, no x", 8, 1, 0.0f, 5.0f},
        {"zero width", 0, 8, 5.0f, 5.0f},
        {"negative height", 8, -3, 5.0f, 5.0f},
        // Refused from the sizes before the coefficient tables or any pass: -1.
        {"above the work ceiling", 2, s_Ceiling / 2 + 1, 5.0f, 5.0f, -1},
        {"above the work ceiling, no pass", s_Ceiling, 2, 0.0f, 0.0f, -1},
    };
    for (const Row& row : rows) {
        const size_t n = 64;
        Image src = Steps(8, 8), dst(n, 0xDEADBEEFu);
        const Image untouched = dst;
        EXPECT_EQ(row.expected,
                  Effector::Blur(dst.data(), src.data(), row.width, row.height, row.rx, row.ry))
            << row.name;
        EXPECT_EQ(row.expected, Effector::BlurAlpha(dst.data(), src.data(), row.width, row.height,
                                                    row.rx, row.ry))
            << row.name;
        EXPECT_TRUE(QuorTest::SamePixels(untouched, dst, 8, row.name));
    }
}

// BlurAlpha into another buffer writes only its alpha bytes, in both forms.
TEST(GaussianBlurTest, BlurAlphaKeepsTheColourOfDst) {
    const int width = 20, height = 17;
    for (float radius : {1.0f, 9.0f}) {
        Image src = Steps(width, height), dst(src.size(), 0x00ABCDEFu);
        ASSERT_EQ(0, Effector::BlurAlpha(dst.data(), src.data(), width, height, radius, radius));
        bool alphaChanged = false;
        for (size_t i = 0; i < dst.size(); ++i) {
            ASSERT_EQ(0xABCDEFu, dst[i] & 0xFFFFFFu) << radius;
            alphaChanged |= (dst[i] >> 24) != 0;
        }
        EXPECT_TRUE(alphaChanged);
    }
}

// Every pass refuses, returning 0 and writing nothing, sizes of 0 or above INT_MAX, lines shorter
// than 2 and sigmas that are not positive finite numbers; an image or a work buffer above the work
// ceiling returns -1, also writing nothing.
TEST(GaussianBlurTest, PassesRefuseInvalidInput) {
    using Pass = int (*)(Image&, Image&, unsigned, unsigned, double);
    static Tables tables;
    const struct {
        const char* name;
        bool columns;
        Pass run;
    } passes[] = {
        {"BlurX", false,
         [](Image& d, Image& s, unsigned h, unsigned w, double sg) {
             return GaussianBlur::BlurX(Bytes(d), Bytes(s), h, w, sg);
         }},
        {"BlurY", true,
         [](Image& d, Image& s, unsigned h, unsigned w, double sg) {
             return GaussianBlur::BlurY(Bytes(d), Bytes(s), h, w, sg);
         }},
        {"BlurXAlpha", false,
         [](Image& d, Image& s, unsigned h, unsigned w, double sg) {
             return BlurXAlpha(d, s, h, w, sg, tables);
         }},
        {"BlurYAlpha", true,
         [](Image& d, Image& s, unsigned h, unsigned w, double sg) {
             return BlurYAlpha(d, s, h, w, sg, tables);
         }},
        {"BlurXConv", false,
         [](Image& d, Image& s, unsigned h, unsigned w, double sg) {
             return GaussianBlur::BlurXConv(Bytes(d), Bytes(s), h, w, sg);
         }},
        {"BlurYConv", true,
         [](Image& d, Image& s, unsigned h, unsigned w, double sg) {
             return GaussianBlur::BlurYConv(Bytes(d), Bytes(s), h, w, sg);
         }},
        {"BlurXAlphaConv", false,
         [](Image& d, Image& s, unsigned h, unsigned w, double sg) {
             return GaussianBlur::BlurXAlphaConv(Bytes(d), Bytes(s), h, w, sg);
         }},
        {"BlurYAlphaConv", true,
         [](Image& d, Image& s, unsigned h, unsigned w, double sg) {
             return GaussianBlur::BlurYAlphaConv(Bytes(d), Bytes(s), h, w, sg);
         }},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    constexpr auto s_Ceiling = static_cast<unsigned>(Quor::Util::s_MaxWorkWords);
    const struct {
        const char* name;
        unsigned along, across;
        double sigma;
        int expected;
    } inputs[] = {
        {"no lines", 8, 0, 2.0, 0},
        {"empty lines", 0, 4, 2.0, 0},
        {"line of one", 1, 8, 2.0, 0},
        {"negative int size", 8, 0xFFFFFFFDu, 2.0, 0},
        {"negative int length", 0x80000000u, 2, 2.0, 0},
        {"sigma 0", 8, 8, 0.0, 0},
        {"negative sigma", 8, 8, -2.0, 0},
        {"NaN sigma", 8, 8, nan, 0},
        {"infinite sigma", 8, 8, inf, 0},
        // Refused from the sizes alone: the buffers handed in are far smaller than the sizes
        // claim, so any read or write would be caught by the sanitizers.
        {"image above the work ceiling", 2, s_Ceiling / 2 + 1, 2.0, -1},
        {"line whose work buffers exceed the ceiling", s_Ceiling, 1, 2.0, -1},
    };
    for (const auto& pass : passes)
        for (const auto& input : inputs) {
            Image src = Steps(8, 8), dst(64, 0xDEADBEEFu);
            const Image untouched = dst;
            // `along` is the line length, `across` the number of lines.
            const unsigned height = pass.columns ? input.along : input.across;
            const unsigned width = pass.columns ? input.across : input.along;
            EXPECT_EQ(input.expected, pass.run(dst, src, height, width, input.sigma))
                << pass.name << ", " << input.name;
            EXPECT_TRUE(QuorTest::SamePixels(untouched, dst, 8,
                                             std::string(pass.name) + ", " + input.name));
        }
}

// Huge but finite sigmas and radii clamp the border and the kernel radius to the line and give
// defined bytes; the fast form is checked against the plain one elsewhere, here only that nothing
// overflows (run under the sanitizers) and the result stays a valid image.
TEST(GaussianBlurTest, HugeSigmaStaysInsideTheLine) {
    Image src = Steps(7, 5);
    for (double sigma : {1e6, 1e150, 1.7e308}) {
        Image dst(src.size(), 0);
        Tables t;
        EXPECT_EQ(0, GaussianBlur::BlurX(Bytes(dst), Bytes(src), 5, 7, sigma));
        EXPECT_EQ(0, GaussianBlur::BlurY(Bytes(dst), Bytes(src), 5, 7, sigma));
        EXPECT_EQ(0, BlurXAlpha(dst, src, 5, 7, sigma, t));
        EXPECT_EQ(0, GaussianBlur::BlurXConv(Bytes(dst), Bytes(src), 5, 7, sigma));
        EXPECT_EQ(0, GaussianBlur::BlurYAlphaConv(Bytes(dst), Bytes(src), 5, 7, sigma));
    }
    Image dst(src.size(), 0);
    EXPECT_EQ(0, Effector::Blur(dst.data(), src.data(), 7, 5, 3e38f, 3e38f));
    EXPECT_EQ(0, Effector::BlurAlpha(dst.data(), src.data(), 7, 5, 3e38f, 3e38f));
}

} // namespace
