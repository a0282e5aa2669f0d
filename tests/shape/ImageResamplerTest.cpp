// The resampler: worked lines of the box shrink and the linear enlargement, a plain referee that
// resamples one gathered column or row at a time through a full temporary, and the refusals.

#include "shape/ImageEffectUtil.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"
#include "support/ResampleReferee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Quor::Shape::Render::ImageEffectUtil;
using QuorTest::Bytes;
using QuorTest::HeightPass;
using QuorTest::Picture;
using QuorTest::RandomImage;
using QuorTest::ReferenceResample;
using QuorTest::SamePixels;
using QuorTest::ToImage;
using QuorTest::ToPicture;
using QuorTest::WidthPass;
using Image = std::vector<uint32_t>;
using Status = ImageEffectUtil::ResampleStatus;

namespace {

// ---- Worked lines ----

struct LineCase {
    const char* name;
    std::vector<int> in;
    std::vector<int> out;
};

const LineCase s_LineCases[] = {
    {"5 to 2 shares source 2", {0, 255, 255, 0, 0}, {170, 85}},
    {"4 to 2 truncates the mean", {0, 255, 0, 255}, {127, 127}},
    {"3 to 2 shares source 1", {10, 20, 40}, {15, 30}},
    {"2 to 4 repeats the last", {0, 255}, {0, 128, 255, 255}},
    {"2 to 3", {0, 255}, {0, 170, 255}},
    {"3 to 5", {0, 100, 200}, {0, 60, 120, 180, 200}},
    {"1 to 3 copies", {77}, {77, 77, 77}},
    {"equal sizes copy", {1, 2, 3}, {1, 2, 3}},
};

uint32_t Grey(int v) {
    return static_cast<uint32_t>(v) * 0x01010101u;
}

TEST(ResampleImageTest, WorkedLinesAlongEitherAxis) {
    for (const LineCase& c : s_LineCases) {
        const int s = static_cast<int>(c.in.size()), d = static_cast<int>(c.out.size());
        Image src, expected;
        for (int v : c.in)
            src.push_back(Grey(v));
        for (int v : c.out)
            expected.push_back(Grey(v));
        Image row(d, 0u), column(d, 0u);
        ImageEffectUtil::ResampleImage(Bytes(row), d, 1, Bytes(src), s, 1);
        ImageEffectUtil::ResampleImage(Bytes(column), 1, d, Bytes(src), 1, s);
        EXPECT_TRUE(SamePixels(expected, row, d, std::string(c.name) + ", as a row"));
        EXPECT_TRUE(SamePixels(expected, column, 1, std::string(c.name) + ", as a column"));
    }
}

TEST(ResampleImageTest, TransparentColourMixesLikeAnyOtherByte) {
    Image src = {0x00FFFFFFu, 0xFF000000u}, dst(1, 0u);
    ImageEffectUtil::ResampleImage(Bytes(dst), 1, 1, Bytes(src), 2, 1);
    EXPECT_TRUE(SamePixels({0x7F7F7F7Fu}, dst, 1, "shrink"));
    Image wide(3, 0u);
    ImageEffectUtil::ResampleImage(Bytes(wide), 3, 1, Bytes(src), 2, 1);
    EXPECT_TRUE(SamePixels({0x00FFFFFFu, 0xAA555555u, 0xFF000000u}, wide, 3, "enlarge"));
}

TEST(ResampleImageTest, MatchesTheLineByLineReferee) {
    struct Case {
        const char* name;
        int srcWidth, srcHeight, dstWidth, dstHeight;
    } cases[] = {
        {"equal sizes", 5, 4, 5, 4},
        {"taller and narrower", 4, 4, 2, 8},
        {"wider only", 4, 4, 8, 4},
        {"shorter only", 6, 9, 6, 4},
        {"taller only", 6, 3, 6, 7},
        {"both smaller, fractional ratios", 7, 5, 3, 2},
        {"both larger, fractional ratios", 3, 2, 7, 5},
        {"wider and shorter", 5, 7, 9, 3},
        {"narrower and taller", 9, 3, 5, 7},
        {"single pixel to many", 1, 1, 6, 4},
        {"many to a single pixel", 6, 4, 1, 1},
        {"quarter grid", 33, 17, 9, 5},
        {"rows wider than one column block", 1300, 3, 1300, 2},
        {"wide rows shrunk both ways", 1100, 5, 300, 2},
        {"enlarge a wide strip", 700, 2, 900, 5},
        {"tall column boxes that divide", 1, 9000, 1, 2},
        {"long row boxes that divide", 9000, 1, 2, 1},
        {"tall to one row", 3, 5000, 3, 1},
    };
    for (const Case& c : cases) {
        Image src = RandomImage(c.srcWidth, c.srcHeight, 31);
        const Image expected =
            ReferenceResample(src, c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight);
        Image dst(static_cast<size_t>(c.dstWidth) * c.dstHeight, 0xDEADBEEFu);
        EXPECT_EQ(ImageEffectUtil::ResampleImage(Bytes(dst), c.dstWidth, c.dstHeight, Bytes(src),
                                                 c.srcWidth, c.srcHeight),
                  0);
        EXPECT_TRUE(SamePixels(expected, dst, c.dstWidth, c.name));
        Image again(dst.size(), 0u);
        EXPECT_EQ(ImageEffectUtil::TryResampleImage(Bytes(again), c.dstWidth, c.dstHeight,
                                                    Bytes(src), c.srcWidth, c.srcHeight),
                  Status::Done);
        EXPECT_TRUE(SamePixels(expected, again, c.dstWidth, std::string(c.name) + ", Try"));
    }
}

TEST(ResampleImageTest, EnlargingPassesInterpolateAnyPairOfSizes) {
    // EnlargeHeight reads only the first dstWidth columns of a wider source; both passes sample
    // a smaller destination by interpolation rather than averaging.
    struct Case {
        const char* name;
        bool height;
        int srcWidth, srcHeight, dstWidth, dstHeight;
    } cases[] = {
        {"height grows", true, 5, 3, 5, 8},
        {"height grows, wider source", true, 7, 3, 4, 8},
        {"height sampled smaller", true, 4, 9, 4, 4},
        {"width grows", false, 3, 4, 10, 4},
        {"width sampled smaller", false, 9, 2, 4, 2},
        {"width, taller source", false, 3, 6, 5, 2},
    };
    for (const Case& c : cases) {
        Image src = RandomImage(c.srcWidth, c.srcHeight, 41);
        Picture p = ToPicture(src, c.srcWidth, c.srcHeight);
        if (c.height) {
            for (QuorTest::RefereeLine& row : p.rows)
                row.resize(c.dstWidth);
            p.width = c.dstWidth;
        } else {
            p.rows.resize(c.dstHeight);
            p.height = c.dstHeight;
        }
        const Image expected =
            ToImage(c.height ? HeightPass(p, c.dstHeight, true) : WidthPass(p, c.dstWidth, true));
        Image dst(static_cast<size_t>(c.dstWidth) * c.dstHeight, 0u);
        if (c.height)
            ImageEffectUtil::EnlargeHeight(Bytes(dst), c.dstWidth, c.dstHeight, Bytes(src),
                                           c.srcWidth, c.srcHeight);
        else
            ImageEffectUtil::EnlargeWidth(Bytes(dst), c.dstWidth, c.dstHeight, Bytes(src),
                                          c.srcWidth, c.srcHeight);
        EXPECT_TRUE(SamePixels(expected, dst, c.dstWidth, c.name));
    }
}

TEST(ResampleImageTest, RefusedSizesLeaveDstUnwritten) {
    struct Case {
        const char* name;
        int dstWidth, dstHeight, srcWidth, srcHeight;
    } cases[] = {
        {"zero destination width", 0, 3, 3, 3}, {"zero destination height", 3, 0, 3, 3},
        {"zero source width", 3, 3, 0, 3},      {"zero source height", 3, 3, 3, 0},
        {"negative destination", -3, -3, 3, 3}, {"negative source", 3, 3, -3, 3},
    };
    Image src = RandomImage(9, 9, 51);
    for (const Case& c : cases) {
        Image dst(81, 0x5A5A5A5Au);
        EXPECT_EQ(ImageEffectUtil::ResampleImage(Bytes(dst), c.dstWidth, c.dstHeight, Bytes(src),
                                                 c.srcWidth, c.srcHeight),
                  0);
        EXPECT_EQ(ImageEffectUtil::TryResampleImage(Bytes(dst), c.dstWidth, c.dstHeight, Bytes(src),
                                                    c.srcWidth, c.srcHeight),
                  Status::Refused)
            << c.name;
        EXPECT_EQ(ImageEffectUtil::EnlargeHeight(Bytes(dst), c.dstWidth, c.dstHeight, Bytes(src),
                                                 c.srcWidth, c.srcHeight),
                  0);
        EXPECT_EQ(ImageEffectUtil::EnlargeWidth(Bytes(dst), c.dstWidth, c.dstHeight, Bytes(src),
                                                c.srcWidth, c.srcHeight),
                  0);
        EXPECT_TRUE(SamePixels(Image(81, 0x5A5A5A5Au), dst, 9, c.name));
    }

    // Each enlarging pass needs the source to cover the destination along the other axis.
    Image dst(81, 0x5A5A5A5Au);
    ImageEffectUtil::EnlargeHeight(Bytes(dst), 4, 6, Bytes(src), 3, 2);
    EXPECT_TRUE(SamePixels(Image(81, 0x5A5A5A5Au), dst, 9, "EnlargeHeight, narrower source"));
    ImageEffectUtil::EnlargeWidth(Bytes(dst), 6, 4, Bytes(src), 2, 3);
    EXPECT_TRUE(SamePixels(Image(81, 0x5A5A5A5Au), dst, 9, "EnlargeWidth, shorter source"));
}

} // namespace
