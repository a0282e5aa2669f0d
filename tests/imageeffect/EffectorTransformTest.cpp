#include "imageeffect/Effector.h"

#include "support/PixelAssert.h"
#include "util/Degree.h"
#include "util/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using Quor::ImageEffect::Effector;
using Quor::Type::PointImpl;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using QuorTest::SamePixels;

namespace {

const unsigned int s_Background = 0x00ABCDEFu;
const Degree s_None(0.0f);

// A source image whose word names its own position: 0xFF00YYXX.
std::vector<uint32_t> Numbered(unsigned int width, unsigned int height) {
    std::vector<uint32_t> image(static_cast<std::size_t>(width) * height);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            image[y * width + x] = 0xFF000000u | (y << 8) | x;
    return image;
}

// The expected row built from source columns of row 0 (-1 for the background).
std::vector<uint32_t> Columns(const std::vector<int>& columns) {
    std::vector<uint32_t> row;
    for (int c : columns)
        row.push_back(c < 0 ? s_Background : 0xFF000000u | static_cast<unsigned>(c));
    return row;
}

std::vector<uint32_t> Resample(const std::vector<uint32_t>& src, unsigned int srcWidth,
                               unsigned int srcHeight, unsigned int dstWidth,
                               unsigned int dstHeight, float scaleX, float scaleY,
                               const Degree& skewX = s_None, const Degree& skewY = s_None,
                               bool prescaled = false) {
    std::vector<uint32_t> dst(static_cast<std::size_t>(dstWidth) * dstHeight, 0x12345678u);
    Effector::Transform(dst.data(), dstWidth, dstHeight, src.data(), srcWidth, srcHeight, scaleX,
                        scaleY, skewX, skewY, s_Background, prescaled);
    return dst;
}

void ExpectRect(const RectImpl<float>& r, float x, float y, float width, float height,
                float tolerance, const std::string& label) {
    EXPECT_TRUE(r.valid) << label;
    EXPECT_NEAR(x, r.x, tolerance) << label;
    EXPECT_NEAR(y, r.y, tolerance) << label;
    EXPECT_NEAR(width, r.width, tolerance) << label;
    EXPECT_NEAR(height, r.height, tolerance) << label;
}

} // namespace

TEST(EffectorGetBounds, SkewThenScaleAboutTheCentre) {
    struct Case {
        const char* name;
        RectImpl<float> bounds;
        float scaleX, scaleY, skewX, skewY;
        PointImpl<float> center;
        float x, y, width, height, tolerance;
    };
    const Case cases[] = {
        {"unchanged about any point", {false, 0, 0, 10, 20}, 1, 1, 0, 0, {37, -4}, 0, 0, 10, 20, 0},
        {"scaled", {true, 0, 0, 10, 20}, 2, 0.5f, 0, 0, {0, 0}, 0, 0, 20, 10, 0},
        {"scaled about a point", {true, 0, 0, 10, 20}, 2, 0.5f, 0, 0, {10, 20}, -10, 10, 20, 10, 0},
        {"mirrored", {true, 0, 0, 10, 20}, -1, 1, 0, 0, {0, 0}, -10, 0, 10, 20, 0},
        {"mirrored both ways", {true, 0, 0, 10, 20}, -2, -1, 0, 0, {0, 0}, -20, -20, 20, 20, 0},
        {"negative extents", {true, 10, 20, -10, -20}, 1, 1, 0, 0, {0, 0}, 0, 0, 10, 20, 0},
        {"negative extent scaled", {true, 10, 0, -10, 5}, 3, 1, 0, 0, {0, 0}, 0, 0, 30, 5, 0},
        // The y axis turns from +y towards -x by 45 degrees, x stays: the bottom edge slides.
        {"skewX",
         {true, 0, 0, 100, 50},
         1,
         1,
         45,
         0,
         {0, 0},
         -35.355339f,
         0,
         135.355339f,
         35.355339f,
         1e-4f},
        // The x axis turns towards +y by 30 degrees.
        {"skewY", {true, 0, 0, 100, 50}, 1, 1, 0, 30, {0, 0}, 0, 0, 86.602540f, 100, 1e-4f},
        {"rotated", {true, 0, 0, 10, 10}, 1, 1, 90, 90, {5, 5}, 0, 0, 10, 10, 1e-5f},
        {"skewed then scaled",
         {true, 0, 0, 10, 10},
         2,
         1,
         0,
         45,
         {0, 0},
         0,
         0,
         14.142136f,
         17.071068f,
         1e-4f},
    };
    for (const Case& c : cases) {
        const RectImpl<float> r = Effector::GetBounds(c.bounds, c.scaleX, c.scaleY, Degree(c.skewX),
                                                      Degree(c.skewY), c.center);
        ExpectRect(r, c.x, c.y, c.width, c.height, c.tolerance, c.name);
    }
}

TEST(EffectorGetBounds, NegatedSkewKeepsTheSinglePrecisionRadians) {
    // 330 degrees in float radians, whose sine is taken in double and narrowed, lands the height
    // just above 100; the size queries round it up to 101.
    const RectImpl<float> r =
        Effector::GetBounds({true, 0, 0, 100, 50}, 1, 1, -Degree(0), -Degree(30), {0, 0});
    EXPECT_GT(r.height, 100.0f);
    EXPECT_EQ(101, Quor::Util::MathUtil::Ceil(r.height));
    EXPECT_EQ(87, Quor::Util::MathUtil::Ceil(r.width));
}

TEST(EffectorTransform, RowsOfOneLine) {
    struct Case {
        const char* name;
        unsigned int srcWidth, dstWidth;
        float scaleX;
        std::vector<int> columns;
        unsigned int srcHeight = 1;
    };
    const Case cases[] = {
        {"copy", 4, 4, 1, {0, 1, 2, 3}},
        {"mirror", 4, 4, -1, {3, 2, 1, 0}},
        {"enlarge", 2, 4, 2, {0, 0, 1, 1}},
        {"reduce", 4, 2, 0.5f, {1, 3}},
        // Centres at 0.5 and 2.5; truncation toward zero repeats the first column once.
        {"centred with margins", 2, 6, 1, {-1, 0, 0, 1, -1, -1}},
        // A zero factor is singular: the identity inverse reads pixel (x, y).
        {"zero factor", 3, 5, 0, {0, 1, 2, -1, -1}},
        // A source with no pixels is all background, whatever its other extent: its row table
        // must not be sized by that extent alone (0 x 2^32-1 asked for 32 GiB).
        {"empty source", 0, 3, 1, {-1, -1, -1}},
        {"empty source three rows high", 0, 3, 1, {-1, -1, -1}, 3},
        {"empty source 2^31 rows high", 0, 3, 1, {-1, -1, -1}, 2147483648u},
        {"empty source 2^32-1 rows high", 0, 3, 1, {-1, -1, -1}, 4294967295u},
        {"empty source 2^32-1 columns wide", 4294967295u, 3, 1, {-1, -1, -1}, 0},
        // A NaN factor makes every coordinate NaN, which lies outside.
        {"NaN factor", 3, 3, std::numeric_limits<float>::quiet_NaN(), {-1, -1, -1}},
        // A huge inverse factor sends the coordinates beside the centre beyond the int range; the
        // centre's own lands on column 0, as the float inverse loses the offset of 1.
        {"coordinates beyond int", 3, 3, 1e-30f, {-1, 0, -1}},
    };
    for (const Case& c : cases) {
        // An empty source is handed one word, which must not be read.
        const bool empty = c.srcWidth == 0 || c.srcHeight == 0;
        const std::vector<uint32_t> src = Numbered(empty ? 1 : c.srcWidth, empty ? 1 : c.srcHeight);
        const std::vector<uint32_t> dst =
            Resample(src, c.srcWidth, c.srcHeight, c.dstWidth, 1, c.scaleX, 1);
        EXPECT_TRUE(SamePixels(Columns(c.columns), dst, static_cast<int>(c.dstWidth), c.name));
    }
}

TEST(EffectorTransform, WholeImages) {
    const std::vector<uint32_t> src = Numbered(3, 3);
    auto at = [&](unsigned int x, unsigned int y) { return src[y * 3 + x]; };
    std::vector<uint32_t> flipped, turned;
    for (unsigned int y = 0; y < 3; ++y)
        for (unsigned int x = 0; x < 3; ++x) {
            flipped.push_back(at(x, 2 - y));
            // Both axes turned by 90 degrees clockwise: source offset (dx, dy) lands at (-dy, dx).
            turned.push_back(at(y, 2 - x));
        }
    EXPECT_TRUE(SamePixels(src, Resample(src, 3, 3, 3, 3, 1, 1), 3, "copy"));
    EXPECT_TRUE(SamePixels(flipped, Resample(src, 3, 3, 3, 3, 1, -1), 3, "upside down"));
    EXPECT_TRUE(
        SamePixels(turned, Resample(src, 3, 3, 3, 3, 1, 1, Degree(90), Degree(90)), 3, "turn"));

    // A skewY of 45 on a 1-pixel-high strip into a square: column x moves down by x - centre.
    const std::vector<uint32_t> strip = Numbered(3, 1);
    const std::vector<uint32_t> skewed = Resample(strip, 3, 1, 3, 3, 1, 1, s_None, Degree(45));
    EXPECT_EQ(strip[0], skewed[0 * 3 + 0]);
    EXPECT_EQ(strip[1], skewed[1 * 3 + 1]);
    EXPECT_EQ(s_Background, skewed[0 * 3 + 2]);
    EXPECT_EQ(s_Background, skewed[2 * 3 + 0]);
}

TEST(EffectorTransform, PrescaledSourceGetsTheDirectGeometry) {
    // A 2 x 2 image enlarged by 2 beforehand (each pixel a 2 x 2 block) and drawn with prescaled
    // set matches the direct enlargement of the original, skew and mirror included.
    const std::vector<uint32_t> small = Numbered(2, 2);
    std::vector<uint32_t> big(16);
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 4; ++x)
            big[y * 4 + x] = small[(y / 2) * 2 + x / 2];
    const Degree skew(90);
    const std::vector<uint32_t> direct = Resample(small, 2, 2, 4, 4, -2, 2, skew, skew);
    // Turned a quarter and mirrored: the enlarged image is transposed.
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 4; ++x)
            EXPECT_EQ(big[x * 4 + y], direct[y * 4 + x]) << x << ", " << y;
    EXPECT_TRUE(SamePixels(direct, Resample(big, 4, 4, 4, 4, -2, 2, skew, skew, true), 4,
                           "prescaled turn"));
    EXPECT_TRUE(SamePixels(Resample(small, 2, 2, 4, 4, 2, -2),
                           Resample(big, 4, 4, 4, 4, 2, -2, s_None, s_None, true), 4,
                           "prescaled flip"));
    // With a zero factor nothing is divided out: the same singular path as without prescaled.
    EXPECT_TRUE(SamePixels(Resample(big, 4, 4, 4, 4, 0, 2),
                           Resample(big, 4, 4, 4, 4, 0, 2, s_None, s_None, true), 4,
                           "prescaled zero factor"));
}

TEST(EffectorTransform, ZeroDestinationWritesNothing) {
    const std::vector<uint32_t> src = Numbered(2, 2);
    // A null destination of no pixels is never touched, and a buffer behind one keeps its words.
    Effector::Transform(nullptr, 0, 5, src.data(), 2, 2, 1, 1, s_None, s_None, 0, false);
    Effector::Transform(nullptr, 5, 0, src.data(), 2, 2, 1, 1, s_None, s_None, 0, false);
    for (const auto& size : {std::make_pair(0u, 5u), std::make_pair(5u, 0u)}) {
        const std::vector<uint32_t> before(25, 0x12345678u);
        std::vector<uint32_t> dst = before;
        Effector::Transform(dst.data(), size.first, size.second, src.data(), 2, 2, 1, 1, s_None,
                            s_None, s_Background, false);
        EXPECT_TRUE(SamePixels(before, dst, 5,
                               std::to_string(size.first) + " x " + std::to_string(size.second)));
    }
}

TEST(EffectorTexturize, RepeatsTheScaledTileFromTheTopLeft) {
    std::vector<uint32_t> tile = {1, 2, 3, 4};
    std::vector<uint32_t> pixels(2, 0xDEADu);
    ASSERT_TRUE(Effector::Texturize(pixels, 5, 3, tile.data(), 2, 2, 1, 1));
    EXPECT_TRUE(SamePixels({1, 2, 1, 2, 1, 3, 4, 3, 4, 3, 1, 2, 1, 2, 1}, pixels, 5, "2 x 2"));

    // Scaled widths are truncated: 3 x 1.5 = 4.5 gives 4, 3 x 1.7 = 5.1 gives 5.
    std::vector<uint32_t> row = {1, 2, 3};
    ASSERT_TRUE(Effector::Texturize(pixels, 9, 1, row.data(), 3, 1, 1.5f, 1));
    EXPECT_TRUE(SamePixels({1, 2, 2, 3, 1, 2, 2, 3, 1}, pixels, 9, "x 1.5"));
    ASSERT_TRUE(Effector::Texturize(pixels, 11, 1, row.data(), 3, 1, 1.7f, 1));
    EXPECT_TRUE(SamePixels({1, 1, 2, 3, 3, 1, 1, 2, 3, 3, 1}, pixels, 11, "x 1.7"));

    // Shrinking the output drops the tail of the vector.
    ASSERT_TRUE(Effector::Texturize(pixels, 1, 1, tile.data(), 2, 2, 1, 1));
    EXPECT_TRUE(SamePixels({1}, pixels, 1, "1 x 1"));
}

TEST(EffectorTexturize, RefusalsLeaveThePixelsAlone) {
    std::vector<uint32_t> tile = {1, 2, 3, 4};
    struct Case {
        const char* name;
        unsigned int width, height;
        uint32_t* tile;
        unsigned int tileWidth, tileHeight;
        float scaleX, scaleY;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"zero width", 0, 3, tile.data(), 2, 2, 1, 1},
        {"zero height", 3, 0, tile.data(), 2, 2, 1, 1},
        {"zero tile width", 3, 3, tile.data(), 0, 2, 1, 1},
        {"zero tile height", 3, 3, tile.data(), 2, 0, 1, 1},
        {"null tile", 3, 3, nullptr, 2, 2, 1, 1},
        {"tile scaled to nothing", 3, 3, tile.data(), 2, 2, 0.3f, 1},
        {"negative scale", 3, 3, tile.data(), 2, 2, 1, -1},
        {"NaN scale", 3, 3, tile.data(), 2, 2, nan, 1},
        // More words than a signed 32-bit count, for the scaled tile or for the output.
        {"scaled tile too large", 3, 3, tile.data(), 2, 2, 50000, 50000},
        {"output beyond 32 bits", 65536, 65537, tile.data(), 2, 2, 1, 1},
        {"largest output", 0xFFFFFFFFu, 0xFFFFFFFFu, tile.data(), 2, 2, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels = {7, 8, 9};
        EXPECT_FALSE(Effector::Texturize(pixels, c.width, c.height, c.tile, c.tileWidth,
                                         c.tileHeight, c.scaleX, c.scaleY))
            << c.name;
        EXPECT_TRUE(SamePixels({7, 8, 9}, pixels, 3, c.name));
    }
}
