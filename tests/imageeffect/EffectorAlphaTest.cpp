// Alpha fade, placement and compositing kernels: worked examples of their byte arithmetic, and
// plain per-pixel referees for the table-driven fade and for the clipping of every kernel.

#include "imageeffect/Effector.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;
using QuorTest::Bytes;
using QuorTest::RandomImageWithEdgeAlphas;
using QuorTest::SamePixels;
using Image = std::vector<uint32_t>;

namespace {

// ---- Linear alpha fade ----

// The fade computed pixel by pixel from its definition, over the whole ramp.
void ReferenceGradientAlpha(Image& pixels, int width, int height, int x0, int y0, int x1, int y1,
                            int alpha0, int alpha1) {
    // Both differences are taken in int, so the referee needs end points whose distance on each
    // axis fits in an int. The INT_MIN to INT_MAX ramp is checked against words written out by
    // hand instead.
    const float dx = static_cast<float>(x1 - x0);
    const float dy = static_cast<float>(y1 - y0);
    const float len = std::sqrt(dx * dx + dy * dy);
    // Coinciding end points give no direction, and the steps below would divide by zero. A zero
    // width or height would leave px or py without the first element that is written further down.
    if (width == 0 || height == 0 || len == 0.0f)
        return;
    // One entry per pixel is what remains when even two per pixel exceed 65536 entries: 70000
    // pixels would need 140001, so s stays 1 and n is 70000.
    int s = 1;
    int n = static_cast<int>(static_cast<double>(len) + 0.5);
    // The densest sampling is tried first and the first that fits wins. For 2000 pixels, 2000.5 x
    // 64 = 128032 is too many and 2000.5 x 32 = 64016 fits. The half is scaled along with the
    // length, so the ramp runs s / 2 entries past the second end point.
    for (int candidate : {64, 32, 16, 8, 4, 2}) {
        const int count = static_cast<int>((static_cast<double>(len) + 0.5) * candidate);
        if (count <= 65536) {
            s = candidate;
            n = count;
            break;
        }
    }
    // The product is formed in 64 bits because an index times an alpha difference can exceed an
    // int. Division truncates toward zero and i stops at n - 1, so alpha1 itself is not reached
    // when the values differ: 255 to 0 over 160 entries ends at 255 - 253 = 2.
    std::vector<int64_t> ramp(n);
    for (int i = 0; i < n; ++i)
        ramp[i] = alpha0 + (static_cast<int64_t>(i) * (alpha1 - alpha0)) / n;
    // A step is the direction's unit vector scaled to ramp entries: how far the index moves for
    // one pixel right or down. A horizontal ramp at 64 entries per pixel has stepX 64 and stepY 0.
    const float stepX = dx / len * static_cast<float>(s);
    const float stepY = dy / len * static_cast<float>(s);
    std::vector<float> px(width), py(height);
    // Column and row parts of the projection onto the ramp, measured from (x0, y0). They are built
    // by repeated float addition; computing k x stepX instead can round differently in the last
    // bits and move a pixel to the neighbouring entry.
    px[0] = static_cast<float>(-x0) * stepX;
    for (int k = 1; k < width; ++k)
        px[k] = px[k - 1] + stepX;
    py[0] = static_cast<float>(-y0) * stepY;
    for (int j = 1; j < height; ++j)
        py[j] = py[j - 1] + stepY;
    for (int j = 0; j < height; ++j) {
        for (int k = 0; k < width; ++k) {
            uint32_t& word = pixels[static_cast<size_t>(j) * width + k];
            const int64_t a = word >> 24;
            // The product with a zero alpha would be zero as well, so skipping leaves the same
            // word.
            if (a == 0)
                continue;
            // Rounds to the nearest entry, then clamps: pixels before the first end point take
            // alpha0 and pixels past the ramp take its last entry. The cast truncates toward zero,
            // which does no harm to negative positions because they end at 0 anyway.
            int i = static_cast<int>(static_cast<double>(px[k] + py[j]) + 0.5);
            i = std::min(std::max(i, 0), n - 1);
            // An opaque pixel takes the ramp value directly; the shifted product would turn 255
            // into (255 x 255) >> 8 = 254. The clamp comes after the product, not before: alpha
            // 128 with a ramp value of 600 gives 300 and is written as 255, while clamping the
            // ramp first would give 127.
            const int64_t value = a == 255 ? ramp[i] : (a * ramp[i]) >> 8;
            const uint32_t alpha =
                static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(value, 0), 255));
            word = (word & 0x00FFFFFFu) | (alpha << 24);
        }
    }
}

// Pixel 2 lies on the second end point and still reads 51 rather than 0, because the 160 entries
// reach half a pixel beyond it. Pixel 3 would be clamped to entry 159, but its zero alpha exempts
// it.
TEST(AddGradientAlphaTest, FadesAlongTheRampWithTheShiftedProduct) {
    // Length 2, 64 entries per pixel, n = 160: pixel 1 reads entry 64 (153), pixel 2 entry 128
    // (51); alpha 128 at entry 0 gives (128 x 255) >> 8 = 127; a transparent pixel stays.
    Image pixels = {0x80AABBCCu, 0xFF112233u, 0xFF445566u, 0x00778899u};
    // The result is 0 here and also when nothing is drawn, so it does not tell whether pixels
    // changed.
    EXPECT_EQ(Effector::AddGradientAlpha(pixels.data(), 4, 1, 0, 0, 2, 0, 255, 0), 0);
    const Image expected = {0x7FAABBCCu, 0x99112233u, 0x33445566u, 0x00778899u};
    EXPECT_TRUE(SamePixels(expected, pixels, 4));
}

TEST(AddGradientAlphaTest, DoesNothingWithoutARampOrPixels) {
    struct Case {
        const char* name;
        int width, height, x0, y0, x1, y1;
    } cases[] = {
        {"coinciding end points", 3, 2, 1, 1, 1, 1},
        {"zero width", 0, 2, 0, 0, 5, 0},
        {"zero height", 3, 0, 0, 0, 5, 0},
        {"negative width", -3, 2, 0, 0, 5, 0},
    };
    // The buffer stays 3 by 2 whatever size is passed, so a stray write under a zero or negative
    // size shows up in the comparison.
    for (const Case& c : cases) {
        Image pixels = RandomImageWithEdgeAlphas(3, 2, 7);
        const Image before = pixels;
        EXPECT_EQ(Effector::AddGradientAlpha(pixels.data(), c.width, c.height, c.x0, c.y0, c.x1,
                                             c.y1, 0, 255),
                  0);
        EXPECT_TRUE(SamePixels(before, pixels, 3, c.name));
    }
}

TEST(AddGradientAlphaTest, MatchesThePlainPerPixelFade) {
    // The rows cover both directions along an axis, positions clamped at either end and several
    // ramp densities. In the upward row the index falls with y: row 0 reads entry 22 x 64 = 1408
    // of 1440 and row 22 reads entry 0.
    struct Case {
        const char* name;
        int x0, y0, x1, y1, alpha0, alpha1;
    } cases[] = {
        {"horizontal", 0, 0, 36, 0, 255, 0},
        {"vertical upward", 5, 22, 5, 0, 0, 255},
        {"diagonal inside", 3, 4, 30, 19, 200, 40},
        {"end points outside the image", -20, -7, 60, 40, 255, 10},
        {"short ramp in the middle", 18, 11, 20, 12, 255, 0},
        {"2000 pixels: 32 entries per pixel", 0, 0, 2000, 0, 0, 255},
        {"1500 by 1500: 16 entries per pixel", 10, 0, 1510, 1500, 255, 0},
        {"70000 pixels: one entry per pixel", -69990, 5, 10, 5, 255, 0},
        {"values beyond 0..255 are clamped when written", 0, 0, 36, 22, -300, 700},
        {"constant ramp", 0, 0, 10, 10, 128, 128},
    };
    for (const Case& c : cases) {
        const Image source = RandomImageWithEdgeAlphas(37, 23, 11);
        // Referee and kernel start from copies of one image, so differences come from the fade
        // alone.
        Image expected = source, actual = source;
        ReferenceGradientAlpha(expected, 37, 23, c.x0, c.y0, c.x1, c.y1, c.alpha0, c.alpha1);
        Effector::AddGradientAlpha(actual.data(), 37, 23, c.x0, c.y0, c.x1, c.y1, c.alpha0,
                                   c.alpha1);
        EXPECT_TRUE(SamePixels(expected, actual, 37, c.name));
    }
}

TEST(AddGradientAlphaTest, ExtremeCoordinatesStayInRange) {
    // From INT_MIN to INT_MAX the ramp is 2^32 pixels long with one entry per pixel; the image
    // lies at its middle, where alpha 0..255 has reached 127.
    Image pixels = {0xFF000000u, 0xFF000001u, 0x80000002u, 0xFF000003u};
    // At 2^31 of 2^32 entries the ramp holds 127.5, cut to 127. The pixel with alpha 128 gets (128
    // x 127) >> 8 = 63, which is 0x3F.
    Effector::AddGradientAlpha(pixels.data(), 4, 1, INT_MIN, 0, INT_MAX, 0, 0, 255);
    const Image expected = {0x7F000000u, 0x7F000001u, 0x3F000002u, 0x7F000003u};
    EXPECT_TRUE(SamePixels(expected, pixels, 4, "horizontal"));

    // Ramp values far beyond 0..255 (n = 160): entries 0, 64 and 128 are INT_MIN, -429496730
    // and 1288490188, written as 0, 0 and 255.
    Image column = {0xFF000000u, 0xFF000000u, 0xFF000000u};
    // The three pixels are opaque, so the ramp values reach the clamp without a product.
    // Neighbouring rows lie 64 entries apart.
    Effector::AddGradientAlpha(column.data(), 1, 3, 0, 0, 0, 2, INT_MIN, INT_MAX);
    EXPECT_TRUE(SamePixels({0x00000000u, 0x00000000u, 0xFF000000u}, column, 1, "ramp values"));

    // A diagonal ramp of 3e9 pixels starting at the image keeps it at the first value.
    Image corner = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0x80000000u};
    // The fade's first drop needs about n / 255 entries, some 12 million here, because the
    // division truncates toward zero. The last pixel therefore gets (128 x 255) >> 8 = 127.
    Effector::AddGradientAlpha(corner.data(), 2, 2, 0, 0, INT_MAX, INT_MAX, 255, 0);
    EXPECT_TRUE(
        SamePixels({0xFF000000u, 0xFF000000u, 0xFF000000u, 0x7F000000u}, corner, 2, "diagonal"));
}

// ---- Placement ----

enum class Placement { CopyAlpha, CopyAlphaImage, CopyInverseAlphaImage, MaskAlphaImage };

// The new word for one source and destination pair. Apart from the mask, no kernel's result
// depends on d, the destination word.
uint32_t PlacedWord(Placement kind, uint32_t s, uint32_t d, uint32_t color) {
    const uint32_t sa = s >> 24, ca = color >> 24;
    switch (kind) {
    // White carrying the source alpha; the source colour is dropped.
    case Placement::CopyAlpha:
        return s | 0x00FFFFFFu;
    // The colour comes from the argument, with its alpha scaled by the source alpha. The source
    // colour plays no part.
    case Placement::CopyAlphaImage:
        return (color & 0x00FFFFFFu) | (((ca * sa) >> 8) << 24);
    // An opaque source pixel clears the alpha, and a transparent one leaves nearly all of it: 200
    // becomes (200 x 255) >> 8 = 199.
    case Placement::CopyInverseAlphaImage:
        return (color & 0x00FFFFFFu) | (((ca * (255 - sa)) >> 8) << 24);
    // The destination keeps its colour and loses alpha. The general product would give the same
    // zero for a transparent source.
    case Placement::MaskAlphaImage:
        return sa == 0 ? d & 0x00FFFFFFu : (d & 0x00FFFFFFu) | (((sa * (d >> 24)) >> 8) << 24);
    }
    return d;
}

// Every source pixel that lands inside dst, one at a time.
void ReferencePlacement(Placement kind, Image& dst, int dstWidth, int dstHeight, const Image& src,
                        int srcWidth, int srcHeight, int offsetX, int offsetY, uint32_t color) {
    // This kind also writes outside the overlap: uncovered pixels hold the plain colour with its
    // full alpha. The fill must come first, or it would wipe out the overlap written below.
    if (kind == Placement::CopyInverseAlphaImage)
        std::fill(dst.begin(), dst.end(), color);
    for (int64_t y = 0; y < srcHeight; ++y)
        for (int64_t x = 0; x < srcWidth; ++x) {
            // The loop variables are 64-bit, so adding an offset of INT_MAX or INT_MIN cannot
            // overflow before the bounds test rejects the pixel.
            const int64_t dx = x + offsetX, dy = y + offsetY;
            if (dx < 0 || dy < 0 || dx >= dstWidth || dy >= dstHeight)
                continue;
            uint32_t& d = dst[dy * dstWidth + dx];
            d = PlacedWord(kind, src[y * srcWidth + x], d, color);
        }
}

// Lets the table tests run the four kernels through one signature. CopyAlpha and MaskAlphaImage
// take no colour, so the argument is ignored for them.
int Place(Placement kind, Image& dst, int dstWidth, int dstHeight, Image& src, int srcWidth,
          int srcHeight, int offsetX, int offsetY, uint32_t color) {
    switch (kind) {
    case Placement::CopyAlpha:
        return Effector::CopyAlpha(dst.data(), dstWidth, dstHeight, src.data(), srcWidth, srcHeight,
                                   offsetX, offsetY);
    case Placement::CopyAlphaImage:
        return Effector::CopyAlphaImage(dst.data(), dstWidth, dstHeight, src.data(), srcWidth,
                                        srcHeight, offsetX, offsetY, color);
    case Placement::CopyInverseAlphaImage:
        return Effector::CopyInverseAlphaImage(dst.data(), dstWidth, dstHeight, src.data(),
                                               srcWidth, srcHeight, offsetX, offsetY, color);
    case Placement::MaskAlphaImage:
        return Effector::MaskAlphaImage(dst.data(), dstWidth, dstHeight, src.data(), srcWidth,
                                        srcHeight, offsetX, offsetY);
    }
    // Reached by a kind without a case above; it differs from the 0 that the clipping test
    // expects.
    return -1;
}

TEST(PlacementTest, WritesExactlyTheClippedOverlap) {
    // The two arrays run in parallel: the names must keep the order of the kinds, or a failure is
    // reported under the wrong kernel.
    const Placement kinds[] = {Placement::CopyAlpha, Placement::CopyAlphaImage,
                               Placement::CopyInverseAlphaImage, Placement::MaskAlphaImage};
    const char* kindNames[] = {"CopyAlpha", "CopyAlphaImage", "CopyInverseAlphaImage",
                               "MaskAlphaImage"};
    // The offsets place the source's top left corner in dst. "Just above" ends the source at row
    // -1 and "just right" starts it at column 4 of 4, so both miss by exactly one pixel.
    struct Case {
        const char* name;
        int dstWidth, dstHeight, srcWidth, srcHeight, offsetX, offsetY;
    } cases[] = {
        {"aligned", 6, 5, 6, 5, 0, 0},
        {"inside", 9, 8, 4, 3, 2, 4},
        {"left and below", 4, 4, 4, 4, -2, 3},
        {"right and above", 5, 6, 4, 4, 1, -2},
        {"source larger on every side", 3, 3, 9, 8, -4, -2},
        {"just above", 4, 4, 4, 4, 0, -4},
        {"just right", 4, 4, 4, 4, 4, 0},
        {"far corners", 4, 4, 4, 4, INT_MIN, INT_MAX},
        {"far corners swapped", 4, 4, 4, 4, INT_MAX, INT_MIN},
        {"empty source", 4, 4, 0, 3, 0, 0},
    };
    // An alpha of 200 lets a scaled alpha be told from an unscaled one, even over an opaque
    // source: 199 against 200.
    const uint32_t color = 0xC8102030u;
    for (int k = 0; k < 4; ++k)
        for (const Case& c : cases) {
            // A width of at least 1 keeps the buffer from being empty for the empty source; the
            // kernel is still given the real width of 0.
            Image src = RandomImageWithEdgeAlphas(std::max(c.srcWidth, 1), c.srcHeight, 3);
            const Image dst = RandomImageWithEdgeAlphas(c.dstWidth, c.dstHeight, 5);
            // Both sides start from the same random pixels, so the comparison also covers every
            // pixel outside the overlap. That is where a clipping error by one row or column would
            // land.
            Image expected = dst, actual = dst;
            ReferencePlacement(kinds[k], expected, c.dstWidth, c.dstHeight, src, c.srcWidth,
                               c.srcHeight, c.offsetX, c.offsetY, color);
            EXPECT_EQ(Place(kinds[k], actual, c.dstWidth, c.dstHeight, src, c.srcWidth, c.srcHeight,
                            c.offsetX, c.offsetY, color),
                      0);
            EXPECT_TRUE(SamePixels(expected, actual, c.dstWidth,
                                   std::string(kindNames[k]) + ", " + c.name));
        }
}

TEST(PlacementTest, CopyAlphaAtANegativeColumnReadsTheRightPartOfTheSource) {
    Image src(16), dst(16, 0x12345678u);
    // Each source alpha is its own index, so an alpha in the result names the source pixel it was
    // read from.
    for (int i = 0; i < 16; ++i)
        src[i] = static_cast<uint32_t>(i) << 24;
    Effector::CopyAlpha(dst.data(), 4, 4, src.data(), 4, 4, -2, 3);
    Image expected(16, 0x12345678u);
    expected[12] = 0x02FFFFFFu; // destination row 3 from source row 0, columns 2 and 3
    expected[13] = 0x03FFFFFFu;
    EXPECT_TRUE(SamePixels(expected, dst, 4));
}

// Dividing by 256 instead of 255 makes opaque times opaque 254, not 255. These rows fix that
// rounding in literal words, independent of PlacedWord.
TEST(PlacementTest, AlphaProductsShiftRightByEight) {
    struct Case {
        const char* name;
        Placement kind;
        uint32_t src, dst, color, expected;
    } cases[] = {
        {"opaque colour over opaque source", Placement::CopyAlphaImage, 0xFF000000u, 0u,
         0xFF123456u, 0xFE123456u},
        {"colour alpha times source alpha", Placement::CopyAlphaImage, 0x80FFFFFFu, 0u, 0x80123456u,
         0x40123456u},
        {"inverse over a transparent source", Placement::CopyInverseAlphaImage, 0x00FFFFFFu, 0u,
         0xFF123456u, 0xFE123456u},
        {"inverse over an opaque source", Placement::CopyInverseAlphaImage, 0xFF000000u, 0u,
         0xFF123456u, 0x00123456u},
        {"mask: opaque under opaque", Placement::MaskAlphaImage, 0xFF000000u, 0xFFABCDEFu, 0u,
         0xFEABCDEFu},
        {"mask: transparent source", Placement::MaskAlphaImage, 0x00FFFFFFu, 0xFFABCDEFu, 0u,
         0x00ABCDEFu},
        {"mask: half of half", Placement::MaskAlphaImage, 0x80000000u, 0x80ABCDEFu, 0u,
         0x40ABCDEFu},
        {"copy alpha keeps only the alpha", Placement::CopyAlpha, 0x5A010203u, 0u, 0u, 0x5AFFFFFFu},
    };
    for (const Case& c : cases) {
        Image src = {c.src}, dst = {c.dst};
        Place(c.kind, dst, 1, 1, src, 1, 1, 0, 0, c.color);
        EXPECT_TRUE(SamePixels({c.expected}, dst, 1, c.name));
    }
}

TEST(PlacementTest, InverseFillsAllOfDstButNotAnEmptyOne) {
    Image src = {0xFF000000u};
    Image dst(6, 0u);
    // The source lands wholly outside, so each pixel gets the colour with alpha 255. Under a
    // transparent source pixel it would be 254.
    Effector::CopyInverseAlphaImage(dst.data(), 3, 2, src.data(), 1, 1, 100, -100, 0xFF0A0B0Cu);
    EXPECT_TRUE(SamePixels(Image(6, 0xFF0A0B0Cu), dst, 3, "source outside"));

    // The last pair matters because -3 x -2 = 6 is positive and equals the buffer length: testing
    // the product of the sizes instead of each size would fill the buffer.
    for (const auto& size : {std::pair<int, int>{0, 2}, {3, 0}, {-3, -2}}) {
        Image untouched(6, 0x11111111u);
        Effector::CopyInverseAlphaImage(untouched.data(), size.first, size.second, src.data(), 1, 1,
                                        0, 0, 0xFF0A0B0Cu);
        EXPECT_TRUE(SamePixels(Image(6, 0x11111111u), untouched, 3,
                               std::to_string(size.first) + " x " + std::to_string(size.second)));
    }
}

// ---- Compositing ----

RectImpl<int> Rect(int x, int y, int width, int height) {
    return {true, x, y, width, height};
}

// Some rows separate a special branch from the general formula. Transparent over alpha 128 would
// give v = 65025 - 255 x 127 = 32640 and alpha v >> 8 = 127, yet the expected alpha stays 128.
TEST(BlendNormalTest, SourceOverWithTheShiftedBranches) {
    struct Case {
        const char* name;
        uint32_t src, dst, expected;
    } cases[] = {
        {"opaque source replaces", 0xFF102030u, 0x80405060u, 0xFF102030u},
        {"transparent destination takes the source word", 0x00102030u, 0x00405060u, 0x00102030u},
        {"half over opaque: (200 x 127 + 200 x 128) >> 8", 0x80C8C8C8u, 0xFFC8C8C8u, 0xFFC7C7C7u},
        {"transparent over opaque scales the colour by 255 / 256", 0x00000000u, 0xFFFF0100u,
         0xFFFE0000u},
        {"transparent over translucent changes nothing", 0x00FFFFFFu, 0x80405060u, 0x80405060u},
        // v = 65025 - 127 x 127 = 48896, alpha v >> 8 = 191;
        // colour (s x 128 x 255 + d x 127 x 128) / v.
        {"half over half", 0x80C80000u, 0x80640000u, 0xBFA60000u},
    };
    for (const Case& c : cases) {
        Image src = {c.src}, dst = {c.dst};
        Effector::BlendNormal(Bytes(dst), 1, 1, Rect(0, 0, 1, 1), Bytes(src), 1, 1,
                              Rect(0, 0, 1, 1));
        EXPECT_TRUE(SamePixels({c.expected}, dst, 1, c.name));
    }
}

// The result has the source colour, and the destination contributes its alpha alone. The opaque
// row needs its own rule: (100 x 255) >> 8 would be 99, while the source alpha of 100 is kept.
TEST(BlendAlphaMaskTest, DestinationAlphaMasksTheSource) {
    struct Case {
        const char* name;
        uint32_t src, dst, expected;
    } cases[] = {
        {"half mask of an opaque source: (255 x 128) >> 8", 0xFF102030u, 0x80405060u, 0x7F102030u},
        {"transparent mask", 0xFF102030u, 0x00405060u, 0x00102030u},
        {"opaque mask keeps the source alpha", 0x64102030u, 0xFF405060u, 0x64102030u},
        {"half of half", 0x80102030u, 0x80405060u, 0x40102030u},
    };
    for (const Case& c : cases) {
        Image src = {c.src}, dst = {c.dst};
        Effector::BlendAlphaMask(Bytes(dst), 1, 1, Rect(0, 0, 1, 1), Bytes(src), 1, 1,
                                 Rect(0, 0, 1, 1));
        EXPECT_TRUE(SamePixels({c.expected}, dst, 1, c.name));
    }
}

// Gives every destination pixel whose pair lies inside the region and inside both images the
// source word, one destination pixel at a time: the set of pairs both compositing kernels visit.
void ReferenceRegion(Image& dst, int dstWidth, int dstHeight, const RectImpl<int>& dstRect,
                     const Image& src, int srcWidth, int srcHeight, const RectImpl<int>& srcRect) {
    for (int64_t dy = 0; dy < dstHeight; ++dy)
        for (int64_t dx = 0; dx < dstWidth; ++dx) {
            // Position of the pixel inside the region, in 64 bits because dx - INT_MIN does not
            // fit in an int.
            const int64_t c = dx - dstRect.x, r = dy - dstRect.y;
            // The region's size is taken from dstRect alone; of srcRect just the corner is used.
            const int64_t sx = srcRect.x + c, sy = srcRect.y + r;
            // A negative extent needs no test of its own: once c is at least 0 it is also at least
            // -3, so every pixel is skipped.
            if (c < 0 || r < 0 || c >= dstRect.width || r >= dstRect.height || sx < 0 || sy < 0 ||
                sx >= srcWidth || sy >= srcHeight)
                continue;
            dst[dy * dstWidth + dx] = src[sy * srcWidth + sx];
        }
}

TEST(CompositingTest, RegionIsClippedOnAllFourEdgesOfBothImages) {
    // The source extents are zero even where pixels must be copied, which shows that they do not
    // limit the region. With the destination corner at (-2, -1), the image's first pixel pairs
    // with source pixel (2, 1): the cut part is skipped, not shifted.
    struct Case {
        const char* name;
        RectImpl<int> dstRect, srcRect;
    } cases[] = {
        {"whole", Rect(0, 0, 7, 5), Rect(0, 0, 0, 0)},
        {"inner", Rect(2, 1, 3, 2), Rect(1, 2, 0, 0)},
        {"past the right and bottom edges", Rect(4, 3, 10, 10), Rect(0, 0, 0, 0)},
        {"source corner limits the region", Rect(0, 0, 7, 5), Rect(4, 3, 0, 0)},
        {"negative destination corner", Rect(-2, -1, 5, 4), Rect(0, 0, 0, 0)},
        {"negative source corner", Rect(1, 1, 6, 4), Rect(-3, -2, 0, 0)},
        {"both corners negative", Rect(-1, -3, 6, 6), Rect(-2, 1, 0, 0)},
        {"far negative corner", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(0, 0, 0, 0)},
        {"far positive corner", Rect(INT_MAX, 0, INT_MAX, 5), Rect(0, 0, 0, 0)},
        {"negative extent", Rect(0, 0, -3, 5), Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        Image src = RandomImageWithEdgeAlphas(6, 6, 21);
        // With blending reduced to a copy, a mismatch here points to the choice of pixels and not
        // to the arithmetic.
        for (uint32_t& word : src)
            word |= 0xFF000000u; // opaque: both kernels then copy the source word
        const Image dst = RandomImageWithEdgeAlphas(7, 5, 23);
        Image expected = dst;
        ReferenceRegion(expected, 7, 5, c.dstRect, src, 6, 6, c.srcRect);
        Image normal = dst;
        Effector::BlendNormal(Bytes(normal), 7, 5, c.dstRect, Bytes(src), 6, 6, c.srcRect);
        EXPECT_TRUE(SamePixels(expected, normal, 7, std::string("BlendNormal, ") + c.name));

        // With an opaque destination the mask keeps the source alpha: the source word again.
        Image opaque = dst;
        for (uint32_t& word : opaque)
            word |= 0xFF000000u;
        // Copied after the alphas are raised, so that pixels outside the region are expected
        // opaque too.
        Image expectedMask = opaque;
        ReferenceRegion(expectedMask, 7, 5, c.dstRect, src, 6, 6, c.srcRect);
        Effector::BlendAlphaMask(Bytes(opaque), 7, 5, c.dstRect, Bytes(src), 6, 6, c.srcRect);
        EXPECT_TRUE(SamePixels(expectedMask, opaque, 7, std::string("BlendAlphaMask, ") + c.name));
    }
}

// Each kernel gets a null source and then a null destination. The image serves as the other buffer
// in each call, so one final comparison covers all four.
TEST(CompositingTest, NullBuffersDoNothing) {
    Image image = RandomImageWithEdgeAlphas(2, 2, 9);
    const Image before = image;
    Effector::BlendNormal(Bytes(image), 2, 2, Rect(0, 0, 2, 2), nullptr, 2, 2, Rect(0, 0, 0, 0));
    Effector::BlendAlphaMask(Bytes(image), 2, 2, Rect(0, 0, 2, 2), nullptr, 2, 2, Rect(0, 0, 0, 0));
    Effector::BlendNormal(nullptr, 2, 2, Rect(0, 0, 2, 2), Bytes(image), 2, 2, Rect(0, 0, 0, 0));
    Effector::BlendAlphaMask(nullptr, 2, 2, Rect(0, 0, 2, 2), Bytes(image), 2, 2, Rect(0, 0, 0, 0));
    EXPECT_TRUE(SamePixels(before, image, 2));
}

} // namespace
