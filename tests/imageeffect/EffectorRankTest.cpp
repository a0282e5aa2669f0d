// Displacement, median, oil-paint and mean-shift filters on small fixtures.

#include "imageeffect/Effector.h"

#include "support/ImageWords.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Quor::ImageEffect::Effector;
using Quor::Type::PointImpl;
using QuorTest::Argb;
using QuorTest::Draws;
using QuorTest::Grey;
using Image = std::vector<uint32_t>;

// width x height pixels, each with its own colour and alpha, so that any move shows.
Image Distinct(unsigned width, unsigned height) {
    Image image(width * height);
    // Argb takes alpha, red, green, blue. Green starts at 0x80 and gains one per pixel, so a
    // fixture may hold at most 128 pixels before it leaves its byte (0x80 + 127 = 0xFF). The
    // largest one built here has 20.
    for (unsigned i = 0; i < image.size(); ++i)
        image[i] = Argb(0x10 + i, 0x20 + i, 0x80 + i, 0xC0 - i);
    return image;
}

// The image where each pixel takes the colour (not the alpha) of source pixel target(x, y).
template <class Target> Image Moved(const Image& source, unsigned width, Target target) {
    Image out(source);
    // The height is derived from the pixel count, so width must be non-zero and divide the size
    // exactly.
    const unsigned height = static_cast<unsigned>(source.size() / width);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // Nothing checks the returned point. A target function must map every (x, y) to a
            // pixel inside the image, or the read from source below runs out of bounds.
            const PointImpl<unsigned> t = target(x, y);
            // Both halves are read from source and never from out, so moves do not chain: a pixel
            // receives its target's original colour even when that target has itself been moved
            // already.
            out[y * width + x] =
                (source[y * width + x] & 0xFF000000) | (source[t.y * width + t.x] & 0x00FFFFFF);
        }
    return out;
}

// ---- Refusals: false and the image untouched ----

TEST(EffectorRankRefusal, NullZeroSizesAndBadParametersLeaveTheImage) {
    const Image original = Distinct(3, 2);
    // Six entries match the 3 x 2 image and the list after it is one short. The offset (1, 0) is
    // not neutral: a filter that ran in spite of the bad argument would move colours and show up
    // in the comparison.
    std::vector<PointImpl<int>> offsets(6, PointImpl<int>{1, 0});
    std::vector<PointImpl<int>> shortOffsets(5, PointImpl<int>{1, 0});
    // One signature serves all the filters, so each run receives both offset lists and ignores
    // what it does not need. The lambdas must stay without captures, or they no longer convert to
    // this function pointer.
    struct Case {
        const char* name;
        bool (*run)(uint32_t*, unsigned, unsigned, std::vector<PointImpl<int>>&,
                    std::vector<PointImpl<int>>&);
    };
    // Each entry spoils one argument and keeps the others usable, so a refusal can be traced to
    // that argument. The oil limit is exact: 255 levels are refused here while the OilPaint test
    // below runs with 254. MostFrequentColor, by contrast, takes 255 and more.
    const Case cases[] = {
        {"offset null", [](uint32_t*, unsigned w, unsigned h, auto& o,
                           auto&) { return Effector::OffsetFilter(nullptr, w, h, o); }},
        {"offset width 0", [](uint32_t* p, unsigned, unsigned h, auto& o,
                              auto&) { return Effector::OffsetFilter(p, 0, h, o); }},
        {"offset height 0", [](uint32_t* p, unsigned w, unsigned, auto& o,
                               auto&) { return Effector::OffsetFilter(p, w, 0, o); }},
        {"offset list too short", [](uint32_t* p, unsigned w, unsigned h, auto&,
                                     auto& s) { return Effector::OffsetFilter(p, w, h, s); }},
        {"jitter 0", [](uint32_t* p, unsigned w, unsigned h, auto&,
                        auto&) { return Effector::RandomJitter(p, w, h, 0); }},
        {"jitter width 0", [](uint32_t* p, unsigned, unsigned h, auto&,
                              auto&) { return Effector::RandomJitter(p, 0, h, 3); }},
        {"pixelate block 0", [](uint32_t* p, unsigned w, unsigned h, auto&,
                                auto&) { return Effector::Pixelate(p, w, h, 0, true); }},
        {"pixelate height 0", [](uint32_t* p, unsigned w, unsigned, auto&,
                                 auto&) { return Effector::Pixelate(p, w, 0, 2, false); }},
        {"median window 0", [](uint32_t* p, unsigned w, unsigned h, auto&,
                               auto&) { return Effector::Median(p, w, h, 0); }},
        {"median null", [](uint32_t*, unsigned w, unsigned h, auto&,
                           auto&) { return Effector::Median(nullptr, w, h, 3); }},
        {"oil levels 255", [](uint32_t* p, unsigned w, unsigned h, auto&,
                              auto&) { return Effector::OilPaint(p, w, h, 3, 3, 255); }},
        {"oil width 0", [](uint32_t* p, unsigned, unsigned h, auto&,
                           auto&) { return Effector::OilPaint(p, 0, h, 3, 3, 4); }},
        {"mean shift height 0", [](uint32_t* p, unsigned w, unsigned, auto&,
                                   auto&) { return Effector::MeanShift(p, w, 0, 2, 10); }},
        {"mean shift null", [](uint32_t*, unsigned w, unsigned h, auto&,
                               auto&) { return Effector::MeanShift(nullptr, w, h, 2, 10); }},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps a filter that wrongly wrote from failing the cases after it.
        Image image = original;
        EXPECT_FALSE(c.run(image.data(), 3, 2, offsets, shortOffsets)) << c.name;
        EXPECT_TRUE(QuorTest::SamePixels(original, image, 3, c.name));
    }
}

// ---- OffsetFilter ----

TEST(EffectorOffsetFilter, ZeroOffsetsKeepTheImage) {
    const Image original = Distinct(4, 3);
    Image image = original;
    std::vector<PointImpl<int>> offsets(12, PointImpl<int>{0, 0});
    EXPECT_TRUE(Effector::OffsetFilter(image.data(), 4, 3, offsets));
    EXPECT_TRUE(QuorTest::SamePixels(original, image, 4));
}

TEST(EffectorOffsetFilter, RightNeighbourColourOwnAlphaLastColumnKept) {
    const Image original = Distinct(4, 3);
    Image image = original;
    std::vector<PointImpl<int>> offsets(12, PointImpl<int>{1, 0});
    EXPECT_TRUE(Effector::OffsetFilter(image.data(), 4, 3, offsets));
    // In column 3 the target x + 1 = 4 is outside the width of 4, so the pixel keeps its own
    // colour. The colour neither wraps to the next row nor clears.
    const Image expected = Moved(original, 4, [](unsigned x, unsigned y) {
        return PointImpl<unsigned>{x < 3 ? x + 1 : x, y};
    });
    EXPECT_TRUE(QuorTest::SamePixels(expected, image, 4));
}

TEST(EffectorOffsetFilter, TargetsOutsideTheImageLeaveThePixel) {
    // A longer list than needed is accepted; only the first width x height entries count.
    const Image original = Distinct(3, 3);
    Image image = original;
    // Entry y * 3 + x belongs to pixel (x, y). The extreme values test the addition itself: 2 +
    // INT_MAX at (2,0) does not fit an int, yet it must count as outside. The tenth entry is the
    // surplus one.
    std::vector<PointImpl<int>> offsets = {
        {-1, 0},      {-1, -1}, {INT_MAX, 0}, // (0,0) left of the image; (1,0) above it
        {0, INT_MIN}, {1, 1},   {-2, 1},      // (1,1) takes (2,2); (2,1) takes (0,2)
        {0, -2},      {3, 0},   {INT_MIN, INT_MIN},
        {0, 0}};
    EXPECT_TRUE(Effector::OffsetFilter(image.data(), 3, 3, offsets));
    const Image expected = Moved(original, 3, [](unsigned x, unsigned y) {
        if (x == 1 && y == 1)
            return PointImpl<unsigned>{2, 2};
        if (x == 2 && y == 1)
            return PointImpl<unsigned>{0, 2};
        // (0,2) moved by (0, -2) lands on (0,0), so row 0 and column 0 are valid targets for
        // OffsetFilter. RandomJitter differs: there a target coordinate of 0 is rejected.
        if (x == 0 && y == 2)
            return PointImpl<unsigned>{0, 0};
        return PointImpl<unsigned>{x, y};
    });
    EXPECT_TRUE(QuorTest::SamePixels(expected, image, 3));
}

// ---- RandomJitter: replayed draws ----

// The displacement rule on one axis: a target at 0 or outside keeps the coordinate.
unsigned JitterTarget(unsigned at, int draw, unsigned jitter, unsigned size) {
    // Widening the coordinate first makes the whole sum signed 64-bit, so a move to the left goes
    // negative instead of wrapping round. The shift runs from -(jitter / 2) to jitter - 1 - jitter
    // / 2: -1 to 0 for jitter 2, -3 to 3 for jitter 7.
    const long long moved =
        static_cast<long long>(at) + static_cast<unsigned>(draw) % jitter - jitter / 2;
    // With at 2, size 5 and jitter 7, remainders 0 and 1 give -1 and 0 and keep 2, remainder 2
    // gives 1, remainder 5 gives 4, and remainder 6 gives 5, which is outside and keeps 2 again.
    return moved <= 0 || moved >= size ? at : static_cast<unsigned>(moved);
}

TEST(EffectorRandomJitter, ReplaysTwoDrawsPerPixelXBeforeY) {
    const unsigned width = 5, height = 4, n = width * height;
    // Even and odd values are both covered because they differ in symmetry: 2 and 6 reach one step
    // further down than up, 3 and 7 reach equally far both ways.
    for (unsigned jitter : {2u, 3u, 6u, 7u}) {
        const std::string label = "jitter " + std::to_string(jitter);
        // One draw more than the filter needs is recorded. It is the value rand() must return next
        // if the filter consumed exactly 2 * n.
        const std::vector<int> draws = Draws(11 + jitter, 2 * n + 1);
        const Image original = Distinct(width, height);
        Image image = original;
        // The seed has to be the one given to Draws and has to be set after that call, directly
        // before the filter. Any other use of rand() in between would shift the replay.
        srand(11 + jitter);
        EXPECT_TRUE(Effector::RandomJitter(image.data(), width, height, jitter));
        EXPECT_EQ(draws[2 * n], rand()) << label << ": exactly two draws per pixel";
        const Image expected = Moved(original, width, [&](unsigned x, unsigned y) {
            // Draws are consumed row by row, x first. Pixel (2, 1) of the 5-wide image uses draws
            // 14 and 15. The axes are judged separately, so a rejected x still lets y move.
            const std::size_t i = 2 * (y * width + x);
            return PointImpl<unsigned>{JitterTarget(x, draws[i], jitter, width),
                                       JitterTarget(y, draws[i + 1], jitter, height)};
        });
        EXPECT_TRUE(QuorTest::SamePixels(expected, image, width, label));
    }
}

TEST(EffectorRandomJitter, JitterOneMovesNothingButStillDraws) {
    const Image original = Distinct(3, 3);
    Image image = original;
    // Nine pixels take 18 draws, plus one to check the position. Any draw % 1 is 0 and 1 / 2 is 0,
    // so every shift is zero, but skipping the draws would change the sequence that later callers
    // of rand() see.
    const std::vector<int> draws = Draws(5, 19);
    srand(5);
    EXPECT_TRUE(Effector::RandomJitter(image.data(), 3, 3, 1));
    EXPECT_EQ(draws[18], rand());
    EXPECT_TRUE(QuorTest::SamePixels(original, image, 3));
}

TEST(EffectorRandomJitter, ColumnZeroAndRowZeroNeverLendTheirColour) {
    // Row 0 and column 0 red, the rest black: with a wide jitter no other pixel may turn red.
    const unsigned width = 6, height = 6;
    Image image(width * height, Argb(255, 0, 0, 0));
    // One loop paints both the row and the column, which works only while width and height are
    // equal.
    for (unsigned i = 0; i < width; ++i)
        image[i] = image[i * width] = Argb(255, 255, 0, 0);
    srand(3);
    // Jitter 9 shifts by -4 to 4, so pixels in rows and columns 1 to 4 can draw a target of
    // exactly 0. Only the rule that rejects 0 keeps them black.
    EXPECT_TRUE(Effector::RandomJitter(image.data(), width, height, 9));
    // Row 0 and column 0 are left out because their pixels may either stay red or pick up black,
    // depending on the draws.
    for (unsigned y = 1; y < height; ++y)
        for (unsigned x = 1; x < width; ++x)
            EXPECT_EQ(Argb(255, 0, 0, 0), image[y * width + x]) << x << ", " << y;
}

// ---- Pixelate ----

TEST(EffectorPixelate, TakesTheNextBlockCorner) {
    struct Case {
        const char* name;
        unsigned width, height, block;
        bool grid;
        std::vector<unsigned> columns, rows; // target of each column and row
    };
    // Without grid a coordinate goes to the next multiple of block, (x / block + 1) * block, or
    // stays put if that is outside: with block 2 and width 4, 0 and 1 go to 2, while 2 and 3 would
    // go to 4 and stay. With grid, multiples of block go to 0 instead: for width 5, columns 0, 2
    // and 4 take 0, column 1 takes 2 and column 3 takes 4.
    const Case cases[] = {
        {"block 1 shifts up and left", 4, 3, 1, false, {1, 2, 3, 3}, {1, 2, 2}},
        {"block 1 grid takes (0, 0)", 4, 3, 1, true, {0, 0, 0, 0}, {0, 0, 0}},
        {"block 2 of 4 x 4", 4, 4, 2, false, {2, 2, 2, 3}, {2, 2, 2, 3}},
        {"block 2 grid of 5 x 3", 5, 3, 2, true, {0, 2, 0, 4, 0}, {0, 2, 0}},
        {"block 3 larger than the height", 7, 2, 3, false, {3, 3, 3, 6, 6, 6, 6}, {0, 1}},
    };
    for (const Case& c : cases) {
        const Image original = Distinct(c.width, c.height);
        Image image = original;
        EXPECT_TRUE(Effector::Pixelate(image.data(), c.width, c.height, c.block, c.grid));
        // Columns and rows are looked up independently, so in the 5 x 3 grid case pixel (1, 2)
        // takes the colour of (2, 0).
        const Image expected = Moved(original, c.width, [&](unsigned x, unsigned y) {
            return PointImpl<unsigned>{c.columns[x], c.rows[y]};
        });
        EXPECT_TRUE(QuorTest::SamePixels(expected, image, c.width, c.name));
    }
}

// ---- Median and CompareColors ----

TEST(EffectorCompareColors, SignOfTheLumaDifference) {
    struct Case {
        uint32_t first, second;
        int expected;
    };
    // The result is the full luma difference, not just its sign. Luma is (218 R + 732 G + 74 B) >>
    // 10, which makes pure red 54, pure green 182 and pure blue 18. The weights are summed before
    // the shift, so white is 255 and not 54 + 182 + 18 = 254.
    const Case cases[] = {
        {Argb(255, 0, 0, 0), Argb(255, 255, 255, 255), -255},
        {Argb(0, 255, 255, 255), Argb(255, 0, 0, 0), 255},  // alpha plays no part
        {Argb(255, 255, 0, 0), Argb(9, 54, 54, 54), 0},     // red and grey 54: equal luma
        {Argb(255, 255, 0, 0), Argb(255, 0, 0, 255), 36},   // 54 - 18
        {Argb(255, 0, 255, 0), Argb(255, 255, 0, 0), 128}}; // 182 - 54
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Effector::CompareColors(&c.first, &c.second))
            << QuorTest::Hex(c.first) << " vs " << QuorTest::Hex(c.second);
}

TEST(EffectorMedian, WindowOneKeepsTheImage) {
    const Image original = Distinct(4, 3);
    Image image = original;
    EXPECT_TRUE(Effector::Median(image.data(), 4, 3, 1));
    EXPECT_TRUE(QuorTest::SamePixels(original, image, 4));
}

// The median fixtures below are greys of distinct luma (so that no sort order is left to the
// library), each with its own alpha.
TEST(EffectorMedian, WholeWordOfTheMiddleLuma) {
    // 3 x 3 greys: a bright centre among darker pixels.
    const Image original = {Grey(10, 1), Grey(40, 2),  Grey(20, 3), //
                            Grey(70, 4), Grey(250, 5), Grey(30, 6), //
                            Grey(60, 7), Grey(50, 8),  Grey(80, 9)};
    Image image = original;
    // The pixel taken is number count / 2 of the sorted window, counted from 0. The corner (0,0)
    // sorts 10, 40, 70, 250 and takes 70 together with its alpha 4. Windows must read the
    // unfiltered input: if (1,0) saw the new 70 at (0,0) instead of 10, its result would be 70
    // rather than 40.
    EXPECT_TRUE(Effector::Median(image.data(), 3, 3, 3));
    // Corners see 2 x 2 windows (upper middle of four), edges 2 x 3, the centre all nine.
    const Image expected = {Grey(70, 4), Grey(40, 2), Grey(40, 2), //
                            Grey(60, 7), Grey(50, 8), Grey(50, 8), //
                            Grey(70, 4), Grey(70, 4), Grey(80, 9)};
    EXPECT_TRUE(QuorTest::SamePixels(expected, image, 3));
}

TEST(EffectorMedian, EvenWindowReachesUpAndLeft) {
    const Image original = {Grey(10, 1), Grey(40, 2),  Grey(20, 3), //
                            Grey(70, 4), Grey(250, 5), Grey(30, 6)};
    Image image = original;
    // At (1,1) the window holds 10, 40, 70 and 250, and number 4 / 2 = 2 is 70. At (1,0) only 10
    // and 40 remain after clipping, and number 1 is 40.
    EXPECT_TRUE(Effector::Median(image.data(), 3, 2, 2));
    // (x, y) sees columns x-1..x and rows y-1..y.
    const Image expected = {Grey(10, 1), Grey(40, 2), Grey(40, 2), //
                            Grey(70, 4), Grey(70, 4), Grey(40, 2)};
    EXPECT_TRUE(QuorTest::SamePixels(expected, image, 3));
}

TEST(EffectorMedian, HugeWindowCoversTheWholeImage) {
    // The window edges x - half + size - 1 no longer fit 32 bits.
    const Image original = {Grey(10, 1), Grey(40, 2),  Grey(20, 3), //
                            Grey(70, 4), Grey(250, 5), Grey(30, 6)};
    // Half of each size exceeds both image sides, so each window clips to all six pixels. Sorted
    // they are 10, 20, 30, 40, 70, 250, and number 6 / 2 = 3 is 40, so every pixel becomes
    // Grey(40, 2), alpha included.
    for (unsigned size : {UINT_MAX, UINT_MAX - 1, 0x80000000u}) {
        Image image = original;
        EXPECT_TRUE(Effector::Median(image.data(), 3, 2, size));
        EXPECT_TRUE(QuorTest::SamePixels(Image(6, Grey(40, 2)), image, 3,
                                         "window " + std::to_string(size)));
    }
}

// ---- MostFrequentColor and OilPaint ----

TEST(EffectorMostFrequentColor, MeanOfTheFullestBucketWithTheCentreAlpha) {
    // 3 x 3: five dark greys, four bright ones; alpha 0x33 at the centre.
    const Image image = {Grey(10, 255),  Grey(200, 255), Grey(20, 255),  //
                         Grey(210, 255), Grey(31, 0x33), Grey(220, 255), //
                         Grey(40, 255),  Grey(230, 255), Grey(52, 255)};
    struct Case {
        const char* name;
        unsigned x, y, windowWidth, windowHeight, levels;
        uint32_t expected;
    };
    // A pixel falls into bucket luma * levels / 255, so with 2 levels 127 gives 254 / 255 = 0 and
    // 128 gives 256 / 255 = 1. In the last case 255 levels give each luma its own bucket. All nine
    // then tie with one pixel each, and the lowest bucket, luma 10, wins.
    const Case cases[] = {
        // levels 0: one bucket, the mean of all nine (1013 / 9 = 112).
        {"levels 0 is the window mean", 1, 1, 3, 3, 0, Grey(112, 0x33)},
        // levels 1: luma 255 alone goes to bucket 1.
        {"levels 1", 1, 1, 3, 3, 1, Grey(112, 0x33)},
        // levels 2: lumas below 128 in bucket 0 (five of them), the rest in bucket 1.
        {"dark bucket wins", 1, 1, 3, 3, 2, Grey(30, 0x33)}, // (10+20+31+40+52)/5
        // Clipped to 10, 200, 210, 31: two against two, the lower bucket wins.
        {"corner window, tie", 0, 0, 3, 3, 2, Grey(20, 255)},
        {"bright bucket wins", 1, 1, 3, 1, 2, Grey(215, 0x33)}, // 210, 220 | 31
        {"empty window keeps the pixel", 1, 1, 0, 3, 2, Grey(31, 0x33)},
        {"huge window is the whole image", 1, 1, UINT_MAX, UINT_MAX, 2, Grey(30, 0x33)},
        {"levels above 255 count as 255", 1, 1, 3, 3, UINT_MAX, Grey(10, 0x33)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuorTest::Hex(c.expected),
                  QuorTest::Hex(Effector::MostFrequentColor(
                      image.data(), 3, 3, c.x, c.y, c.windowWidth, c.windowHeight, c.levels)))
            << c.name;
    EXPECT_EQ(Effector::MostFrequentColor(image.data(), 3, 3, 1, 1, 3, 3, 255),
              Effector::MostFrequentColor(image.data(), 3, 3, 1, 1, 3, 3, 1000));
}

TEST(EffectorMostFrequentColor, BucketIndexIsTheIntegerQuotient) {
    // Window {b, a, b} with luma(a) = L and luma(b) = L + 1: sharing a bucket gives the mean
    // (3L + 2) / 3 = L, separate buckets give b, whose bucket holds two.
    for (unsigned levels : {3u, 7u, 100u, 254u}) {
        // The loop stops at 254 because b needs luma + 1 to fit a byte.
        for (unsigned luma = 0; luma < 255; ++luma) {
            const uint32_t a = Grey(luma, 255), b = Grey(luma + 1, 255);
            const Image row = {b, a, b};
            // Bucket edges are where rounding would show. With 3 levels, 84 * 3 / 255 is 0 but 85
            // * 3 / 255 is exactly 1, so the window {85, 84, 85} must give 85. An index that came
            // out slightly below 1 for 85 would merge the two and give 84.
            const bool sameBucket = luma * levels / 255 == (luma + 1) * levels / 255;
            // The assertion ends the test at the first mismatch, since one wrong bucket rule could
            // otherwise fail for many of the 1020 combinations.
            ASSERT_EQ(QuorTest::Hex(sameBucket ? a : b), QuorTest::Hex(Effector::MostFrequentColor(
                                                             row.data(), 3, 1, 1, 0, 3, 1, levels)))
                << "levels " << levels << ", luma " << luma;
        }
    }
}

TEST(EffectorOilPaint, EveryPixelFromTheUnchangedInput) {
    const unsigned width = 5, height = 4;
    Image original(width * height);
    srand(42);
    for (uint32_t& p : original)
        p = static_cast<uint32_t>(rand()) & 0xFFFFFFFF;
    // 0 puts everything in one bucket, and 254 is the highest count OilPaint accepts.
    for (unsigned levels : {0u, 4u, 254u}) {
        Image image = original;
        // The 3 x 2 window is deliberately not square, so swapping its width and height would
        // change the result.
        EXPECT_TRUE(Effector::OilPaint(image.data(), width, height, 3, 2, levels));
        Image expected(original.size());
        // The expected pixels are computed from original, which is never painted. An OilPaint that
        // read neighbours it had already overwritten would differ.
        for (unsigned i = 0; i < expected.size(); ++i)
            expected[i] = Effector::MostFrequentColor(original.data(), width, height, i % width,
                                                      i / width, 3, 2, levels);
        EXPECT_TRUE(
            QuorTest::SamePixels(expected, image, width, "levels " + std::to_string(levels)));
    }
}

// ---- MeanShift ----

TEST(EffectorMeanShift, FlatImagesComeBackTruncated) {
    struct Case {
        const char* name;
        uint32_t input, expected;
    };
    // All samples equal the pixel, so averaging has nothing to blend. The channel that returns one
    // lower, such as white's blue or red's red, records the truncation on the way out, and a
    // change to the colour arithmetic can break these exact values. Alpha comes back unchanged.
    const Case cases[] = {{"white", Argb(0x80, 255, 255, 255), Argb(0x80, 255, 255, 254)},
                          {"grey 128", Argb(255, 128, 128, 128), Argb(255, 128, 128, 127)},
                          {"red", Argb(7, 255, 0, 0), Argb(7, 254, 0, 0)},
                          {"black", Argb(255, 0, 0, 0), Argb(255, 0, 0, 0)}};
    for (const Case& c : cases) {
        Image image(4 * 3, c.input);
        EXPECT_TRUE(Effector::MeanShift(image.data(), 4, 3, 2, 10));
        EXPECT_TRUE(QuorTest::SamePixels(Image(12, c.expected), image, 4, c.name));
    }
}

TEST(EffectorMeanShift, ColorRadiusZeroKeepsAnIsolatedPixel) {
    // Every pixel differs from its neighbours, so each one counts only itself and comes back as
    // it would alone in a 1 x 1 image.
    const Image original = {Argb(255, 200, 100, 50),  Argb(0x40, 10, 20, 30),
                            Argb(255, 0, 0, 0),       Argb(255, 90, 240, 17),
                            Argb(255, 255, 255, 255), Argb(0x99, 60, 60, 200)};
    Image image = original;
    // A spatial radius of 5 covers the whole 3 x 2 image, so the colour radius of 0 is all that
    // keeps the pixels apart.
    EXPECT_TRUE(Effector::MeanShift(image.data(), 3, 2, 5, 0));
    Image expected = original;
    // Each word serves as its own 1 x 1 image and is overwritten in place, which applies the same
    // truncation without any neighbour.
    for (uint32_t& p : expected)
        EXPECT_TRUE(Effector::MeanShift(&p, 1, 1, 0, 0));
    EXPECT_TRUE(QuorTest::SamePixels(expected, image, 3));
    // Element 4 is the white pixel. Checking it against a literal ties the expectation to a known
    // value, so the test does more than compare the filter with itself.
    EXPECT_EQ(Argb(255, 255, 255, 254), expected[4]);
}

TEST(EffectorMeanShift, TwoFlatRegionsStaySeparate) {
    // Black left half, white right half: a colour radius below their distance keeps the edge,
    // a radius that admits both blends across it.
    const unsigned width = 6, height = 2;
    Image original(width * height);
    for (unsigned i = 0; i < original.size(); ++i)
        original[i] = i % width < 3 ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 255);
    Image image = original;
    EXPECT_TRUE(Effector::MeanShift(image.data(), width, height, 2, 100));
    for (unsigned i = 0; i < image.size(); ++i)
        EXPECT_EQ(i % width < 3 ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 254), image[i]) << i;

    // The first run already lowered the white half's blue to 254, so the second one has to start
    // from the original again.
    image = original;
    EXPECT_TRUE(Effector::MeanShift(image.data(), width, height, 2, 400));
    // Elements 2 and 3 of row 0 lie on either side of the edge, within the spatial radius of 2.
    // White is compared with blue 254 because that is what an unblended white returns; comparing
    // with 255 would pass even without any blending.
    const uint32_t edgeBlack = image[2], edgeWhite = image[3];
    EXPECT_NE(Argb(255, 0, 0, 0), edgeBlack);
    EXPECT_NE(Argb(255, 255, 255, 254), edgeWhite);
}

TEST(EffectorMeanShift, HugeRadiiAreAccepted) {
    // Squares of these radii do not fit 32 bits; every sample is then inside both tests.
    Image image(3 * 2, Argb(255, 128, 128, 128));
    // UINT_MAX squared is 2^64 - 2^33 + 1, which exceeds even a signed 64-bit integer, and its low
    // 32 bits are just 1. The result must match that of the flat grey 128 image with small radii.
    EXPECT_TRUE(Effector::MeanShift(image.data(), 3, 2, UINT_MAX, UINT_MAX));
    EXPECT_TRUE(QuorTest::SamePixels(Image(6, Argb(255, 128, 128, 127)), image, 3));
}

} // namespace
