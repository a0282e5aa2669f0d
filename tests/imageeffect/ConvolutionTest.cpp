#include "imageeffect/ConvolutionMatrix.h"
#include "imageeffect/Effector.h"

#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

using Quor::ImageEffect::ConvolutionMatrix;
using Quor::ImageEffect::Effector;
using Quor::Util::Matrix3;
using QuorTest::Hex;
using QuorTest::SamePixels;

namespace {

using Image = std::vector<unsigned int>;

// A reproducible image with every byte varied (a small linear congruential generator).
Image Varied(unsigned int w, unsigned int h, unsigned int seed = 1) {
    Image image(static_cast<std::size_t>(w) * h);
    std::uint32_t state = seed;
    for (unsigned int& word : image) {
        state = state * 1664525u + 1013904223u;
        word = state;
    }
    return image;
}

unsigned int Byte(unsigned int word, int shift) {
    return (word >> shift) & 0xFFu;
}

// ---- ConvolutionMatrix ----

static_assert(std::has_virtual_destructor<ConvolutionMatrix>::value, "polymorphic kernel");

TEST(ConvolutionMatrixTest, DefaultIsTheIdentityKernel) {
    const ConvolutionMatrix matrix;
    EXPECT_EQ(matrix.kernel, Matrix3(0, 0, 0, 0, 1, 0, 0, 0, 0));
    EXPECT_EQ(matrix.divisor, 1);
    EXPECT_EQ(matrix.offset, 0);
    EXPECT_EQ(matrix.GetCalc(Matrix3(9, 8, 7, 6, 5, 4, 3, 2, 1)), 5);
}

TEST(ConvolutionMatrixTest, GetCalc) {
    struct Case {
        const char* name;
        Matrix3 kernel;
        int divisor, offset;
        Matrix3 window;
        int expected;
    };
    const float big = 1e9f, nan = std::numeric_limits<float>::quiet_NaN();
    const Matrix3 ones(1, 1, 1, 1, 1, 1, 1, 1, 1);
    const Case cases[] = {
        {"not mirrored: m0 meets m0", Matrix3(1, 0, 0, 0, 0, 0, 0, 0, 0), 1, 0,
         Matrix3(7, 0, 0, 0, 0, 0, 0, 0, 3), 7},
        {"each product truncated before the sum",
         Matrix3(.5f, .5f, .5f, .5f, .5f, .5f, .5f, .5f, .5f), 1, 0, ones, 0},
        {"negative products truncate toward zero", Matrix3(-.5f, 0, 0, 0, -1.5f, 0, 0, 0, 0), 1, 0,
         Matrix3(3, 0, 0, 0, 1, 0, 0, 0, 0), -2},
        {"division truncates toward zero", Matrix3(-7, 0, 0, 0, 0, 0, 0, 0, 0), 2, 0, ones, -3},
        {"offset added after the division", ones, 9, 5,
         Matrix3(10, 10, 10, 10, 100, 10, 10, 10, 10), 25},
        {"divisor 0 gives the offset", ones, 0, 42, ones, 42},
        {"huge products saturate, the sum too", ones, 1, 0,
         Matrix3(big, big, big, big, big, big, big, big, big), INT_MAX},
        {"negative saturation", ones, 1, -5,
         Matrix3(-big, -big, -big, -big, -big, -big, -big, -big, -big), INT_MIN},
        {"INT_MIN / -1 does not trap", Matrix3(1, 0, 0, 0, 0, 0, 0, 0, 0), -1, 0,
         Matrix3(-3e9f, 0, 0, 0, 0, 0, 0, 0, 0), INT_MAX},
        {"NaN product counts as 0", ones, 1, 0, Matrix3(nan, 1, 1, 1, 1, 1, 1, 1, 1), 8},
    };
    for (const Case& c : cases) {
        ConvolutionMatrix matrix;
        matrix.kernel = c.kernel;
        matrix.divisor = c.divisor;
        matrix.offset = c.offset;
        EXPECT_EQ(matrix.GetCalc(c.window), c.expected) << c.name;
    }
}

TEST(ConvolutionMatrixTest, ConstructorsAndSetAll) {
    ConvolutionMatrix matrix(1, 2, 3, 4, 5, 6, 7, 8, -9, 3, -4);
    EXPECT_EQ(matrix.kernel, Matrix3(1, 2, 3, 4, 5, 6, 7, 8, -9));
    EXPECT_EQ(matrix.divisor, 3);
    EXPECT_EQ(matrix.offset, -4);
    matrix.SetAll(-3);
    EXPECT_EQ(matrix.kernel, Matrix3(-3, -3, -3, -3, -3, -3, -3, -3, -3));
    EXPECT_EQ(matrix.divisor, 3);
    EXPECT_EQ(matrix.offset, -4);
}

// ---- Refusals shared by every filter ----

TEST(NeighbourhoodFilterTest, RefuseMissingOrEmptyImages) {
    Image image = Varied(4, 4), other = Varied(4, 4, 2);
    const Image before = image, otherBefore = other;
    ConvolutionMatrix matrix;
    using BoxFilter =
        bool (*)(unsigned int*, const unsigned int*, unsigned int, unsigned int, unsigned int);
    const BoxFilter boxes[] = {Effector::BoxBlur, Effector::BoxBlurHorizontal,
                               Effector::BoxBlurVertical};
    for (auto [w, h] : {std::pair<unsigned, unsigned>{0, 4}, {4, 0}}) {
        EXPECT_FALSE(Effector::Convolute(image.data(), w, h, matrix));
        EXPECT_FALSE(Effector::EdgeDetect(image.data(), w, h, Effector::Sobel, 0));
        EXPECT_FALSE(Effector::Difference(image.data(), w, h, 0));
        EXPECT_FALSE(Effector::Transpose(image.data(), w, h));
        for (BoxFilter box : boxes)
            EXPECT_FALSE(box(other.data(), image.data(), w, h, 1));
    }
    EXPECT_FALSE(Effector::Convolute(nullptr, 4, 4, matrix));
    EXPECT_FALSE(Effector::EdgeDetect(nullptr, 4, 4, Effector::Sobel, 0));
    EXPECT_FALSE(Effector::Difference(nullptr, 4, 4, 0));
    EXPECT_FALSE(Effector::Transpose(nullptr, 4, 4));
    for (BoxFilter box : boxes) {
        EXPECT_FALSE(box(nullptr, image.data(), 4, 4, 1));
        EXPECT_FALSE(box(other.data(), nullptr, 4, 4, 1));
    }
    EXPECT_TRUE(SamePixels(before, image, 4, "image"));
    EXPECT_TRUE(SamePixels(otherBefore, other, 4, "destination"));
}

// ---- Convolute ----

TEST(ConvoluteTest, DefaultKernelAndSmallImagesChangeNothing) {
    ConvolutionMatrix identity, box(1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 0);
    Image image = Varied(5, 4);
    const Image before = image;
    EXPECT_TRUE(Effector::Convolute(image.data(), 5, 4, identity));
    EXPECT_TRUE(SamePixels(before, image, 5, "identity kernel"));
    for (auto [w, h] : {std::pair<unsigned, unsigned>{2, 2}, {1, 5}, {5, 2}}) {
        Image small = Varied(w, h);
        const Image smallBefore = small;
        EXPECT_TRUE(Effector::Convolute(small.data(), w, h, box));
        EXPECT_TRUE(SamePixels(smallBefore, small, w, std::to_string(w) + "x" + std::to_string(h)));
    }
}

TEST(ConvoluteTest, RefusesDivisorZero) {
    ConvolutionMatrix matrix(1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0);
    Image image = Varied(4, 4);
    const Image before = image;
    EXPECT_FALSE(Effector::Convolute(image.data(), 4, 4, matrix));
    EXPECT_TRUE(SamePixels(before, image, 4, "divisor 0"));
}

TEST(ConvoluteTest, MeanKernelReadsTheUnfilteredImage) {
    // 5 x 5, colour bytes 10 except one interior 100 at (2, 2) in red only; alpha varies.
    Image image(25);
    for (unsigned int i = 0; i < 25; ++i)
        image[i] = (i * 10u) << 24 | 0x0A0A0Au;
    image[12] = (image[12] & 0xFF00FFFFu) | 100u << 16;
    ConvolutionMatrix mean(1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 0);
    Image expected = image;
    for (unsigned int y = 1; y <= 3; ++y)
        for (unsigned int x = 1; x <= 3; ++x) // (8 x 10 + 100) / 9 = 20
            expected[y * 5 + x] = (image[y * 5 + x] & 0xFF00FFFFu) | 20u << 16;
    EXPECT_TRUE(Effector::Convolute(image.data(), 5, 5, mean));
    EXPECT_TRUE(SamePixels(expected, image, 5, "mean of nine"));
}

TEST(ConvoluteTest, LimitsEachChannelToAByte) {
    // Kernel picking the top-left neighbour, doubled, minus 100: red saturates, green goes
    // negative, blue is in range.
    ConvolutionMatrix matrix(2, 0, 0, 0, 0, 0, 0, 0, 0, 1, -100);
    Image image(9, 0x11000000u);
    image[0] = 0x11F0203Cu; // red 240 -> 380, green 32 -> -36, blue 60 -> 20
    EXPECT_TRUE(Effector::Convolute(image.data(), 3, 3, matrix));
    EXPECT_EQ(Hex(image[4]), Hex(0x11FF0014u));
}

// ---- EdgeDetect ----

TEST(EdgeDetectTest, FlatImage) {
    Image image(4 * 4, 0x7B64B40Au); // red 100, green 180, blue 10
    EXPECT_TRUE(Effector::EdgeDetect(image.data(), 4, 4, Effector::Sobel, 0));
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 4; ++x) {
            const bool border = x == 0 || y == 0 || x == 3 || y == 3;
            // sqrt(2) c: 100 -> 141, 180 -> 254, 10 -> 14
            EXPECT_EQ(Hex(image[y * 4 + x]), Hex(border ? 0x7B8DFE0Eu : 0x7B000000u))
                << x << ", " << y;
        }
}

TEST(EdgeDetectTest, MinLevelRaisesWeakEdges) {
    Image image(3 * 3, 0xFF000000u);
    image[4] = 0xFF000040u; // blue 64 at the centre
    EXPECT_TRUE(Effector::EdgeDetect(image.data(), 3, 3, Effector::Prewitt, 50));
    // The border bytes (0) and the flat responses at the centre (its own weight is 0) all rise
    // to 50.
    for (unsigned int word : image)
        EXPECT_EQ(Hex(word), Hex(0xFF323232u));
    // A minLevel above a byte is limited to 255 instead of spilling into the next channel.
    Image flat(9, 0x80000000u);
    EXPECT_TRUE(Effector::EdgeDetect(flat.data(), 3, 3, Effector::Kirsch, 300));
    for (unsigned int word : flat)
        EXPECT_EQ(Hex(word), Hex(0x80FFFFFFu));
}

TEST(EdgeDetectTest, KernelsOfEachType) {
    // A 3 x 3 image whose only non-zero colour byte is red `value` at neighbour `position` of the
    // centre; the centre's red is the magnitude of the two limited responses.
    struct Case {
        Effector::EdgeDetectType type;
        int position;
        unsigned int value, expected;
    };
    const Case cases[] = {
        {Effector::Sobel, 0, 10, 14},   // 10 and 10
        {Effector::Sobel, 3, 10, 20},   // 20 and 0
        {Effector::Sobel, 1, 10, 20},   // 0 and 20
        {Effector::Sobel, 8, 10, 0},    // both negative
        {Effector::Prewitt, 2, 10, 14}, // 10 and 10
        {Effector::Prewitt, 5, 10, 10}, // 10 and 0
        {Effector::Prewitt, 6, 10, 0},  // both negative
        {Effector::Kirsch, 0, 10, 50},  // 50 and -30
        {Effector::Kirsch, 6, 10, 50},  // 50 and -30
        {Effector::Kirsch, 2, 10, 50},  // -30 and 50: the second kernel's 5 at m2
        {Effector::Kirsch, 8, 10, 50},  // -30 and 50
        {Effector::Kirsch, 1, 10, 0},   // both -30
        {Effector::Kirsch, 4, 10, 0},   // the centre weight is 0
        {Effector::Kirsch, 0, 60, 255}, // 300 limited to 255
        {Effector::Sobel, 0, 200, 255}, // 200 and 200: sqrt(80000) limited to 255
    };
    for (const Case& c : cases) {
        Image image(9, 0xFF000000u);
        image[c.position] |= c.value << 16;
        ASSERT_TRUE(Effector::EdgeDetect(image.data(), 3, 3, c.type, 0));
        EXPECT_EQ(Hex(image[4]), Hex(0xFF000000u | c.expected << 16))
            << "type " << c.type << " position " << c.position;
    }
}

TEST(EdgeDetectTest, RefusesUnknownType) {
    Image image = Varied(4, 4);
    const Image before = image;
    EXPECT_FALSE(
        Effector::EdgeDetect(image.data(), 4, 4, static_cast<Effector::EdgeDetectType>(3), 0));
    EXPECT_FALSE(
        Effector::EdgeDetect(image.data(), 4, 4, static_cast<Effector::EdgeDetectType>(-1), 0));
    EXPECT_TRUE(SamePixels(before, image, 4, "unknown type"));
}

// ---- Difference ----

TEST(DifferenceTest, LargestDifferenceAcrossThePixel) {
    Image flat(16, 0x40506070u);
    EXPECT_TRUE(Effector::Difference(flat.data(), 4, 4, 0));
    EXPECT_TRUE(SamePixels(Image(16, 0x40000000u), flat, 4, "flat"));

    // One green 200 at the centre of a 5 x 5 field of 0: its eight neighbours see it across
    // themselves (edges and corners included), the pixel itself and the rest see nothing.
    for (unsigned int minDifference : {0u, 200u, 0x80000000u}) {
        Image spot(25, 0xFF000000u);
        spot[12] |= 200u << 8;
        Image expected(25, 0xFF000000u);
        for (unsigned int i : {6u, 7u, 8u, 11u, 13u, 16u, 17u, 18u})
            expected[i] |= 200u << 8;
        EXPECT_TRUE(Effector::Difference(spot.data(), 5, 5, minDifference));
        EXPECT_TRUE(
            SamePixels(expected, spot, 5, "minDifference " + std::to_string(minDifference)));
    }
    Image spot(9, 0xFF000000u);
    spot[4] |= 200u << 8;
    EXPECT_TRUE(Effector::Difference(spot.data(), 3, 3, 201));
    EXPECT_TRUE(SamePixels(Image(9, 0xFF000000u), spot, 3, "below minDifference"));
}

TEST(DifferenceTest, NeighboursOutsideCountAsThePixel) {
    // One row: north and south are the pixel itself; at the ends east or west is.
    Image row = {0x010A0A0Au, 0x02323232u, 0x035A5A5Au};
    EXPECT_TRUE(Effector::Difference(row.data(), 3, 1, 0));
    EXPECT_TRUE(SamePixels({0x01282828u, 0x02505050u, 0x03282828u}, row, 3, "one row"));
    // A corner of a 2 x 2 image: only NW-SE (or NE-SW) has both ends.
    Image square = {0xFF000000u, 0xFF000010u, 0xFF000020u, 0xFF000080u};
    EXPECT_TRUE(Effector::Difference(square.data(), 2, 2, 0));
    // (0,0): N-S |0-32|, E-W |16-0|, NE-SW 0, NW-SE |0-128| -> 128
    // (1,0): N-S |16-128|=112, E-W |16-0|, NE-SW |16-32|, NW-SE |16-128| -> 112
    // (0,1): N-S |0-32|, E-W |128-32|=96, NE-SW |16-32|, NW-SE |32-32| -> 96
    // (1,1): N-S |16-128|, E-W |128-32|, NE-SW 0, NW-SE |0-128| -> 128
    EXPECT_TRUE(
        SamePixels({0xFF000080u, 0xFF000070u, 0xFF000060u, 0xFF000080u}, square, 2, "two by two"));
}

// ---- BoxBlur ----

// The window literally: every (dx, dy) position that lies inside the linear buffer.
Image ReferenceBoxBlur(const Image& src, Image dst, unsigned int w, unsigned int h,
                       unsigned int r) {
    const std::int64_t n = static_cast<std::int64_t>(w) * h, ir = r;
    for (std::int64_t p = 0; p < n; ++p)
        for (int shift : {0, 8, 16}) {
            std::uint64_t sum = 0, count = 0;
            for (std::int64_t dy = -ir; dy <= ir; ++dy)
                for (std::int64_t dx = -ir; dx <= ir; ++dx) {
                    const std::int64_t at = p + dy * w + dx;
                    if (at >= 0 && at < n) {
                        sum += Byte(src[at], shift);
                        ++count;
                    }
                }
            dst[p] = (dst[p] & ~(0xFFu << shift)) | static_cast<unsigned int>(sum / count) << shift;
        }
    return dst;
}

TEST(BoxBlurTest, WindowWrapsAcrossRowEnds) {
    // Pixel 0 reaches pixel 2 one row down and one column left; pixel 2 reaches pixel 0 one row
    // up and one column right: all three get the mean.
    const Image src = {0xFF000000u, 0x80030609u, 0x4006090Cu};
    Image dst(3, 0x12FFFFFFu);
    EXPECT_TRUE(Effector::BoxBlur(dst.data(), src.data(), 3, 1, 1));
    EXPECT_TRUE(SamePixels(Image(3, 0x12030507u), dst, 3, "3 x 1"));
}

TEST(BoxBlurTest, RadiusZeroCopiesColourButNotAlpha) {
    const Image src = Varied(4, 3);
    Image dst(12, 0x5A000000u);
    EXPECT_TRUE(Effector::BoxBlur(dst.data(), src.data(), 4, 3, 0));
    for (unsigned int i = 0; i < 12; ++i)
        EXPECT_EQ(Hex(dst[i]), Hex(0x5A000000u | (src[i] & 0xFFFFFFu))) << i;
}

TEST(BoxBlurTest, MatchesTheLiteralWindow) {
    struct Size {
        unsigned int w, h;
    };
    for (Size s : {Size{7, 5}, Size{1, 6}, Size{6, 1}, Size{3, 3}, Size{2, 9}})
        for (unsigned int r : {1u, 2u, 3u, 5u, 8u, 13u, 150u}) {
            const Image src = Varied(s.w, s.h, r);
            const Image canvas = Varied(s.w, s.h, 99);
            Image dst = canvas;
            EXPECT_TRUE(Effector::BoxBlur(dst.data(), src.data(), s.w, s.h, r));
            EXPECT_TRUE(SamePixels(ReferenceBoxBlur(src, canvas, s.w, s.h, r), dst, s.w,
                                   std::to_string(s.w) + "x" + std::to_string(s.h) + " r " +
                                       std::to_string(r)));
        }
}

TEST(BoxBlurTest, InPlaceAndHugeRadius) {
    const Image src = Varied(6, 4);
    Image separate = src, inPlace = src;
    EXPECT_TRUE(Effector::BoxBlur(separate.data(), src.data(), 6, 4, 2));
    EXPECT_TRUE(Effector::BoxBlur(inPlace.data(), inPlace.data(), 6, 4, 2));
    EXPECT_TRUE(SamePixels(separate, inPlace, 6, "dst equal to src"));

    // The window of the largest radius has about 2^66 positions: every weighting of a flat
    // image still gives its colour back, and the call takes no longer than for radius 1.
    Image flat(40 * 30, 0x33C87D05u);
    Image dst(flat.size(), 0x77000000u);
    EXPECT_TRUE(Effector::BoxBlur(dst.data(), flat.data(), 40, 30, UINT_MAX));
    EXPECT_TRUE(SamePixels(Image(flat.size(), 0x77C87D05u), dst, 40, "flat, largest radius"));
}

// ---- BoxBlurHorizontal and BoxBlurVertical ----

// Per-byte mean of 2r + 1 words, the ends repeated.
unsigned int ClampedMean(const Image& src, std::int64_t first, std::int64_t step,
                         std::int64_t length, std::int64_t at, std::int64_t r) {
    unsigned int word = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint64_t sum = 0;
        for (std::int64_t k = at - r; k <= at + r; ++k) {
            const std::int64_t c = k < 0 ? 0 : k >= length ? length - 1 : k;
            sum += Byte(src[first + c * step], shift);
        }
        word |= static_cast<unsigned int>(sum / (2 * r + 1)) << shift;
    }
    return word;
}

TEST(BoxBlurLineTest, AveragesEachByteSeparately) {
    // A whole-word sum would carry between channels: three opaque black pixels must stay black.
    const Image black(3, 0xFF000000u);
    Image dst(3, 0);
    EXPECT_TRUE(Effector::BoxBlurHorizontal(dst.data(), black.data(), 3, 1, 1));
    EXPECT_TRUE(SamePixels(black, dst, 3, "horizontal black"));
    EXPECT_TRUE(Effector::BoxBlurVertical(dst.data(), black.data(), 1, 3, 1));
    EXPECT_TRUE(SamePixels(black, dst, 1, "vertical black"));
    // Bytes 0xFF and 0x01 average per byte to 0x80 and 0x55 (truncated), not across bytes.
    const Image mixed = {0x01FF01FFu, 0xFF01FF01u, 0x01FF01FFu};
    EXPECT_TRUE(Effector::BoxBlurHorizontal(dst.data(), mixed.data(), 3, 1, 1));
    EXPECT_EQ(Hex(dst[1]), Hex(0x55AA55AAu));
}

TEST(BoxBlurLineTest, MatchesClampedWindows) {
    struct Size {
        unsigned int w, h;
    };
    for (Size s : {Size{7, 5}, Size{1, 6}, Size{6, 1}, Size{4, 4}})
        for (unsigned int r : {0u, 1u, 2u, 4u, 9u, 40u}) {
            const Image src = Varied(s.w, s.h, r + 3);
            const std::int64_t n = static_cast<std::int64_t>(s.w) * s.h;
            Image expectedH(src.size()), expectedV(src.size());
            for (std::int64_t i = 0; i < n; ++i) {
                expectedH[i] = ClampedMean(src, 0, 1, n, i, r);
                expectedV[i] = ClampedMean(src, i % s.w, s.w, s.h, i / s.w, r);
            }
            const std::string label =
                std::to_string(s.w) + "x" + std::to_string(s.h) + " r " + std::to_string(r);
            Image dst(src.size(), 0);
            EXPECT_TRUE(Effector::BoxBlurHorizontal(dst.data(), src.data(), s.w, s.h, r));
            EXPECT_TRUE(SamePixels(expectedH, dst, s.w, "horizontal " + label));
            EXPECT_TRUE(Effector::BoxBlurVertical(dst.data(), src.data(), s.w, s.h, r));
            EXPECT_TRUE(SamePixels(expectedV, dst, s.w, "vertical " + label));
            Image inPlace = src;
            EXPECT_TRUE(Effector::BoxBlurHorizontal(inPlace.data(), inPlace.data(), s.w, s.h, r));
            EXPECT_TRUE(SamePixels(expectedH, inPlace, s.w, "horizontal in place " + label));
            inPlace = src;
            EXPECT_TRUE(Effector::BoxBlurVertical(inPlace.data(), inPlace.data(), s.w, s.h, r));
            EXPECT_TRUE(SamePixels(expectedV, inPlace, s.w, "vertical in place " + label));
        }
}

TEST(BoxBlurLineTest, LargestRadiusKeepsItsDivisor) {
    // 2r + 1 wraps to 2^32 - 1 in 32 bits; in 64 bits a flat image stays flat.
    const Image flat(5 * 3, 0x80FF4001u);
    Image dst(flat.size(), 0);
    EXPECT_TRUE(Effector::BoxBlurHorizontal(dst.data(), flat.data(), 5, 3, UINT_MAX));
    EXPECT_TRUE(SamePixels(flat, dst, 5, "horizontal"));
    EXPECT_TRUE(Effector::BoxBlurVertical(dst.data(), flat.data(), 5, 3, UINT_MAX));
    EXPECT_TRUE(SamePixels(flat, dst, 5, "vertical"));
    // Two words: every window is r + 1 of one end and r of the other, or the reverse.
    const Image pair = {0x00000000u, 0xFFFFFFFFu};
    EXPECT_TRUE(Effector::BoxBlurHorizontal(dst.data(), pair.data(), 2, 1, UINT_MAX));
    EXPECT_EQ(Hex(dst[0]), Hex(0x7F7F7F7Fu));
    EXPECT_EQ(Hex(dst[1]), Hex(0x7F7F7F7Fu)); // (2^32 x 255) / (2^33 - 1), truncated
}

// ---- Transpose ----

Image ReferenceTranspose(const Image& src, unsigned int w, unsigned int h) {
    Image out(src.size());
    for (unsigned int y = 0; y < h; ++y)
        for (unsigned int x = 0; x < w; ++x)
            out[x * h + y] = src[y * w + x];
    return out;
}

TEST(TransposeTest, MirrorsAboutTheDiagonal) {
    Image small = {1, 2, 3, 4}; // P Q / R S
    EXPECT_TRUE(Effector::Transpose(small.data(), 2, 2));
    EXPECT_TRUE(SamePixels({1, 3, 2, 4}, small, 2, "2 x 2"));
    struct Size {
        unsigned int w, h;
    };
    // 37 and 70 cross tile edges; the others are not square.
    for (Size s : {Size{1, 1}, Size{37, 37}, Size{70, 70}, Size{3, 2}, Size{1, 5}, Size{45, 33}}) {
        const Image src = Varied(s.w, s.h);
        Image image = src;
        EXPECT_TRUE(Effector::Transpose(image.data(), s.w, s.h));
        EXPECT_TRUE(SamePixels(ReferenceTranspose(src, s.w, s.h), image, s.h,
                               std::to_string(s.w) + "x" + std::to_string(s.h)));
    }
}

} // namespace
