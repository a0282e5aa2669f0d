#include "shape/AlphaResampler.h"

#include "support/ImageWords.h"
#include "support/PixelAssert.h"
#include "support/ResampleReferee.h"
#include "util/WorkCeiling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

using Quor::Shape::Render::AlphaResampler;
using QuorTest::RandomImageWithEdgeAlphas;
using QuorTest::ReferenceResample;

namespace {

using Words = std::vector<uint32_t>;

struct SizeCase {
    const char* name;
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

// Shrinking, enlarging and mixed resizes; an axis that keeps its length; sides that are not whole
// resampler pixels of alpha bytes (odd widths) and sides beyond one 64-byte tile or strip.
const SizeCase s_Sizes[] = {
    {"shrink", 37, 23, 9, 6},
    {"shrink by a quarter, several tiles", 150, 97, 38, 25},
    {"enlarge", 9, 6, 37, 23},
    {"enlarge from a quarter, several strips", 38, 25, 150, 130},
    {"wider and shorter", 10, 40, 70, 13},
    {"narrower and taller", 40, 10, 13, 70},
    {"height kept", 37, 23, 80, 23},
    {"width kept", 37, 23, 37, 50},
    {"size kept", 17, 5, 17, 5},
    {"one pixel spread", 1, 1, 5, 3},
    {"one column", 1, 30, 1, 7},
    {"one row to a tall column", 70, 1, 1, 66},
};

std::string Label(const SizeCase& c, const std::string& detail) {
    return std::string(c.name) + " (" + std::to_string(c.srcWidth) + "x" +
           std::to_string(c.srcHeight) + " to " + std::to_string(c.dstWidth) + "x" +
           std::to_string(c.dstHeight) + "), " + detail;
}

} // namespace

// The plain recipe on whole words: each source alpha a replaced by (factor x a) >> 8, the words
// resized with the resampler's rule, and the alpha kept alone.
TEST(AlphaResampler, ResizedMatchesTheWholeWordRecipe) {
    for (const SizeCase& c : s_Sizes)
        for (unsigned int factor : {AlphaResampler::s_SameAlpha, 255u, 200u, 1u, 0u}) {
            const Words src = RandomImageWithEdgeAlphas(c.srcWidth, c.srcHeight, 7u + factor);
            Words mapped = src;
            for (uint32_t& word : mapped)
                word = (((factor * (word >> 24)) >> 8) << 24) | (word & 0x00FFFFFFu);
            Words expected =
                ReferenceResample(mapped, c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight);
            for (uint32_t& word : expected)
                word &= 0xFF000000u;

            const Words actual = AlphaResampler::Resized(src.data(), c.srcWidth, c.srcHeight,
                                                         c.dstWidth, c.dstHeight, factor);
            EXPECT_TRUE(QuorTest::SamePixels(expected, actual, c.dstWidth,
                                             Label(c, "factor " + std::to_string(factor))));
        }
}

// The plain recipe on whole words: every source word given the colour rgb, the words resized with
// the resampler's rule. The colour bytes stay as they are (uniform bytes resize to themselves).
TEST(AlphaResampler, ResizeOntoMatchesTheWholeWordRecipe) {
    for (const SizeCase& c : s_Sizes)
        for (uint32_t rgb : {0x00000000u, 0x00FFFFFFu, 0x00123456u}) {
            const Words src = RandomImageWithEdgeAlphas(c.srcWidth, c.srcHeight, rgb + 3u);
            Words coloured = src;
            for (uint32_t& word : coloured)
                word = (word & 0xFF000000u) | rgb;
            const Words expected =
                ReferenceResample(coloured, c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight);

            Words actual(expected.size(), 0xA5A5A5A5u); // every word must be written
            AlphaResampler::ResizeOnto(actual.data(), c.dstWidth, c.dstHeight, rgb, src.data(),
                                       c.srcWidth, c.srcHeight);
            EXPECT_TRUE(QuorTest::SamePixels(expected, actual, c.dstWidth,
                                             Label(c, "rgb " + QuorTest::Hex(rgb))));
        }
}

// The checks cover every plane, also those that pair a side of the source with a side of the
// destination: a 32768-wide row resized to a 32768-tall column fits as words, but the plane of
// its height pass (32768 bytes x 32768 rows) is 2^28 words.
TEST(AlphaResampler, ChecksRefuseEveryPlaneAboveTheCeiling) {
    if (Quor::Util::s_MaxWorkWords >= (int64_t{1} << 28))
        GTEST_SKIP() << "the cases are sized for a ceiling below 2^28 words";
    const int64_t wide = 32768;
    struct CheckCase {
        const char* name;
        std::function<void()> check;
        bool refused;
    };
    const CheckCase cases[] = {
        {"Resized, ordinary", [] { AlphaResampler::CheckResized(2088, 2088, 522, 522); }, false},
        {"ResizeOnto, ordinary", [] { AlphaResampler::CheckResizeOnto(522, 522, 2088, 2088); },
         false},
        {"Resized, row to column", [=] { AlphaResampler::CheckResized(wide, 1, 1, wide); }, true},
        {"ResizeOnto, row to column", [=] { AlphaResampler::CheckResizeOnto(wide, 1, 1, wide); },
         true},
        {"Resized, words above the ceiling",
         [] { AlphaResampler::CheckResized(1, 1, Quor::Util::s_MaxWorkWords + 1, 1); }, true},
        {"Resized, negative side", [] { AlphaResampler::CheckResized(4, 4, -4, 4); }, true},
        {"ResizeOnto, negative side", [] { AlphaResampler::CheckResizeOnto(-4, 4, 4, 4); }, true},
    };
    for (const CheckCase& c : cases) {
        if (c.refused)
            EXPECT_THROW(c.check(), std::bad_alloc) << c.name;
        else
            EXPECT_NO_THROW(c.check()) << c.name;
    }
}
