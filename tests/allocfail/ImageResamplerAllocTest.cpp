// The resampler under allocation failure: every allocation of a resize fails in turn, and dst is
// then either the finished image or untouched, with nothing leaked.

#include "FailingAllocator.h"
#include "shape/ImageEffectUtil.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Quor::Shape::Render::ImageEffectUtil;
using QuorTest::Bytes;
using QuorTest::FailingAllocator;
using QuorTest::ForEachFailingAllocation;
using QuorTest::SamePixels;
using Image = std::vector<uint32_t>;
using Status = ImageEffectUtil::ResampleStatus;

namespace {

TEST(ImageResamplerAllocTest, ResizeIsWholeOrNotAtAll) {
    struct Case {
        const char* name;
        int srcWidth, srcHeight, dstWidth, dstHeight;
        bool usesTemporary;
    } cases[] = {
        {"shrink both axes", 7, 5, 3, 2, true},    {"enlarge both axes", 3, 2, 7, 5, true},
        {"taller and narrower", 4, 4, 2, 8, true}, {"width only", 4, 4, 8, 4, false},
        {"height only", 4, 6, 4, 3, false},
    };
    for (const Case& c : cases) {
        std::mt19937 random(5);
        Image src(static_cast<size_t>(c.srcWidth) * c.srcHeight);
        for (uint32_t& word : src)
            word = random();
        const Image untouched(static_cast<size_t>(c.dstWidth) * c.dstHeight, 0x5A5A5A5Au);
        Image expected = untouched;
        ASSERT_EQ(ImageEffectUtil::TryResampleImage(Bytes(expected), c.dstWidth, c.dstHeight,
                                                    Bytes(src), c.srcWidth, c.srcHeight),
                  Status::Done);
        Image dst = untouched; // sized before counting starts: the calls below only copy into it
        Status status = Status::Done;
        int failures = 0, throws = 0;
        ForEachFailingAllocation(
            [&] {
                std::copy(untouched.begin(), untouched.end(), dst.begin());
                status = ImageEffectUtil::TryResampleImage(Bytes(dst), c.dstWidth, c.dstHeight,
                                                           Bytes(src), c.srcWidth, c.srcHeight);
            },
            [&](long k, bool threw) {
                const std::string label = std::string(c.name) + ", allocation " + std::to_string(k);
                EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0) << label;
                throws += threw;
                if (threw || status == Status::OutOfMemory) {
                    ++failures;
                    EXPECT_TRUE(SamePixels(untouched, dst, c.dstWidth, label));
                } else {
                    EXPECT_TRUE(SamePixels(expected, dst, c.dstWidth, label));
                }
            });
        EXPECT_GT(failures, 0) << c.name;
        // Only the temporary between the two passes raises.
        EXPECT_EQ(throws, c.usesTemporary ? 1 : 0) << c.name;
    }
}

TEST(ImageResamplerAllocTest, PublicPassesCatchTheirOwnFailures) {
    Image src(12, 0xFF804020u);
    const Image untouched(40, 0x5A5A5A5Au);
    Image dst = untouched;
    for (int pass = 0; pass < 3; ++pass)
        ForEachFailingAllocation(
            [&] {
                std::copy(untouched.begin(), untouched.end(), dst.begin());
                if (pass == 0)
                    ImageEffectUtil::EnlargeHeight(Bytes(dst), 4, 10, Bytes(src), 4, 3);
                else if (pass == 1)
                    ImageEffectUtil::EnlargeWidth(Bytes(dst), 10, 4, Bytes(src), 3, 4);
                else
                    ImageEffectUtil::ResampleImage(Bytes(dst), 4, 10, Bytes(src), 4, 3);
            },
            [&](long k, bool threw) {
                EXPECT_FALSE(threw) << "pass " << pass << ", allocation " << k;
                EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0);
                // A uniform source gives a uniform result: either all of it or nothing.
                if (dst != untouched) {
                    EXPECT_TRUE(SamePixels(Image(40, 0xFF804020u), dst, 4));
                }
            });
}

} // namespace
